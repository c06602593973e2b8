/*
 * Checks how CSkinModel saves and restores the values of its persistent objects. CStateFixture
 * builds a model with one object of each kind, and the tests move its values either through a
 * CState with GetState and SetState or through a document with Serialize and DeSerialize.
 * DeSerialize demands a complete state and enables the model, while SetState applies whatever the
 * CState holds, even one read only in part. Objects must be registered and made persistent before
 * a state can reach them. Problems met while restoring go to the log set on the persistent
 * objects, which several tests compare message by message.
 */
#include "Zelvo/SkinEngine/SkinModel.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace SkinModelStateTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using Serialization::CXmlDataObject;

namespace {

// GetText hands over an array that the caller must release with delete[]. The text is copied
// first, and a null result becomes an empty string.
std::string TextOf(const CXmlDataObject& document)
{
    char* text = nullptr;
    EXPECT_TRUE(document.GetText(text));
    std::string result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// The value of a curve at 0, to tell constant curves apart.
float CurveValue(const ICurveObject& curve)
{
    return curve.GetValue().Evaluate(0.0f);
}

// A model with one persistent object of each kind that a state holds, all given values unlike
// their defaults; owns its objects.
class CStateFixture
{
public:
    // Stands for a writable surface proxy: a surface whose Update does nothing.
    class CSurfaceProxy : public CCaptureSurface, public virtual ModelTypes::ISurfaceProxy
    {
    public:
        void Update() override {}
    };

    CStateFixture() : model(nullptr, nullptr, nullptr)
    {
        gain = new CCaptureParam;
        Describe(*gain, "Gain", -60.0f, 60.0f, -6.0f);
        curve = new CCaptureCurve;
        // The defaults are set through the info objects because a restore falls back to them when
        // the state has no entry: 0.25 here, "untitled" for the name, -6 for the gain and 1 for
        // the proxied parameter.
        curve->GetCurveInfo().GetYInfo().SetDefault(0.25f);
        name = new CCaptureString;
        name->GetStringInfo().SetDefault("untitled");
        // The only object without a setter. It can be saved, but a restore cannot write it.
        label = new DataModel::Objects::CConstCaptureString("fixed");
        items = NewCollection("items");
        proxy = new CPendingParamProxy;
        Describe(*proxy, "Proxied", 0.0f, 10.0f, 1.0f);

        EXPECT_TRUE(model.RegisterParam("gain", gain, 1, 1));
        // The casts choose the overload and with it the access that the model offers. Registered
        // as IStringObject, the name can be restored; registered as IConstStringObject, the label
        // can only be read.
        EXPECT_TRUE(model.RegisterCurve("curve", static_cast<ICurveObject*>(curve), 1, 1));
        // A writable surface reaches a model through a proxy; this one stands for it.
        EXPECT_TRUE(model.RegisterSurface("surface", static_cast<ModelTypes::ISurfaceProxy*>(&surfaceProxy), 1, 0));
        EXPECT_TRUE(model.RegisterString("name", static_cast<IStringObject*>(name), 1, 1));
        EXPECT_TRUE(model.RegisterString("label", static_cast<IConstStringObject*>(label), 1, 1));
        EXPECT_TRUE(model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1));
        EXPECT_TRUE(model.RegisterParam("proxied", static_cast<ModelTypes::IParamProxy*>(proxy), 1, 1));
        for (const char* id : {"gain", "curve", "surface", "name", "label", "items", "proxied"})
            EXPECT_TRUE(model.MakePersistent(id, false));
        // Runs after the setup so that every writable object differs from its default. A test can
        // then tell a value that was reset from one that was left alone.
        Scramble();
    }

    void Scramble()
    {
        gain->SetValue(3.0f);
        curve->SetValue(Math::CConstantFunction(0.75f));
        surfaceProxy.SetValue(Math::CConstantBinaryFunction(0.5f));
        name->SetValue("mine");
        items->SetCount(5);
        proxy->SetValue(4.0f);
    }

    // Borrowed by the model: it outlives the model.
    CSurfaceProxy surfaceProxy;
    // Declared after surfaceProxy, so it is destroyed before it. Swapping the two would leave the
    // model with a pointer to a dead surface during its own destruction.
    CSkinModel model;
    // This and the pointers below are for looking only: the objects were registered with ownership
    // 1 and are deleted by the model.
    CCaptureParam* gain;
    CCaptureCurve* curve;
    CCaptureString* name;
    DataModel::Objects::CConstCaptureString* label;
    CSkinCollection* items;
    CPendingParamProxy* proxy;
};

} // namespace

