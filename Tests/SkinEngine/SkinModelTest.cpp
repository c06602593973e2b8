/*
 * Checks how CSkinModel takes in objects, publishes them under ids, announces their changes and
 * lets go of them. An object enters through a Register call, where flags choose the published ids
 * and a last argument hands over ownership; MakePersistent and MakeExposed then work on ids
 * already registered. Destruction is observed through traced objects that add their names to a
 * shared CDeaths list, and events through counters whose Take returns the count and starts again
 * from zero. DisconnectAll silences the model but keeps its objects registered, while DestroyAll
 * empties it and destroys what it owns.
 */
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Zelvo/Core/Enable.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/CaptureValueWrapper.h"
#include "Zelvo/SkinEngine/SkinCollection.h"

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace SkinModelTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;

namespace {

// Names in the order in which the traced objects were destroyed. The tests declare the list before
// the model, because objects still owned by the model add to it when they go.
typedef std::vector<std::string> CDeaths;

// The lookups an object answers, by type name: "read only parameter,parameter" ...
std::string AnsweredLookups(const CSkinModel& model, const char* id)
{
    const ISkinDynamicObjectsDictionary& objects = model.GetObjects();
    std::string answered;
    // Joins the names with commas in the order of the calls below. The expected strings of the
    // tests rely on that order, so a new lookup changes them only where an object answers it.
    const auto note = [&answered](const void* found, const char* name) {
        if (found != nullptr)
            answered += answered.empty() ? name : std::string(",") + name;
    };
    note(GetConstParameterObject(objects, id, false), "read only parameter");
    note(GetParameterObject(objects, id, false), "parameter");
    note(GetConstCurveObject(objects, id, false), "read only curve");
    note(GetCurveObject(objects, id, false), "curve");
    note(GetConstSurfaceObject(objects, id, false), "read only surface");
    note(GetSurfaceObject(objects, id, false), "surface");
    note(GetConstStringObject(objects, id, false), "read only string");
    note(GetStringObject(objects, id, false), "string");
    note(GetConstCollectionObject(objects, id, false), "read only collection");
    note(GetCollectionObject(objects, id, false), "collection");
    note(GetParamInfoObject(objects, id, false), "parameter info");
    note(GetActionObject(objects, id, false), "action");
    // The refresh time is a facet of the registered object and has no typed lookup, so the object
    // is fetched first; Get gives null for an unknown id.
    if (Runtime::IDynamicObject* object = objects.Get(id))
        note(GetFacet<Core::IRefreshTime>(*object), "refresh time");
    return answered;
}

// A timer proxy stand-in: a parameter with a refresh time.
class CTimedParam : public CCaptureParam, public virtual ModelTypes::IParamTimerProxy
{
public:
    void Update() override {}
    void SetRefreshTime(int milliseconds) override { refreshTime = milliseconds; }
    int GetRefreshTime() override { return refreshTime; }

private:
    int refreshTime = 50;
};

} // namespace

