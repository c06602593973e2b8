/*
 * Drives the reading of a skin model: it registers handlers with the parser, notes references in
 * one pass and builds in another. In the first pass the Pre handlers only feed names to the
 * exposure, and collections are replayed with wildcard ids. In the building pass, links,
 * collection counts and id lists are queued, and OnModelEnd works them off in a fixed order once
 * the elements have been read. Lookups and exposure come from the secondary model when there is
 * one, which is how the items of a collection see the model around them. A counted budget, shared
 * with the item factories, bounds how many objects are created.
 */
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"
#include "Zelvo/SkinEngine/ModelFacets.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <memory>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

typedef Containers::IConstNamedAttributes IAttributes;

// The fallback replaces only a null value; an empty value is returned as it is.
const char* ValueOr(const IAttributes& attributes, const char* name, const char* fallback)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : fallback;
}

// Calls use(token) for every ";"-separated token of list (none for an empty list).
template <class Use>
void ForEachId(const char* list, Use use)
{
    if (CoreUtilities::IsEmptyText(list))
        return;
    const Core::CCharString source(list);
    Core::CStringTokenizer tokens(source, ';');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        use(tokens.GetToken().GetString());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The budget of a load

bool CModelBuildBudget::Charge()
{
    // The last unit still succeeds: with 1 remaining the call returns true and leaves 0, and the
    // next one is refused. A refusal costs nothing, and the budget stays exhausted until Restart.
    if (remaining > 0)
    {
        --remaining;
        return true;
    }
    Report("Cannot create more model objects: a model and the items of its collections create at most 8192 "
           "objects; the rest are left out.");
    return false;
}

void CModelBuildBudget::Restart()
{
    remaining = SkinLimits::kMaxModelObjects;
    // Lets the next refusal be reported again; without this a reused budget would stay silent
    // after its first message.
    reported = false;
}

void CModelBuildBudget::BeginBuild()
{
    // Only the outermost build refills the budget. A build opened inside another, as when an item
    // holds a collection of its own, draws on what is left; refilling there would let nested
    // collections grow without a bound.
    if (builds++ == 0)
        Restart();
}

void CModelBuildBudget::Report(const char* message)
{
    // One flag serves the different refusals, so whichever comes first is the one reported until
    // Restart. It is set even without a log.
    if (reported)
        return;
    reported = true;
    if (log != nullptr)
        log->AddMessage(Core::IMessageLog::eError, message, 0);
}

// ---------------------------------------------------------------------------------------------
// Set-up

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinModel& model,
                                     ISkinModel* secondaryModel)
    : log(log), parser(&parser), model(&model), secondaryModel(nullptr), lookupDictionary(nullptr), exposure(nullptr),
      budget(std::make_shared<CModelBuildBudget>(log))
{
    // Fills in lookupDictionary and exposure, which the initializer list leaves null and the
    // handlers use without a check.
    SetSecondaryModel(secondaryModel);
    // Needed here for the items of a collection: their content is replayed straight into the
    // handlers, without a call to Parse that would register them.
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
    Clear();
    // Item factories share the budget and can outlive this factory, so the budget must let go of
    // the load's log. At a deeper nesting the budget belongs to a load that may still be running,
    // and its log stays.
    if (nesting == 0)
        budget->SetMessageLog(nullptr);
}

// Without a secondary model the factory looks names up in its own model. The dictionary and the
// exposure are kept as plain pointers, so the model they come from must outlive the factory's use
// of them.
void CSkinModelFactory::SetSecondaryModel(ISkinModel* secondary)
{
    secondaryModel = secondary;
    ISkinModel& lookup = secondary != nullptr ? *secondary : *model;
    lookupDictionary = &lookup.GetObjects();
    exposure = lookup.GetExposure();
}

// Replaces the budget the constructor made. Call it before OnModel: the depth decides there
// whether the budget is restarted, and in the destructor whether its log is detached.
void CSkinModelFactory::SetBuildContext(const std::shared_ptr<CModelBuildBudget>& shared, int depth)
{
    budget = shared;
    nesting = depth;
    SetSecondaryModel(secondaryModel);
}

