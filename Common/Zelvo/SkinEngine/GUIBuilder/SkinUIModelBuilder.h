#pragma once

// What the skin GUI builder needs of the skin model's builder: the model vocabulary of both passes
// registered on the parser, the ids a skin refers to, the deferred connections run when the model
// is linked, and the link step itself at the close of the root element. The skin model factory
// offers all of it; the element handler reaches it only through this interface.
//
// CreateSkinUIModelBuilder gives the skin model factory behind this interface, so a skin's model
// elements build their objects and its link step runs the queued connections.
//
// Main (GUI) thread only.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinModelExposure.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CSkinParser;
class ISkinCollectionItemFactory;

class ISkinUIModelBuilder
{
public:
    // The model vocabulary of pass 1 and of pass 2, on the parser given at construction.
    virtual void RegisterPreParseHandlers() = 0;
    virtual void RegisterParseHandlers() = 0;
    // Hands the predefined variables to the parser before a pass.
    virtual void PushVariables() = 0;
    // The predefined variables: names and values every pass sees.
    virtual Containers::CNamedAttributes& GetVariables() = 0;
    // Notes the attribute's value as a referenced id; nothing when it is absent.
    virtual void AddReferenceFromAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) = 0;
    virtual void AddReference(const char* id) = 0;
    // Queued for the link step, which runs and destroys it; once connected, the model holds its
    // release until the object connected leaves the lookup dictionary.
    virtual void AddLinkCommand(IConnectCommand* command) = 0;
    // Made persistent at the link step.
    virtual void AddPersistentId(const char* id) = 0;
    // Ids are then looked up and noted in that model (null: the builder's own).
    virtual void SetSecondaryModel(ISkinModel* model) = 0;
    // The root element's model attributes.
    virtual bool OnModel(const Containers::IConstNamedAttributes& attributes) = 0;
    // Links the model: true when every queued connection succeeded.
    virtual bool OnModelEnd() = 0;
    // The collections' opens (the collection is created and its content recorded), and the item
    // factory (owned) handed to the collection opened last; without one it is destroyed.
    virtual bool OnCollection(const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool OnForeach(const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool SetCollectionItemFactory(ISkinCollectionItemFactory* factory) = 0;
    virtual bool SetForeachItemFactory(ISkinCollectionItemFactory* factory) = 0;
    // Destroys what is queued without running it.
    virtual void Clear() = 0;
    // A value formatter set from the element's "value_format", "content", "value_suffix" and
    // "significant_digits"; a format that is not a number format is a warning.
    virtual bool ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                                 const Containers::IConstNamedAttributes& attributes) = 0;

    virtual ISkinModel& GetModel() = 0;
    // Where ids are looked up and noted: those of the secondary model when there is one.
    virtual const ISkinDynamicObjectsDictionary& GetLookupDictionary() = 0;
    virtual ISkinModelExposure& GetExposure() = 0;
    virtual ~ISkinUIModelBuilder() {}
};

// The model builder of an element handler working on model with parser.
std::unique_ptr<ISkinUIModelBuilder> CreateSkinUIModelBuilder(Core::IMessageLog* log, CSkinParser& parser,
                                                              ISkinModel& model);

} // namespace SkinEngine
} // namespace Zelvo