TEST(CSkinModel, RegistrationByFlagsAndOwnership)
{
    struct CCase
    {
        int flags;
        int owned;
        bool result;
        std::set<std::string> ids;
        CDeaths diedAtOnce;
    };
    // The flags are bits: 1 publishes the object, 2 its info, 16 the maximum, and 4 and 8 together
    // the default and the minimum, so 31 gives all five ids. With flags 0 nothing is published,
    // yet the call succeeds. An owned object is then destroyed at once, since no id could ever
    // reach it, and an object that is not owned is left to its owner.
    const CCase cases[] = {
        {0, 1, true, {}, {"gain"}},
        {0, 0, true, {}, {}},
        {1, 1, true, {"gain"}, {}},
        {2, 1, true, {"gain.info"}, {}},
        {16, 1, true, {"gain.max"}, {}},
        {31, 1, true, {"gain", "gain.info", "gain.default", "gain.min", "gain.max"}, {}},
        {31, 0, true, {"gain", "gain.info", "gain.default", "gain.min", "gain.max"}, {}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + " owned " + std::to_string(c.owned));
        CDeaths deaths;
        {
            CSkinModel model(nullptr, nullptr, nullptr);
            CTracedParam* param = new CTracedParam(deaths, "gain");
            // Holds the parameter only when the model does not own it; otherwise it is null, so
            // the object is not deleted twice. It is destroyed before the model, which by then has
            // been emptied by DestroyAll.
            std::unique_ptr<CTracedParam> kept(c.owned == 1 ? nullptr : param);
            EXPECT_EQ(c.result, model.RegisterParam("gain", param, c.flags, c.owned));
            EXPECT_EQ(c.ids, Ids(model.GetObjects()));
            EXPECT_EQ(c.diedAtOnce, deaths);
            model.DestroyAll();
            EXPECT_TRUE(Ids(model.GetObjects()).empty());
            const bool ownedAndKept = c.owned == 1 && c.flags != 0;
            // With ownership 0 the list must still be empty here, because the test's own pointer
            // deletes the parameter only at the end of the block.
            EXPECT_EQ(ownedAndKept ? CDeaths{"gain"} : c.diedAtOnce, deaths);
        }
    }
}