// Pins the stored text character by character, since saved projects and presets depend on it.
// Containers without objects are still written with a count of 0, because a reader refuses a state
// in which one is absent.
TEST(CSkinModelState, OnePersistentParameterWritesExactlyTheStoredForm)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParam* gain = new CCaptureParam;
    Describe(*gain, "Gain", -60.0f, 60.0f, 0.0f);
    ASSERT_TRUE(model.RegisterParam("gain", gain, 1, 1));
    ASSERT_TRUE(model.MakePersistent("gain", false));
    gain->SetValue(3.0f);

    CXmlDataObject document("Preset", Serialization::kXmlElements);
    ASSERT_TRUE(model.Serialize(document));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><state><version>2</version>"
              "<paramStates><paramCount>1</paramCount><param0><name>gain</name><value>3</value></param0>"
              "</paramStates><curveStates><curveCount>0</curveCount></curveStates>"
              "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
              "<stringStates><stringCount>0</stringCount></stringStates>"
              "<collectionCountStates><collectionCount>0</collectionCount></collectionCountStates>"
              "</state></Preset>",
              TextOf(document));
}

TEST(CSkinModelState, RoundTripRestoresEveryKindAndEnablesTheModel)
{
    CStateFixture saved;
    CXmlDataObject document("Preset", Serialization::kXmlElements);
    ASSERT_TRUE(saved.model.Serialize(document));

    CStateFixture restored;
    // Moved away from the saved values, so that the equal values below can only come from the
    // document.
    restored.gain->SetValue(-1.0f);
    restored.curve->SetValue(Math::CConstantFunction(0.0f));
    restored.name->SetValue("other");
    restored.items->SetCount(2);
    // Checked before the restore, so that the enabled flag found afterwards is known to be the
    // work of DeSerialize.
    ASSERT_FALSE(restored.model.IsEnabled());
    CXmlDataObject reread("Preset", Serialization::kXmlElements);
    const std::string text = TextOf(document);
    ASSERT_TRUE(reread.Parse(text.c_str(), static_cast<int>(text.size())));
    ASSERT_TRUE(restored.model.DeSerialize(reread));

    EXPECT_TRUE(restored.model.IsEnabled());
    EXPECT_EQ(3.0f, restored.gain->GetValue());
    EXPECT_EQ(0.75f, CurveValue(*restored.curve));
    EXPECT_EQ(0.5f, restored.surfaceProxy.GetValue().Evaluate(0.0f, 0.0f));
    EXPECT_STREQ("mine", restored.name->GetValue());
    EXPECT_EQ(5, restored.items->GetCount());
    EXPECT_EQ(4.0f, restored.proxy->GetValue());
    // The document holds an entry for the label too, yet the read-only string keeps its value and
    // does not make the restore fail.
    EXPECT_STREQ("fixed", restored.label->GetValue());
}