void CSkinModelFactory::PushVariables()
{
    std::unique_ptr<Containers::IConstValueIterator<const char*> > names(variables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*> > values(variables.CreateValuesIterator());
    // Names and values are paired by position only, so the two iterators must advance together;
    // the shorter one ends the loop.
    for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd() && !values->IsEnd();
         names->GoToNext(), values->GoToNext())
        parser->SetVariable(names->GetValue(), values->GetValue());
}

void CSkinModelFactory::RegisterStart(const char* name, bool (CSkinModelFactory::*handler)(const IAttributes&))
{
    // The command calls back into this factory, so the parser must not run these handlers once the
    // factory is gone.
    parser->RegisterStartHandler(name, new CStartCommand(this, handler));
}

void CSkinModelFactory::RegisterEnd(const char* name, bool (CSkinModelFactory::*handler)())
{
    parser->RegisterEndHandler(name, new CEndCommand(this, handler));
}

// Covers the elements that can refer to an id, including those that only refer to their own by
// being persistent or exposed.
void CSkinModelFactory::RegisterPreParseHandlers()
{
    for (const char* name : {"PARAM", "CURVE", "STRING"})
        RegisterStart(name, &CSkinModelFactory::PreOwnId);
    RegisterStart("FORMULA_PARAM", &CSkinModelFactory::PreFormulaParam);
    RegisterStart("FORMULA_CURVE", &CSkinModelFactory::PreFormulaCurve);
    RegisterStart("FORMULA_SURFACE", &CSkinModelFactory::PreFormulaSurface);
    RegisterStart("CURVE_VALUE_PARAM", &CSkinModelFactory::PreCurveValueParam);
    RegisterStart("SURFACE_VALUE_PARAM", &CSkinModelFactory::PreSurfaceValueParam);
    RegisterStart("PARAM_ANIMATOR", &CSkinModelFactory::PreParamSource);
    RegisterStart("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::PreParamSource);
    RegisterStart("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::PreCurveSource);
    for (const char* name : {"PARAM_LINK", "PARAM_TO_STRING_LINK", "CURVE_LINK", "STRING_LINK", "PARAM_ANIMATED_LINK"})
        RegisterStart(name, &CSkinModelFactory::PreLink);
    for (const char* name : {"PARAM_MULTI_LINK", "CURVE_MULTI_LINK", "STRING_MULTI_LINK"})
        RegisterStart(name, &CSkinModelFactory::PreMultiLink);
    RegisterStart("PARAM_CONNECTION", &CSkinModelFactory::PreConnection);
    RegisterStart("FUNCTION_INVOKE_ACTION", &CSkinModelFactory::PreAction);
    for (const char* name : {"PERSISTENT_PARAMS", "PERSISTENT_OBJECTS", "EXPOSED_OBJECTS"})
        RegisterStart(name, &CSkinModelFactory::PreIdLists);
    // Both kinds share one pair of handlers here, since this pass wants only the ids used in their
    // content; the building pass treats them separately.
    for (const char* name : {"COLLECTION", "FOREACH"})
    {
        RegisterStart(name, &CSkinModelFactory::PreCollection);
        RegisterEnd(name, &CSkinModelFactory::PreCollectionEnd);
    }
}

// Called by the constructor and again by RunParse, after it has reset the parser.
void CSkinModelFactory::RegisterParseHandlers()
{
    RegisterStart("MODEL", &CSkinModelFactory::OnModel);
    RegisterEnd("MODEL", &CSkinModelFactory::OnModelEnd);
    RegisterStart("PARAM_LINK", &CSkinModelFactory::OnParamLink);
    RegisterStart("PARAM_TO_STRING_LINK", &CSkinModelFactory::OnParamToStringLink);
    RegisterStart("PARAM_MULTI_LINK", &CSkinModelFactory::OnParamMultiLink);
    RegisterStart("PARAM_CONNECTION", &CSkinModelFactory::OnParamConnection);
    RegisterStart("CURVE_LINK", &CSkinModelFactory::OnCurveLink);
    RegisterStart("CURVE_MULTI_LINK", &CSkinModelFactory::OnCurveMultiLink);
    RegisterStart("STRING_LINK", &CSkinModelFactory::OnStringLink);
    RegisterStart("STRING_MULTI_LINK", &CSkinModelFactory::OnStringMultiLink);
    RegisterStart("PARAM_ANIMATED_LINK", &CSkinModelFactory::OnParamAnimatedLink);
    RegisterStart("PARAM", &CSkinModelFactory::OnParam);
    RegisterStart("FORMULA_PARAM", &CSkinModelFactory::OnFormulaParam);
    RegisterStart("PARAM_ANIMATOR", &CSkinModelFactory::OnParamAnimator);
    RegisterStart("CURVE", &CSkinModelFactory::OnCurve);
    RegisterStart("FORMULA_CURVE", &CSkinModelFactory::OnFormulaCurve);
    RegisterStart("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OnCurveFromParamOverTime);
    RegisterStart("CURVE_VALUE_PARAM", &CSkinModelFactory::OnCurveValueParam);
    RegisterStart("FORMULA_SURFACE", &CSkinModelFactory::OnFormulaSurface);
    RegisterStart("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OnSurfaceFromCurveOverTime);
    RegisterStart("SURFACE_VALUE_PARAM", &CSkinModelFactory::OnSurfaceValueParam);
    RegisterStart("STRING", &CSkinModelFactory::OnString);
    RegisterStart("FUNCTION_INVOKE_ACTION", &CSkinModelFactory::OnFunctionInvokeAction);
    RegisterStart("PERSISTENT_PARAMS", &CSkinModelFactory::OnPersistentIds);
    RegisterStart("PERSISTENT_OBJECTS", &CSkinModelFactory::OnPersistentIds);
    RegisterStart("EXPOSED_OBJECTS", &CSkinModelFactory::OnExposedIds);
    RegisterStart("COLLECTION", &CSkinModelFactory::OnCollection);
    RegisterEnd("COLLECTION", &CSkinModelFactory::OnCollectionEnd);
    RegisterStart("FOREACH", &CSkinModelFactory::OnForeach);
    RegisterEnd("FOREACH", &CSkinModelFactory::OnForeachEnd);
}

// ---------------------------------------------------------------------------------------------
// The passes

bool CSkinModelFactory::PreParse(const char* path)
{
    return RunPreParse(path, nullptr, 0);
}

bool CSkinModelFactory::Parse(const char* path, bool preParse)
{
    return RunParse(path, nullptr, 0, preParse);
}

bool CSkinModelFactory::PreParseText(const char* path, const char* text, std::size_t length)
{
    // Null text has to become an empty one: ParseWith takes null as the order to read the file at
    // path. The length drops to 0 with it.
    return RunPreParse(path, text != nullptr ? text : "", text != nullptr ? length : 0);
}

bool CSkinModelFactory::ParseText(const char* path, const char* text, std::size_t length, bool preParse)
{
    return RunParse(path, text != nullptr ? text : "", text != nullptr ? length : 0, preParse);
}

bool CSkinModelFactory::ParseWith(const char* path, const char* text, std::size_t length)
{
    // Done for each pass, after the pass has reset the parser, so that both read the file with the
    // same variable values.
    PushVariables();
    return text != nullptr ? parser->ParseText(path, text, length) : parser->Parse(path);
}

bool CSkinModelFactory::RunPreParse(const char* path, const char* text, std::size_t length)
{
    parser->Reset();
    parser->SetRootElement("MODEL");
    // The second pass handles every element; this one only some.
    parser->SetReportUnknownElements(false);
    Log(Core::IMessageLog::eInformation, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    preParsed = ParseWith(path, text, length);
    // Restored on failure too, since the result is returned only afterwards.
    parser->SetReportUnknownElements(true);
    return preParsed;
}

bool CSkinModelFactory::RunParse(const char* path, const char* text, std::size_t length, bool preParse)
{
    if (!preParsed && preParse)
    {
        if (!RunPreParse(path, text, length))
        {
            Log(Core::IMessageLog::eError, "Fatal error: model parsing failed");
            return false;
        }
    }
    else
        exposure->AddReference("*");
    Log(Core::IMessageLog::eInformation, "Parsing the model...");
    parser->Reset();
    parser->SetRootElement("MODEL");
    RegisterParseHandlers();
    if (!ParseWith(path, text, length))
    {
        Log(Core::IMessageLog::eError, "Fatal error: model parsing failed");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shared steps

void CSkinModelFactory::Log(int kind, const char* text)
{
    if (log != nullptr)
        log->AddMessage(kind, text, 0);
}

// Gives messages such as "FORMULA_PARAM gain: the formula ...". A null id drops out together with
// the space before it.
void CSkinModelFactory::LogRefusedFormula(const char* id, const char* formula)
{
    Log(Core::IMessageLog::eError, std::string(parser->GetCurrentElementName()) + (id != nullptr ? " " : "")
                                       + (id != nullptr ? id : "") + ": the formula " + CFormulaFactory::Quote(formula)
                                       + " " + CFormulaFactory::ExplainRefusal(formula) + ".");
}

void CSkinModelFactory::NoteReference(const char* id)
{
    exposure->AddReference(id != nullptr ? id : "");
}

void CSkinModelFactory::NoteIdList(const char* list)
{
    ForEachId(list, [this](const char* id) { NoteReference(id); });
}

void CSkinModelFactory::AddReferenceFromAttribute(const IAttributes& attributes, const char* name)
{
    // A missing attribute notes nothing, whereas NoteReference would turn null into the empty
    // name.
    if (const char* value = attributes.GetValue(name))
        exposure->AddReference(value);
}

// Joins ids the way ForEachId splits them: "a", then "b", gives "a;b". An empty id put first
// leaves the list empty, so the next one gets no separator.
void CSkinModelFactory::AppendToList(Core::CCharString& list, const char* id)
{
    if (list.GetLength() > 0)
        list.Append(";");
    list.Append(id != nullptr ? id : "");
}

void CSkinModelFactory::AddPersistentId(const char* id)
{
    AppendToList(persistentIds, id);
}

// The ids are only queued here; OnModelEnd applies them once the objects have been linked. An
// object with both flags set lands in both lists.
void CSkinModelFactory::NoteObjectFlags(const char* id, const IAttributes& attributes)
{
    if (Containers::IsAttributeEqual(attributes, "persistent", "true"))
        AppendToList(persistentIds, id);
    if (Containers::IsAttributeEqual(attributes, "exposed", "true"))
        AppendToList(exposedIds, id);
}

bool CSkinModelFactory::Charge()
{
    return budget->Charge();
}

void CSkinModelFactory::AddLinkCommand(ILinkCommand* command)
{
    // Takes ownership. Null is ignored, so a caller may pass on the result of a creation that
    // failed.
    if (command != nullptr)
        linkCommands.emplace_back(command);
}

bool CSkinModelFactory::SetForeachItemFactory(ISkinCollectionItemFactory* factory)
{
    // Owned from the start, so the factory is deleted when no collection is waiting for it.
    std::unique_ptr<ISkinCollectionItemFactory> owned(factory);
    if (pendingForeach != nullptr)
    {
        CForEachSkinCollection* collection = pendingForeach;
        // Cleared before the call, so the same collection cannot be handed a second factory.
        pendingForeach = nullptr;
        collection->SetItemFactory(owned.release());
    }
    return true;
}

// Works like SetForeachItemFactory but with a pointer of its own, so a COLLECTION and a FOREACH
// cannot take each other's factory.
bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* factory)
{
    std::unique_ptr<ISkinCollectionItemFactory> owned(factory);
    if (pendingCollection != nullptr)
    {
        CSkinCollection* collection = pendingCollection;
        pendingCollection = nullptr;
        collection->SetItemFactory(owned.release());
    }
    return true;
}

// Commands still queued are destroyed without being run, which is what happens to those of a parse
// that stopped early when the destructor calls this. Dropping preParsed makes the next Parse with
// preParse set go through the first pass again.
void CSkinModelFactory::Clear()
{
    persistentIds.Empty();
    exposedIds.Empty();
    preParsed = false;
    preLinkCommands.clear();
    countCommands.clear();
    linkCommands.clear();
    recordedCollections.clear();
}

bool CSkinModelFactory::ExposeEnabledParam(Core::IEnable& object, const IAttributes& attributes, const char* prefix)
{
    return Publisher().ExposeEnabledParam(object, attributes, prefix);
}

bool CSkinModelFactory::ExposeReverseParam(DataModel::IReverse& object, const IAttributes& attributes,
                                           const char* prefix)
{
    return Publisher().ExposeReverseParam(object, attributes, prefix);
}

bool CSkinModelFactory::ExposeRefreshTimeParam(Core::IRefreshTime& object, const IAttributes& attributes,
                                               const char* attributeName)
{
    return Publisher().ExposeRefreshTimeParam(object, attributes, attributeName);
}

// ---------------------------------------------------------------------------------------------
// Pass 1: references

bool CSkinModelFactory::PreOwnId(const IAttributes& attributes)
{
    // Such an object may be named by nobody else, yet OnModelEnd has to find it under its id to
    // store or expose it; noting the id gets it published.
    if (Containers::IsAttributeEqual(attributes, "persistent", "true")
        || Containers::IsAttributeEqual(attributes, "exposed", "true"))
        AddReferenceFromAttribute(attributes, "id");
    return true;
}

template <class Formula>
bool CSkinModelFactory::NoteFormulaNames(Formula* formula)
{
    // A null formula is one that could not be read; the false goes back to the parser as the
    // handler's result.
    if (formula == nullptr)
        return false;
    // Takes ownership of the formula. It is declared before the iterators, so they are destroyed
    // first, while the formula they walk still exists.
    std::unique_ptr<Formula> owned(formula);
    typedef std::unique_ptr<Containers::IConstValueIterator<const char*> > CNames;
    // Plain parameters, curves and surfaces used in a formula come in separate lists, and each of
    // them names objects that must be published.
    CNames lists[] = {CNames(formula->NewConstantParameterNamesIterator()),
                      CNames(formula->NewFunctionParameterNamesIterator()),
                      CNames(formula->NewBinaryFunctionParameterNamesIterator())};
    for (CNames& names : lists)
        for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
            NoteReference(names->GetValue());
    return true;
}

bool CSkinModelFactory::PreFormulaParam(const IAttributes& attributes)
{
    // Without an id the formula is not even read, so a faulty one does not fail the pass.
    if (!CoreUtilities::IsEmptyText(attributes.GetValue("id"))
        && !NoteFormulaNames(CFormulaFactory().CreateParametrizedConstantFromFormula(attributes.GetValue("formula"))))
        return false;
    return PreOwnId(attributes);
}

// The formulas are read with the variables pass 2 reads them with: a parameter named "x" in a
// curve of t is a reference, and t is none.
bool CSkinModelFactory::PreFormulaCurve(const IAttributes& attributes)
{
    if (!CoreUtilities::IsEmptyText(attributes.GetValue("id"))
        && !NoteFormulaNames(CFormulaFactory().CreateParametrizedFunctionFromFormula(
            attributes.GetValue("formula"), ValueOr(attributes, "variable", "x"))))
        return false;
    return PreOwnId(attributes);
}

bool CSkinModelFactory::PreFormulaSurface(const IAttributes& attributes)
{
    // With neither variable attribute given, "x + y * depth" notes only "depth"; the two variables
    // are arguments, not ids.
    if (!CoreUtilities::IsEmptyText(attributes.GetValue("id"))
        && !NoteFormulaNames(CFormulaFactory().CreateParametrizedBinaryFunctionFromFormula(
            attributes.GetValue("formula"), ValueOr(attributes, "x_variable", "x"),
            ValueOr(attributes, "y_variable", "y"))))
        return false;
    return PreOwnId(attributes);
}

bool CSkinModelFactory::PreCurveValueParam(const IAttributes& attributes)
{
    // The sources are noted whether or not this element's own id is; PreOwnId decides about that
    // one separately.
    AddReferenceFromAttribute(attributes, "curve_id");
    AddReferenceFromAttribute(attributes, "x_param_id");
    return PreOwnId(attributes);
}

bool CSkinModelFactory::PreSurfaceValueParam(const IAttributes& attributes)
{
    AddReferenceFromAttribute(attributes, "surface_id");
    AddReferenceFromAttribute(attributes, "x_param_id");
    AddReferenceFromAttribute(attributes, "y_param_id");
    return PreOwnId(attributes);
}

// Shared by the elements that name their source in "param_id"; PreCurveSource does the same for
// "curve_id".
bool CSkinModelFactory::PreParamSource(const IAttributes& attributes)
{
    AddReferenceFromAttribute(attributes, "param_id");
    return PreOwnId(attributes);
}

bool CSkinModelFactory::PreCurveSource(const IAttributes& attributes)
{
    AddReferenceFromAttribute(attributes, "curve_id");
    return PreOwnId(attributes);
}

bool CSkinModelFactory::PreLink(const IAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    // A link without one of its ends has been logged by ReadLinkEnds and notes nothing; the
    // handler still returns true, so the pass goes on to the following elements.
    if (ReadLinkEnds(attributes, from, to))
    {
        NoteReference(from.GetString());
        NoteReference(to.GetString());
    }
    return true;
}

bool CSkinModelFactory::PreMultiLink(const IAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (ReadLinkEnds(attributes, from, to))
    {
        // Each end may be a list: "a;b" notes "a" and "b". PreLink would note the same value as
        // one single name.
        NoteIdList(from.GetString());
        NoteIdList(to.GetString());
    }
    return true;
}

bool CSkinModelFactory::PreConnection(const IAttributes& attributes)
{
    Core::CCharString id1;
    Core::CCharString id2;
    if (ReadConnectionIds(attributes, id1, id2))
    {
        NoteReference(id1.GetString());
        NoteReference(id2.GetString());
    }
    return true;
}

bool CSkinModelFactory::PreAction(const IAttributes& attributes)
{
    if (!Containers::IsAttributeEqual(attributes, "function", "OpenUrl"))
        return true;
    const std::string url = ValueOr(attributes, "arg_url", "");
    // A value in single quotes is literal text and notes nothing: 'home' is text, home is an id.
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (!(url.size() >= 2 && url.front() == '\'' && url.back() == '\''))
        NoteReference(url.c_str());
    return true;
}

bool CSkinModelFactory::PreIdLists(const IAttributes& attributes)
{
    // Both attributes are read for each of the three elements that share this handler; a missing
    // one notes nothing.
    NoteIdList(attributes.GetValue("object_ids"));
    NoteIdList(attributes.GetValue("param_ids"));
    return true;
}

bool CSkinModelFactory::PreCollection(const IAttributes& attributes)
{
    // The copy stays the factory's: a parse that stops before the element ends never hands it back.
    recordedCollections.emplace_back(new Containers::CNamedAttributes(attributes));
    // The copy's address travels as user data, and PreCollectionEnd uses it to find the entry that
    // belongs to the content it gets back.
    parser->StartRecordingContent(recordedCollections.back().get());
    return true;
}

// Replays the content once, with "[*]" in place of an index, so the references of any number of
// items are noted as patterns. With the id "bands" the item variable becomes "bands[*]", and a
// reference built from it ends up as, say, "bands[*].gain", which matches "bands[0].gain" and
// "bands[12].gain".
bool CSkinModelFactory::PreCollectionEnd()
{
    void* userData = nullptr;
    std::unique_ptr<IParsedTemplate> content(parser->StopRecordingContent(&userData));
    std::unique_ptr<Containers::CNamedAttributes> attributes;
    for (std::size_t i = 0; i < recordedCollections.size(); ++i)
        if (recordedCollections[i].get() == userData)
        {
            // Moved out before the erase, which would otherwise destroy the attributes still
            // needed below.
            attributes = std::move(recordedCollections[i]);
            recordedCollections.erase(recordedCollections.begin() + i);
            break;
        }
    if (content == nullptr || attributes == nullptr)
        return true;
    const std::string itemName = ValueOr(*attributes, "item_name", "item_id");
    const std::string id = ValueOr(*attributes, "id", "");
    Containers::CNamedAttributes itemVariables;
    itemVariables.SetValue(itemName.c_str(), (id + "[*]").c_str());
    // Each source collection gets a variable of its own: for "a;b" and the item name "item",
    // "a_item" is "a[*]" and "b_item" is "b[*]".
    ForEachId(attributes->GetValue("collection_id"), [&](const char* source) {
        itemVariables.SetValue((std::string(source) + "_" + itemName).c_str(), (std::string(source) + "[*]").c_str());
    });
    // A replay stops at its splice point only in templates; recorded content has none.
    std::unique_ptr<IParsedTemplateInstance> paused(content->Instantiate(itemVariables, *parser));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The root element

bool CSkinModelFactory::OnModel(const IAttributes& attributes)
{
    // Only a loaded model outside a running build starts the budget afresh. An item's model passes
    // here too, and a restart there would hand every item a full allowance.
    if (nesting == 0 && !budget->IsBuilding())
    {
        budget->SetMessageLog(log);
        budget->Restart();
    }
    // -1 stands for "not given" here and for the single times below. The loop reaches only objects
    // that are in the model when the element starts, before its content is read.
    const int refreshTime = Containers::GetIntAttribute(attributes, "refresh_time_ms", -1);
    ISkinDynamicObjectsDictionary& objects = model->GetObjects();
    std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(objects.CreateIdIterator());
    for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
    {
        Runtime::IDynamicObject* object = objects.Get(ids->GetValue());
        Core::IRefreshTime* refresh = object != nullptr ? GetFacet<Core::IRefreshTime>(*object) : nullptr;
        if (refresh == nullptr)
            continue;
        // An object's own attribute wins over the general one: with refresh_time_ms 50 and
        // meter_refresh_time 20, "meter" gets 20 and the others get 50.
        const std::string own = std::string(ids->GetValue()) + "_refresh_time";
        const int time = Containers::GetIntAttribute(attributes, own.c_str(), -1);
        if (time != -1)
            refresh->SetRefreshTime(time);
        else if (refreshTime != -1)
            refresh->SetRefreshTime(refreshTime);
    }
    model->SetName(attributes.GetValue("id"));
    // Published only without a secondary model, so the items of a collection do not each bring an
    // "alive" of their own.
    if (exposure->GetParamFlags("alive") != 0 && secondaryModel == nullptr)
        return Publisher().ExposeAliveParam();
    return true;
}

// A failure is remembered in the result but does not stop the later steps, so a model with a bad
// link is still linked as far as possible, cleaned up and enabled. The order matters: objects are
// handed over, collections get their items, and only then are links made and ids stored.
bool CSkinModelFactory::OnModelEnd()
{
    bool result = true;
    // Comes before any connection is made, because RunConnections resolves ids in the secondary
    // model's dictionary and would not find this model's objects there yet.
    if (secondaryModel != nullptr)
    {
        ISkinDynamicObjectsDictionary& objects = model->GetObjects();
        ISkinDynamicObjectsDictionary& target = secondaryModel->GetObjects();
        std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(objects.CreateIdIterator());
        for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
        {
            // Add stands first so that it runs even when result is already false; the other way
            // round, one refused id would keep the rest out.
            result = target.Add(ids->GetValue(), objects.Get(ids->GetValue()), 0) && result;
        }
    }

    Log(Core::IMessageLog::eInformation, "Pre-Linking objects (managing dynamic collections)...");
    // Each list is taken first: a command may run a parse that queues commands of its own.
    std::vector<std::unique_ptr<ILinkCommand> > preLinks;
    preLinks.swap(preLinkCommands);
    result = RunConnections(preLinks) && result;

    Log(Core::IMessageLog::eInformation, "Setting up collections count...");
    std::vector<std::unique_ptr<Core::ICommand> > counts;
    counts.swap(countCommands);
    // One build spans the count commands, so the changes they cause nest in it and share one
    // allowance instead of refilling it for each collection.
    budget->BeginBuild();
    for (std::unique_ptr<Core::ICommand>& command : counts)
        command->Execute();
    budget->EndBuild();
    counts.clear();

    Log(Core::IMessageLog::eInformation, "Linking objects...");
    std::vector<std::unique_ptr<ILinkCommand> > links;
    // Runs after the counts, when the items built there have added their objects to this model, so
    // a link can name "bands[0].gain".
    links.swap(linkCommands);
    result = RunConnections(links) && result;

    Log(Core::IMessageLog::eInformation, "Storing objects information...");
    ForEachId(persistentIds.GetString(), [this](const char* id) {
        // An item's object has to be persistent in its own model and in the one around it; the
        // second is tried only when the first accepted it. A refusal is a warning and leaves the
        // result alone.
        bool stored = model->MakePersistent(id, true);
        if (stored && secondaryModel != nullptr)
            stored = secondaryModel->MakePersistent(id, true);
        if (!stored)
            Log(Core::IMessageLog::eWarning,
                (std::string(id) + ": cannot make object persistent (already persistent or unknown object).").c_str());
    });
    ForEachId(exposedIds.GetString(), [this](const char* id) {
        // Unlike persistence, this concerns the factory's own model only.
        if (!model->MakeExposed(id))
            Log(Core::IMessageLog::eWarning,
                (std::string(id) + ": cannot expose object (already exposed or unknown object).").c_str());
    });

    Log(Core::IMessageLog::eInformation, "Cleaning...");
    // Empties the id lists, so another model element read by this factory does not apply them
    // again.
    Clear();
    // Comes last, so the model is switched on with its items and links in place, and also when
    // some of them failed.
    model->SetEnabled(true);
    return result;
}

// Runs the commands in the order they were queued and empties the list. A command that can be
// released passes to the model, which keeps the connection beyond this factory; the others are
// destroyed here.
bool CSkinModelFactory::RunConnections(std::vector<std::unique_ptr<ILinkCommand> >& commands)
{
    bool result = true;
    for (std::unique_ptr<ILinkCommand>& command : commands)
    {
        if (!command->Execute())
        {
            result = false;
            // A failed command is never handed to the model; it stays in the list and goes with
            // the clear below.
            continue;
        }
        // CanRelease is asked only after Execute has succeeded. After release() the list entry is
        // null, so clearing the list does not delete what the model now keeps.
        if (command->CanRelease())
            model->KeepConnection(*lookupDictionary, command.release());
    }
    commands.clear();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Readers

bool CSkinModelFactory::ReadLinkEnds(const IAttributes& attributes, Core::CCharString& from, Core::CCharString& to)
{
    from.Assign(attributes.GetValue("from"));
    to.Assign(attributes.GetValue("to"));
    if (from.GetLength() > 0 && to.GetLength() > 0)
        return true;
    // Names one attribute only: "from" when just that one is missing, and "to" when "to" or both
    // are.
    Log(Core::IMessageLog::eError, std::string(parser->GetCurrentElementName()) + ": invalid link, missing "
                                       + (to.GetLength() > 0 ? "from" : "to") + " attribute.");
    return false;
}

bool CSkinModelFactory::ReadConnectionIds(const IAttributes& attributes, Core::CCharString& id1,
                                          Core::CCharString& id2)
{
    id1.Assign(attributes.GetValue("id1"));
    id2.Assign(attributes.GetValue("id2"));
    if (id1.GetLength() > 0 && id2.GetLength() > 0)
        return true;
    // As for links, with both ids missing the message names the second one, "id2".
    Log(Core::IMessageLog::eError, std::string(parser->GetCurrentElementName()) + ": invalid connection, missing "
                                       + (id2.GetLength() > 0 ? "id1" : "id2") + " attribute.");
    return false;
}

// ---------------------------------------------------------------------------------------------
// Both passes in one call

namespace {

bool LoadModel(ISkinModel& model, const char* path, const char* text, std::size_t length, Core::IMessageLog& log)
{
    // Declared before the factory and so destroyed after it: the factory keeps a pointer to the
    // parser and logs through the parser's log.
    CSkinParser parser(&log);
    CSkinModelFactory factory(&parser.GetLog(), parser, model, nullptr);
    // Null text means the file at path is read; preParse is set either way, so references are
    // noted before anything is built.
    return text != nullptr ? factory.ParseText(path, text, length, true) : factory.Parse(path, true);
}

} // namespace

bool ParseModelFile(ISkinModel& model, const char* path, Core::IMessageLog& log)
{
    return LoadModel(model, path, nullptr, 0, log);
}

bool LoadModelFromText(ISkinModel& model, const char* path, const char* text, std::size_t length,
                       Core::IMessageLog& log)
{
    // Null text is turned into an empty one, since LoadModel would otherwise open the file at
    // path.
    return LoadModel(model, path, text != nullptr ? text : "", text != nullptr ? length : 0, log);
}

} // namespace SkinEngine
} // namespace Zelvo