TEST(CSkinModel, EachKindAnswersTheInterfacesOfItsRow)
{
    struct CCase
    {
        const char* kind;
        std::function<bool(CSkinModel&)> registerObject;
        std::set<std::string> ids;
        std::string answered;
    };
    // The static type passed in decides what is answered: the same CCaptureParam gives both
    // parameter lookups as itself, but only the reading one as IConstParamObject. Flags 3 ask for
    // the object and its info, which is one ".info" for a parameter, one for each axis for curves
    // and surfaces, and nothing extra for a string.
    const CCase cases[] = {
        {"own parameter", [](CSkinModel& m) { return m.RegisterParam("x", new CCaptureParam, 3, 1); },
         {"x", "x.info"}, "read only parameter,parameter"},
        {"read-only parameter",
         [](CSkinModel& m) { return m.RegisterParam("x", static_cast<IConstParamObject*>(new CCaptureParam), 3, 1); },
         {"x", "x.info"}, "read only parameter"},
        {"timer proxy", [](CSkinModel& m) { return m.RegisterParam("x", static_cast<ModelTypes::IParamTimerProxy*>(new CTimedParam), 1, 1); }, {"x"},
         "read only parameter,parameter,refresh time"},
        {"curve", [](CSkinModel& m) { return m.RegisterCurve("x", static_cast<ICurveObject*>(new CCaptureCurve), 3, 1); },
         {"x", "x.x_info", "x.y_info"}, "read only curve,curve"},
        {"read-only curve",
         [](CSkinModel& m) { return m.RegisterCurve("x", static_cast<IConstCurveObject*>(new CCaptureCurve), 3, 1); },
         {"x", "x.x_info", "x.y_info"}, "read only curve"},
        {"read-only surface",
         [](CSkinModel& m) {
             return m.RegisterSurface("x", static_cast<IConstSurfaceObject*>(new CCaptureSurface), 3, 1);
         },
         {"x", "x.x_info", "x.y_info", "x.z_info"}, "read only surface"},
        {"string",
         [](CSkinModel& m) { return m.RegisterString("x", static_cast<IStringObject*>(new CCaptureString), 3, 1); },
         {"x"}, "read only string,string"},
        {"read-only string",
         [](CSkinModel& m) {
             return m.RegisterString("x", static_cast<IConstStringObject*>(new CCaptureString), 1, 1);
         },
         {"x"}, "read only string"},
        {"action",
         [](CSkinModel& m) { return m.RegisterAction("x", new DataModel::Objects::CAction(nullptr, 0), 1); }, {"x"},
         "action"},
        {"collection",
         [](CSkinModel& m) { return m.RegisterCollection("x", static_cast<DataModel::ICollection*>(new CSkinCollection("x")), 1); },
         {"x"}, "read only collection,collection"},
        {"read-only collection",
         [](CSkinModel& m) { return m.RegisterCollection("x", new CForEachSkinCollection("x"), 1); }, {"x"},
         "read only collection"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CSkinModel model(nullptr, nullptr, nullptr);
        EXPECT_TRUE(c.registerObject(model));
        // The sets are compared whole, so an id too many fails just like one too few.
        EXPECT_EQ(c.ids, Ids(model.GetObjects()));
        EXPECT_EQ(c.answered, AnsweredLookups(model, "x"));
        for (const char* derived : {"x.info", "x.x_info", "x.y_info", "x.z_info"})
            if (c.ids.count(derived) != 0)
            {
                // A derived id must answer as parameter info and nothing else, so that a skin
                // cannot take "x.info" for the parameter itself.
                EXPECT_EQ("parameter info", AnsweredLookups(model, derived));
            }
    }
}

TEST(CSkinModel, ATakenIdIsRefusedAndTheSecondObjectStillGoesWithTheModel)
{
    CDeaths deaths;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    CTracedParam* first = new CTracedParam(deaths, "first");
    EXPECT_TRUE(model.RegisterParam("gain", first, 1, 1));
    // Ownership passes even though the call returns false. The caller must not delete the object
    // afterwards; it lives until DestroyAll, as the empty death list below shows.
    EXPECT_FALSE(model.RegisterParam("gain", new CTracedParam(deaths, "second"), 1, 1));
    EXPECT_EQ(std::vector<std::string>{"E: 'gain' : this object identifier already exists, use another identifier."},
              Messages(log));
    EXPECT_EQ(first, GetParameterObject(model.GetObjects(), "gain", false));
    EXPECT_TRUE(deaths.empty());

    // A derived name taken fails the registration; what was published stays.
    EXPECT_TRUE(model.RegisterParam("level.info", new CCaptureParam, 1, 1));
    // Flags 3 publish "level" first and then try "level.info", which is taken. The result is
    // false, but the first step is not undone, so a caller cannot read false as "nothing was
    // registered".
    EXPECT_FALSE(model.RegisterParam("level", new CCaptureParam, 3, 1));
    EXPECT_NE(nullptr, GetParameterObject(model.GetObjects(), "level", false));

    // A curve whose ".x_info" is taken does not try ".y_info".
    EXPECT_TRUE(model.RegisterParam("c.x_info", new CCaptureParam, 1, 1));
    EXPECT_FALSE(model.RegisterCurve("c", static_cast<ICurveObject*>(new CCaptureCurve), 3, 1));
    // Publishing stops at the first name that is taken, so the second axis gets no id although it
    // was free.
    EXPECT_EQ(nullptr, model.GetObjects().Get("c.y_info"));

    model.DestroyAll();
    // Both die in the order in which they were handed over, whether or not their registration
    // succeeded.
    EXPECT_EQ((CDeaths{"first", "second"}), deaths);
}

TEST(CSkinModel, DestroyAllDestroysInHandOverOrderAfterTheDictionariesEmptied)
{
    CDeaths deaths;
    CSkinModel model(nullptr, nullptr, nullptr);
    // The ids are out of alphabetical order on purpose: only the order of handing over gives b, a,
    // c, while a walk through a sorted dictionary would give a, b, c.
    for (const char* id : {"b", "a", "c"})
    {
        ASSERT_TRUE(model.RegisterParam(id, new CTracedParam(deaths, id, &model), 1, 1));
        ASSERT_TRUE(model.MakePersistent(id, false));
        ASSERT_TRUE(model.MakeExposed(id));
    }
    CTracedString* text = new CTracedString(deaths, "t", &model);
    // The string is owned without having an id. The adapter wraps it so that the model can destroy
    // it like the others, and it dies last because it was handed over last.
    model.AddOwned(new CoreUtilities::TDestroyAdapter<CTracedString>(text));
    model.DestroyAll();
    EXPECT_EQ((CDeaths{"b", "a", "c", "t"}), deaths);
    // DestroyAll must clear the persistent and exposed dictionaries along with the objects, or
    // they would keep pointers to destroyed ones.
    EXPECT_TRUE(Ids(model.GetPersistentObjects()).empty());
    EXPECT_TRUE(Ids(model.GetExposedObjects()).empty());

    // The emptied model can be filled again.
    EXPECT_TRUE(model.RegisterParam("b", new CCaptureParam, 1, 1));
}

TEST(CSkinModel, PersistenceEventsFollowMakePersistentOnceAndStopAfterDisconnectAll)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParam* gain = new CCaptureParam;
    Describe(*gain, "Gain", -60.0f, 60.0f, 0.0f);
    CSkinCollection* items = NewCollection("items");
    ASSERT_TRUE(model.RegisterParam("gain", gain, 1, 1));
    ASSERT_TRUE(model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1));
    CNotificationCounter changed(model.GetPersistentChangedEvent());
    CNotificationCounter notified(model.GetPersistentNotifyEvent());

    // The second argument decides whether changes of the object also raise the notify event. The
    // changed event is raised either way, as the two checks for gain and items below show.
    EXPECT_TRUE(model.MakePersistent("gain", true));
    // A repeated call is refused and must not connect a second time; otherwise the single SetValue
    // below would be counted twice.
    EXPECT_FALSE(model.MakePersistent("gain", true));
    EXPECT_TRUE(model.MakePersistent("items", false));
    EXPECT_FALSE(model.MakePersistent("unknown", false));
    EXPECT_TRUE(model.MakeExposed("gain"));
    EXPECT_FALSE(model.MakeExposed("gain"));
    EXPECT_FALSE(model.MakeExposed("unknown"));

    gain->SetValue(3.0f);
    EXPECT_EQ(1, changed.Take());
    EXPECT_EQ(1, notified.Take());
    items->SetCount(2);
    EXPECT_EQ(1, changed.Take());
    EXPECT_EQ(0, notified.Take());

    // Switched on first, so that the disabled state checked below is the work of DisconnectAll and
    // not the initial one.
    model.SetEnabled(true);
    model.DisconnectAll();
    EXPECT_FALSE(model.IsEnabled());
    gain->SetValue(4.0f);
    items->SetCount(3);
    EXPECT_EQ(0, changed.Take());
    EXPECT_EQ(0, notified.Take());
    // Still registered.
    EXPECT_EQ(gain, GetParameterObject(model.GetObjects(), "gain", false));
}