TEST(CSkinModelState, AnEmptyStateResetsWhatItCanAndLeavesSurfacesAndCounts)
{
    CStateFixture fixture;
    CoreUtilities::CMemMessageLog log;
    fixture.model.GetPersistentObjects().SetMessageLog(&log);
    // A default-constructed state has no entries, so each object is treated as one that the state
    // does not mention. Parameters, curves and writable strings return to their defaults; the
    // surface stays at 0.5 and the collection at 5 items.
    CSkinModel::CState empty;
    fixture.model.SetState(empty);
    EXPECT_EQ(-6.0f, fixture.gain->GetValue());
    EXPECT_EQ(0.25f, CurveValue(*fixture.curve));
    EXPECT_STREQ("untitled", fixture.name->GetValue());
    EXPECT_EQ(1.0f, fixture.proxy->GetValue());
    EXPECT_EQ(0.5f, fixture.surfaceProxy.GetValue().Evaluate(0.0f, 0.0f));
    EXPECT_EQ(5, fixture.items->GetCount());
    EXPECT_STREQ("fixed", fixture.label->GetValue());
    // An object without an entry is no error, not even the read-only label, which is reported only
    // when the state holds a value for it.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST(CSkinModelState, CountsComeOnlyFromVersion2AndByTheIdBeforeTheirSuffix)
{
    struct CCase
    {
        int version;
        const char* itemName;
        int count;
        int expected;
        std::vector<std::string> messages;
    };
    // The suffix is cut off by its length of six characters and not compared. "items.total"
    // therefore still finds "items", "items.counts" leaves "items." and "count" leaves an empty
    // id; the last two are reported as unknown. The id "gain" exists but is no collection, which
    // gives a different message. An expected 5 is the fixture's own count, left alone, as in
    // version 1, where counts are ignored without a message.
    const CCase cases[] = {
        {2, "items.count", 3, 3, {}},
        {1, "items.count", 3, 5, {}},
        {2, "items.count", -5, 0, {}},
        {2, "items.count", 2000000000, SkinLimits::kMaxCollectionItems, {}},
        {2, "items.counts", 3, 5, {"E: items.: Unknown identifier (object does not exist)."}},
        {2, "items.total", 3, 3, {}},
        {2, "count", 3, 5, {"E: : Unknown identifier (object does not exist)."}},
        {2, "gain.count", 3, 5, {"E: gain: Unknown collection identifier (wrong object type)."}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.itemName) + " = " + std::to_string(c.count) + " in version " +
                     std::to_string(c.version));
        const std::string text = "<Preset><state><version>" + std::to_string(c.version) +
                                 "</version><collectionCountStates><collectionCount>1</collectionCount><collection0>"
                                 "<name>" + c.itemName + "</name><value>" + std::to_string(c.count) +
                                 "</value></collection0></collectionCountStates></state></Preset>";
        CXmlDataObject document("Preset", Serialization::kXmlElements);
        ASSERT_TRUE(document.Parse(text.c_str(), static_cast<int>(text.size())));
        CStateFixture fixture;
        CoreUtilities::CMemMessageLog log;
        fixture.model.GetPersistentObjects().SetMessageLog(&log);
        EXPECT_FALSE(fixture.model.DeSerialize(document)); // the other containers are missing
        CSkinModel::CState state;
        CXmlDataObject* root = &document;
        // ReadObject also reports failure for the incomplete state, but it has filled in what it
        // could read. Handing that to SetState tests the counts without writing out the other four
        // containers.
        ASSERT_FALSE(root->ReadObject("state", state));
        fixture.model.SetState(state);
        EXPECT_EQ(c.expected, fixture.items->GetCount());
        // The whole list is compared, so the refused DeSerialize above must not have added
        // messages of its own.
        EXPECT_EQ(c.messages, Messages(log));
    }
}

TEST(CSkinModelState, ARestoredReadOnlyStringIsReportedAndKept)
{
    CStateFixture saved;
    CSkinModel::CState state;
    saved.model.GetState(state);
    CStateFixture restored;
    CoreUtilities::CMemMessageLog log;
    restored.model.GetPersistentObjects().SetMessageLog(&log);
    // GetState recorded "fixed" for the label, so there is an entry to restore, but the lookup for
    // a writable string does not find one. The mismatch is logged once and the rest of the state
    // goes on.
    restored.model.SetState(state);
    EXPECT_STREQ("fixed", restored.label->GetValue());
    EXPECT_EQ(std::vector<std::string>{"E: label: Unknown string identifier (wrong object type)."}, Messages(log));
}

TEST(CSkinModelState, APendingProxyValueIsAppliedBeforeTheStoredOne)
{
    CStateFixture fixture;
    CSkinModel::CState state;
    // Taken before Leave below, so the state holds 4 and not the pending 7.
    fixture.model.GetState(state); // proxied = 4
    std::vector<float> seen;
    struct CWatcher
    {
        std::vector<float>* seen;
        CPendingParamProxy* proxy;
        void OnChanged() { seen->push_back(proxy->GetValue()); }
    } watcher{&seen, fixture.proxy};
    Core::TCommand<CWatcher> listener(&watcher, &CWatcher::OnChanged);
    fixture.proxy->GetValueChangedEvent().AddListener(&listener);
    fixture.proxy->Leave(7.0f);
    fixture.model.SetState(state);
    // The listener and the watcher are destroyed before the fixture, so the event must let go of
    // them first.
    fixture.proxy->GetValueChangedEvent().RemoveListener(&listener);
    // The order matters: the pending 7 is taken up first and the stored 4 then replaces it. The
    // other way round, the stale 7 would overwrite the restored value.
    EXPECT_EQ((std::vector<float>{7.0f, 4.0f}), seen);
}

