/*
 * Adapts the skin model factory to the interface through which the GUI builder's element handler
 * reaches the model. The one class here holds a factory and forwards each interface call to it,
 * keeping no state of its own, so the order of calls is the factory's concern: handlers are
 * registered and variables pushed before a pass, connections queued during it and run by the
 * closing OnModelEnd. CreateSkinUIModelBuilder is the way in, since the class itself is local to
 * this source.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIModelBuilder.h"

#include "Zelvo/SkinEngine/SkinModelFactory.h"


namespace Zelvo {
namespace SkinEngine {

namespace {

// A skin's model part is read by the model factory itself: its elements, references, queued
// connections and link step are the factory's.
class CSkinUIModelFactoryBuilder : public ISkinUIModelBuilder
{
public:
    CSkinUIModelFactoryBuilder(Core::IMessageLog* log, CSkinParser& parser, ISkinModel& model)
        : factory(log, parser, model, nullptr)
    {
    }

    void RegisterPreParseHandlers() override { factory.RegisterPreParseHandlers(); }
    void RegisterParseHandlers() override { factory.RegisterParseHandlers(); }
    void PushVariables() override { factory.PushVariables(); }
    Containers::CNamedAttributes& GetVariables() override { return factory.GetVariables(); }
    void AddReferenceFromAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) override
    {
        factory.AddReferenceFromAttribute(attributes, name);
    }
    // A null id becomes an empty string here, so the exposure does not receive a null pointer. The
    // exposure is asked for at each call and not kept, so the id goes to the one the factory
    // reports at that moment.
    void AddReference(const char* id) override { factory.GetExposure().AddReference(id != nullptr ? id : ""); }
    void AddLinkCommand(IConnectCommand* command) override { factory.AddLinkCommand(command); }
    void AddPersistentId(const char* id) override { factory.AddPersistentId(id); }
    void SetSecondaryModel(ISkinModel* model) override { factory.SetSecondaryModel(model); }
    bool OnModel(const Containers::IConstNamedAttributes& attributes) override { return factory.OnModel(attributes); }
    bool OnModelEnd() override { return factory.OnModelEnd(); }
    bool OnCollection(const Containers::IConstNamedAttributes& attributes) override
    {
        return factory.OnCollection(attributes);
    }
    bool OnForeach(const Containers::IConstNamedAttributes& attributes) override { return factory.OnForeach(attributes); }
    bool SetCollectionItemFactory(ISkinCollectionItemFactory* itemFactory) override
    {
        return factory.SetCollectionItemFactory(itemFactory);
    }
    bool SetForeachItemFactory(ISkinCollectionItemFactory* itemFactory) override
    {
        return factory.SetForeachItemFactory(itemFactory);
    }
    void Clear() override { factory.Clear(); }
    bool ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                         const Containers::IConstNamedAttributes& attributes) override
    {
        return factory.ReadValueFormat(formatter, attributes);
    }

    ISkinModel& GetModel() override { return factory.GetModel(); }
    const ISkinDynamicObjectsDictionary& GetLookupDictionary() override { return factory.GetLookupDictionary(); }
    ISkinModelExposure& GetExposure() override { return factory.GetExposure(); }

private:
    // Held by value: it lives exactly as long as the builder, and goes with it when the builder is
    // deleted through the interface's virtual destructor.
    CSkinModelFactory factory;
};

} // namespace

// The caller owns the result.
std::unique_ptr<ISkinUIModelBuilder> CreateSkinUIModelBuilder(Core::IMessageLog* log, CSkinParser& parser,
                                                              ISkinModel& model)
{
    return std::unique_ptr<ISkinUIModelBuilder>(new CSkinUIModelFactoryBuilder(log, parser, model));
}

} // namespace SkinEngine
} // namespace Zelvo