TEST(CSkinModel, RemoveObjectForgetsTheIdEverywhereAndLeavesTheObject)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    // Lives on the stack and is registered with ownership 0. It is destroyed before the model, so
    // the model must have forgotten it by then.
    CCaptureParam gain;
    ASSERT_TRUE(model.RegisterParam("gain", &gain, 1, 0));
    ASSERT_TRUE(model.MakePersistent("gain", true));
    ASSERT_TRUE(model.MakeExposed("gain"));
    CNotificationCounter changed(model.GetPersistentChangedEvent());
    // Unknown and null ids are ignored, and the entry for "gain" survives both calls.
    model.RemoveObject("unknown");
    model.RemoveObject(nullptr);
    model.RemoveObject("gain");
    EXPECT_TRUE(Ids(model.GetObjects()).empty());
    EXPECT_TRUE(Ids(model.GetPersistentObjects()).empty());
    EXPECT_TRUE(Ids(model.GetExposedObjects()).empty());
    // The object itself still works after the removal, but its change no longer reaches the
    // model's event.
    gain.SetValue(1.0f);
    EXPECT_EQ(0, changed.Take());
}

TEST(CSkinModel, EnabledFlagNotifiesOnlyChangesAndStartsOff)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CNotificationCounter enabled(model.GetEnabledEventProvider());
    EXPECT_FALSE(model.IsEnabled());
    // The model is off already, so this is no change and raises no event. The same holds for the
    // second SetEnabled(true) below, which leaves one event for two calls.
    model.SetEnabled(false);
    EXPECT_EQ(0, enabled.Take());
    model.SetEnabled(true);
    model.SetEnabled(true);
    EXPECT_EQ(1, enabled.Take());
    EXPECT_TRUE(model.IsEnabled());
}