TEST(CSkinModelState, AValueThatIsNoNumberGivesTheDefault)
{
    // What a binary state holds, where a NaN survives: writes its entries through a function.
    struct CWritten : Serialization::ISerialize
    {
        std::function<bool(Serialization::IWriteDataStream&)> write;
        bool Serialize(Serialization::IWriteDataStream& stream) const override { return write(stream); }
    };
    // The three values that are not finite give the default -6. The finite 100 is only out of
    // range and is limited to the maximum of 60.
    for (const float stored : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 100.0f})
    {
        SCOPED_TRACE(stored);
        CWritten params;
        params.write = [stored](Serialization::IWriteDataStream& stream) {
            return stream.WriteInt("paramCount", 1) &&
                   stream.WriteObject("param0", Serialization::TSerializableNamedValue<float>("gain", stored));
        };
        CWritten state;
        // Captures params by reference, which holds because the function runs inside WriteObject
        // below, while params is still alive.
        state.write = [&params](Serialization::IWriteDataStream& stream) {
            bool result = stream.WriteInt("version", 2) && stream.WriteObject("paramStates", params);
            for (const char* item : {"curve", "surface", "string", "collection"})
            {
                CWritten empty;
                empty.write = [item](Serialization::IWriteDataStream& child) {
                    return child.WriteInt((std::string(item) + "Count").c_str(), 0);
                };
                // The collection container breaks the naming pattern: "curve" gives "curveStates",
                // but "collection" gives "collectionCountStates".
                const std::string container =
                    std::string(item) == "collection" ? "collectionCountStates" : std::string(item) + "States";
                // The write stands before the && so that it takes place even after an earlier
                // failure; the result still remembers that failure.
                result = stream.WriteObject(container.c_str(), empty) && result;
            }
            return result;
        };
        Serialization::CMemDataObject document;
        ASSERT_TRUE(document.WriteObject("state", state));

        CStateFixture fixture;
        ASSERT_TRUE(fixture.model.DeSerialize(document));
        EXPECT_EQ(std::isfinite(stored) ? 60.0f : -6.0f, fixture.gain->GetValue());
    }
}

TEST(CSkinModelState, ATextThatIsNotUtf8IsNotRestoredSoTheStateCanStillBeSaved)
{
    // The byte 0xb1 is a UTF-8 continuation byte and cannot begin a character, so the value is not
    // valid UTF-8. Everything else in the state is complete, which leaves the string as the only
    // thing that could make the restore fail.
    const std::string text = "<Preset><state><version>2</version><paramStates><paramCount>0</paramCount></paramStates>"
                             "<curveStates><curveCount>0</curveCount></curveStates><surfaceStates><surfaceCount>0"
                             "</surfaceCount></surfaceStates><stringStates><stringCount>1</stringCount><string0><name>"
                             "name</name><value>\xb1\xb1mine</value></string0></stringStates><collectionCountStates>"
                             "<collectionCount>0</collectionCount></collectionCountStates></state></Preset>";
    CXmlDataObject document("Preset", Serialization::kXmlElements);
    ASSERT_TRUE(document.Parse(text.c_str(), static_cast<int>(text.size())));
    CStateFixture fixture;
    ASSERT_TRUE(fixture.model.DeSerialize(document));
    // Scramble had already set "mine"; neither of the two stray bytes may show up in front of it.
    EXPECT_STREQ("mine", fixture.name->GetValue());
    CXmlDataObject saved("Preset", Serialization::kXmlElements);
    // Taking over the bad bytes would put text into the model that an XML document cannot store,
    // and the next save would fail.
    EXPECT_TRUE(fixture.model.Serialize(saved));
}

} // namespace SkinModelStateTests
