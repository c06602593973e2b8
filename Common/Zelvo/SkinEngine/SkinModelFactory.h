#pragma once

// Turns the elements of a model file (root element "MODEL"), or of the model part of a skin, into
// the objects of a skin model: parameters, strings, curves, surfaces, formulas, links, animators,
// histories, actions and collections. The factory has no parser of its own: it registers one
// handler per element on a skin parser and lets the parser call them.
//
// A file is read in two passes. Pass 1 (PreParse) creates nothing: it notes in the exposure every
// id that something refers to. Pass 2 (Parse) creates what is referred to, registers it with the
// flags the exposure gives its id, and queues every reference by id as a deferred connection.
// When the root element closes (OnModelEnd) the queued connections run in a fixed order (the
// FOREACH sources, the collection counts, everything else), the persistent and exposed id lists
// are applied and the model is enabled. Parse without pre-parse, or after a PreParse on the same
// factory, counts every id as referenced and creates everything. Links, connections and
// collections are always created.
//
// A factory can also build into an item model of a collection: its secondary model is then the
// model that holds the collection, where ids are looked up and references noted, and to which the
// item's objects are added when the item's content ends, so that the rest of the file can refer to
// them ("bands[0].gain"). Whatever connected to an item's object lets go of it when the item goes.
//
// Model files are outside input (users replace them): every bad element is reported in the log
// (kind 0 error, 1 warning, 2 information, level 0) and makes the parse report failure without
// stopping it; counts, durations and periods are bounded by the objects that take them; one load
// with the items of its collections creates at most SkinLimits::kMaxModelObjects objects, and
// item models nest at most SkinLimits::kMaxItemModelNesting deep.
//
// The factory lives for one load on the thread that loads; it borrows its log, parser and
// models, which must outlive it. Objects it creates belong to the model.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/DataModel/Reverse.h"
#include "Zelvo/Math/FunctionsAggregates.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/ModelBuildBudget.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class CSkinModelFactory
{
public:
    typedef IConnectCommand ILinkCommand;

    // Registers the pass-2 handlers on parser at once. secondaryModel may be null.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinModel& model, ISkinModel* secondaryModel);
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
    // Destroys the queued commands unrun; the parser's handler tables stay as they are.
    virtual ~CSkinModelFactory();

    // Ids are looked up, and references noted, in the secondary model when there is one.
    void SetSecondaryModel(ISkinModel* secondaryModel);
    // Names and values handed to the parser before each pass.
    Containers::CNamedAttributes& GetVariables() { return variables; }
    void PushVariables();

    void RegisterPreParseHandlers();
    void RegisterParseHandlers();

    bool PreParse(const char* path);
    bool Parse(const char* path, bool preParse);
    // The same on text read as the content of path (which need not exist).
    bool PreParseText(const char* path, const char* text, std::size_t length);
    bool ParseText(const char* path, const char* text, std::size_t length, bool preParse);

    // Notes the attribute's value as referenced, when present.
    void AddReferenceFromAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
    void AddPersistentId(const char* id);
    // Lists id as persistent and/or exposed as the attributes "persistent" and "exposed" say.
    void NoteObjectFlags(const char* id, const Containers::IConstNamedAttributes& attributes);

    // Hand the item factory (owned) to the collection still waiting for one; without one, destroy
    // it. True.
    bool SetForeachItemFactory(ISkinCollectionItemFactory* factory);
    bool SetCollectionItemFactory(ISkinCollectionItemFactory* factory);

    // The root element's open and close, and the collections' opens: public for the skin GUI
    // builder and the item factories, which call them directly.
    bool OnModel(const Containers::IConstNamedAttributes& attributes);
    bool OnModelEnd();
    bool OnCollection(const Containers::IConstNamedAttributes& attributes);
    bool OnForeach(const Containers::IConstNamedAttributes& attributes);

    // Queues a deferred connection (owned) to run with the model's own in OnModelEnd. Once it has
    // connected, the model keeps it: it lets go when its object leaves the lookup dictionary, and
    // connects again when the id comes back.
    void AddLinkCommand(ILinkCommand* command);
    // Destroys every queued command unrun and empties the id lists.
    void Clear();

    // The publishing steps the elements share; the GUI builder uses them for its widgets.
    bool ExposeEnabledParam(Core::IEnable& object, const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    bool ExposeReverseParam(DataModel::IReverse& object, const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    bool ExposeRefreshTimeParam(Core::IRefreshTime& object, const Containers::IConstNamedAttributes& attributes,
                                const char* attributeName);

    // Fills a parameter description from the attributes named prefix + "type", "min", "max",
    // "default", "unit", "name", "comment", "enum_values"; registers an enumeration's value names
    // as the string <id><prefix>.enum_values. False only when that registration fails.
    bool ReadParamRange(DataModel::Objects::CParamInfo& info, const Containers::IConstNamedAttributes& attributes,
                        const char* prefix);
    // Sets the name to prefix + "name" and the description to prefix + "comment" (absent clears).
    template <class Info>
    static bool ReadNameAndComment(Info& info, const Containers::IConstNamedAttributes& attributes,
                                   const char* prefix);
    // True when "from" and "to" (or "id1" and "id2") are both non-empty; otherwise reports the
    // missing one.
    bool ReadLinkEnds(const Containers::IConstNamedAttributes& attributes, Core::CCharString& from,
                      Core::CCharString& to);
    bool ReadConnectionIds(const Containers::IConstNamedAttributes& attributes, Core::CCharString& id1,
                           Core::CCharString& id2);
    // "value_format", "content", "value_suffix", "significant_digits". True.
    bool ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                         const Containers::IConstNamedAttributes& attributes);

    const ISkinDynamicObjectsDictionary& GetLookupDictionary() const { return *lookupDictionary; }
    ISkinModelExposure& GetExposure() { return *exposure; }
    ISkinModel& GetModel() { return *model; }
    CSkinParser& GetParser() { return *parser; }
    Core::IMessageLog* GetMessageLog() const { return log; }

    // For item factories: the budget of the load the factory builds for, and how deep its model
    // lies below the loaded one (0 for the load itself).
    void SetBuildContext(const std::shared_ptr<CModelBuildBudget>& budget, int nesting);
    const std::shared_ptr<CModelBuildBudget>& GetBudget() const { return budget; }
    int GetNesting() const { return nesting; }

private:
    typedef Containers::IConstNamedAttributes IAttributes;
    typedef Core::TArgReturnCommand<CSkinModelFactory, bool, const IAttributes&> CStartCommand;
    typedef Core::TReturnCommand<CSkinModelFactory, bool> CEndCommand;

    bool RunPreParse(const char* path, const char* text, std::size_t length);
    // Runs the commands in order and hands those that connected to the model; false when any
    // failed to connect.
    bool RunConnections(std::vector<std::unique_ptr<ILinkCommand> >& commands);
    bool RunParse(const char* path, const char* text, std::size_t length, bool preParse);
    bool ParseWith(const char* path, const char* text, std::size_t length);
    void RegisterStart(const char* name, bool (CSkinModelFactory::*handler)(const IAttributes&));
    void RegisterEnd(const char* name, bool (CSkinModelFactory::*handler)());
    void Log(int kind, const char* text);
    void Log(int kind, const std::string& text) { Log(kind, text.c_str()); }
    // "<element> <id>: the formula '...' <why it was refused>."
    void LogRefusedFormula(const char* id, const char* formula);
    // Says why the element's formula was refused; answers false, the element's result.
    bool RefuseFormula(const IAttributes& attributes);
    void NoteReference(const char* id);
    void NoteIdList(const char* list);
    static void AppendToList(Core::CCharString& list, const char* id);
    // Counts one created object against the load's budget.
    bool Charge();
    CPropertyPublisher Publisher() { return CPropertyPublisher(*model, *exposure); }

    // Pass 1.
    bool PreOwnId(const IAttributes& attributes);
    bool PreFormulaParam(const IAttributes& attributes);
    bool PreFormulaCurve(const IAttributes& attributes);
    bool PreFormulaSurface(const IAttributes& attributes);
    bool PreCurveValueParam(const IAttributes& attributes);
    bool PreSurfaceValueParam(const IAttributes& attributes);
    bool PreParamSource(const IAttributes& attributes);
    bool PreCurveSource(const IAttributes& attributes);
    bool PreLink(const IAttributes& attributes);
    bool PreMultiLink(const IAttributes& attributes);
    bool PreConnection(const IAttributes& attributes);
    bool PreAction(const IAttributes& attributes);
    bool PreIdLists(const IAttributes& attributes);
    bool PreCollection(const IAttributes& attributes);
    bool PreCollectionEnd();
    template <class Formula>
    bool NoteFormulaNames(Formula* formula);

    // What an object element makes: the noun its messages use, the exposure's flags for the
    // object's kind, and whether the object runs on the model's timer.
    struct CObjectElement
    {
        const char* noun;
        int (ISkinModelExposure::*flagsOf)(const char*) const;
        bool timed;
    };
    // The steps every object element takes before it makes its object, in order: a non-empty
    // "id" (else the error "Cannot create <noun>, id field is empty."), no problem with the
    // element's own input (else "Cannot create <noun>, <problem>."), a reference to the id (else
    // the element makes nothing and succeeds), the model's timer for a timed object, and the
    // load's budget. make(id, flags) then creates, registers and connects the object and gives
    // the element's result.
    bool CreateObject(const IAttributes& attributes, const CObjectElement& element, const char* problem,
                      const std::function<bool(const char* id, int flags)>& make);

    // Pass 2: values (ModelValueElements.cpp).
    bool OnParam(const IAttributes& attributes);
    bool OnString(const IAttributes& attributes);
    bool OnCurve(const IAttributes& attributes);
    bool OnFormulaParam(const IAttributes& attributes);
    bool OnFormulaCurve(const IAttributes& attributes);
    bool OnFormulaSurface(const IAttributes& attributes);
    bool OnCurveValueParam(const IAttributes& attributes);
    bool OnSurfaceValueParam(const IAttributes& attributes);
    template <class Object>
    void QueueFormulaConnections(Object& object);

    // Pass 2: links (ModelLinkElements.cpp).
    bool OnParamLink(const IAttributes& attributes);
    bool OnParamToStringLink(const IAttributes& attributes);
    bool OnCurveLink(const IAttributes& attributes);
    bool OnStringLink(const IAttributes& attributes);
    bool OnParamAnimatedLink(const IAttributes& attributes);
    bool OnParamConnection(const IAttributes& attributes);
    bool OnParamMultiLink(const IAttributes& attributes);
    bool OnCurveMultiLink(const IAttributes& attributes);
    bool OnStringMultiLink(const IAttributes& attributes);
    // Null when the ends are missing or the budget is spent; the model owns the link.
    template <class Link, class... Arguments>
    Link* CreateSingleLink(const IAttributes& attributes, Arguments&... arguments);
    template <class Link>
    Link* CreateMultiLink(const IAttributes& attributes, bool& result);
    template <class Link>
    bool PublishLinkMode(Link& link, const IAttributes& attributes, bool result);

    // Pass 2: time-driven objects (ModelTimeElements.cpp).
    bool OnParamAnimator(const IAttributes& attributes);
    bool OnCurveFromParamOverTime(const IAttributes& attributes);
    bool OnSurfaceFromCurveOverTime(const IAttributes& attributes);

    // Pass 2: actions, collections and id lists (ModelActionElements.cpp).
    bool OnFunctionInvokeAction(const IAttributes& attributes);
    bool OnCollectionEnd();
    bool OnForeachEnd();
    bool OnPersistentIds(const IAttributes& attributes);
    bool OnExposedIds(const IAttributes& attributes);
    ISkinCollectionItemFactory* TakeRecordedItemFactory();

    std::vector<std::unique_ptr<ILinkCommand> > preLinkCommands;
    std::vector<std::unique_ptr<Core::ICommand> > countCommands;
    std::vector<std::unique_ptr<ILinkCommand> > linkCommands;
    // The attributes of the pass-1 collections being recorded, innermost last.
    std::vector<std::unique_ptr<Containers::CNamedAttributes> > recordedCollections;
    Core::CCharString persistentIds;
    Core::CCharString exposedIds;
    Core::IMessageLog* log;
    CSkinParser* parser;
    ISkinModel* model;
    ISkinModel* secondaryModel;
    ISkinDynamicObjectsDictionary* lookupDictionary;
    ISkinModelExposure* exposure;
    bool preParsed = false;
    CForEachSkinCollection* pendingForeach = nullptr;
    CSkinCollection* pendingCollection = nullptr;
    Containers::CNamedAttributes variables;
    std::shared_ptr<CModelBuildBudget> budget;
    int nesting = 0;
};

template <class Info>
bool CSkinModelFactory::ReadNameAndComment(Info& info, const Containers::IConstNamedAttributes& attributes,
                                           const char* prefix)
{
    Core::CCharString name(prefix);
    name.Append("name");
    Core::CCharString comment(prefix);
    comment.Append("comment");
    info.SetName(attributes.GetValue(name.GetString()));
    info.SetDescription(attributes.GetValue(comment.GetString()));
    return true;
}

// "boolean" 0, "integer" or "enumeration" 1, anything else or absent 2.
int ParseParamType(const Containers::IConstNamedAttributes& attributes, const char* name);
// The response curve the attribute names ("exp", "log", "square" ...); linear otherwise.
int ParseResponseCurve(const Containers::IConstNamedAttributes& attributes, const char* name);
// The aggregation of a parameter multi link named by "mux_function"; the mean otherwise.
DataModel::Objects::AggregationFunction ParseMuxFunction(const Containers::IConstNamedAttributes& attributes);
// A new, empty operation of a curve multi link named by "mux_function" ("+", "-", "/", "*"), or
// null; the caller owns it.
Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveOperation(const Containers::IConstNamedAttributes& attributes);

// Both passes over a model file, or over text read as the file path, into model. False when
// either pass failed; the messages are in log. Includes resolve against path's folder.
bool ParseModelFile(ISkinModel& model, const char* path, Core::IMessageLog& log);
bool LoadModelFromText(ISkinModel& model, const char* path, const char* text, std::size_t length,
                       Core::IMessageLog& log);

} // namespace SkinEngine
} // namespace Zelvo