TEST(CSkinModel, NotFoundObjectsAndName)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    EXPECT_STREQ("", model.GetName());
    model.SetName("tessel");
    EXPECT_STREQ("tessel", model.GetName());
    // A null name is stored as an empty one, so GetName can be compared as text afterwards.
    model.SetName(nullptr);
    EXPECT_STREQ("", model.GetName());

    // For each kind the model has a fallback object that can be read like a real one. The
    // parameter has a value, minimum and maximum of 0, and "?" as its name and unit, while the
    // description says what was not found.
    const DataModel::Objects::IConstParamInfo& param = model.GetNotFoundParam().GetInfo();
    EXPECT_EQ(0.0f, model.GetNotFoundParam().GetValue());
    EXPECT_EQ(DataModel::Objects::eParamTypeFloat, param.GetType());
    EXPECT_STREQ("?", param.GetName());
    EXPECT_STREQ("?", param.GetUnit());
    EXPECT_STREQ("Parameter not found", param.GetDescription());
    EXPECT_EQ(0.0f, param.GetMin());
    EXPECT_EQ(0.0f, param.GetMax());

    EXPECT_STREQ("?", model.GetNotFoundString().GetValue());
    EXPECT_STREQ("String not found", model.GetNotFoundString().GetInfo().GetDescription());
    EXPECT_STREQ("Curve not found", model.GetNotFoundCurve().GetInfo().GetDescription());
    EXPECT_STREQ("?", model.GetNotFoundCurve().GetInfo().GetXInfo().GetUnit());
    EXPECT_STREQ("Surface not found", model.GetNotFoundSurface().GetInfo().GetDescription());
    EXPECT_STREQ("?", model.GetNotFoundSurface().GetInfo().GetZInfo().GetName());
    EXPECT_STREQ("Action not found", model.GetNotFoundAction().GetInfo().GetDescription());
    EXPECT_STREQ("?", model.GetNotFoundAction().GetInfo().GetName());
}

TEST(CSkinModel, AWrapperIsDisconnectedBeforeItsOwnerGoesEvenWhenItsRegistrationWasRefused)
{
    typedef DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                            DataModel::Objects::CParamInfo, bool, bool, Core::IEventProvider>
        CEnabledWrapper;
    CSkinModel model(nullptr, nullptr, nullptr);
    // Declared after the model, so both owners are destroyed before it, and with it before the
    // wrappers that the model owns. A wrapper still connected at that point would reach back into
    // an owner that is gone.
    std::unique_ptr<Core::CEnable> registered(new Core::CEnable);
    std::unique_ptr<Core::CEnable> refused(new Core::CEnable);
    // The wrapper presents the enabled flag of its owner as a parameter: it reads and writes
    // through the two member functions and listens to the owner's event provider.
    const auto wrap = [](Core::CEnable& owner) {
        return new CEnabledWrapper(&owner, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                   nullptr, &owner.GetEnabledEventProvider(), nullptr, nullptr);
    };
    CEnabledWrapper* first = wrap(*registered);
    ASSERT_TRUE(model.RegisterParam("x.enabled", first, 1, 1));
    // The id is taken, so this returns false, but the wrapper now belongs to the model and lives
    // on without an id.
    EXPECT_FALSE(model.RegisterParam("x.enabled", wrap(*refused), 1, 1));
    // The refused wrapper no longer listens to its owner, which may go before the model.
    refused.reset();

    CNotificationCounter changes(first->GetValueChangedEvent());
    // The first wrapper must still pass on changes of its owner, which shows that refusing the
    // second one disconnected only that one.
    registered->SetEnabled(false);
    EXPECT_EQ(1, changes.Take());
    model.DisconnectAll();
    registered->SetEnabled(true);
    EXPECT_EQ(0, changes.Take());
    // After DisconnectAll the owner may go while its wrapper is still registered; the model
    // destroys the wrapper later, at the end of the test.
    registered.reset();
}

} // namespace SkinModelTests
