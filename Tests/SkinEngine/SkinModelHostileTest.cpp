// Saved model states travel in projects and presets, and the ids of a model come from skin and
// model files: all of it is outside input. Each case below is written to do harm; under the
// sanitizers every one must end with the model consistent (counts within bounds, values within
// range), without crashing and in bounded time.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/Proxies.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "SkinEngine/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SkinModelHostileTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using Serialization::CXmlDataObject;

namespace {

// A count of zero or less gives an empty string. The cases use it for deep nesting and for long
// patterns, as in Repeated("<a>", 300).
std::string Repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The i-th of 2^16 ids of 32 characters that all have the same value under the text hash
// h = 5h + b: "aF" and "bA" add the same to it.
std::string CollidingId(int i)
{
    // Bit 0 comes first, so CollidingId(7) is "bAbAbA" followed by thirteen "aF". Either pair
    // brings the same 555 to the hash: 5 * 97 + 70 for "aF" and 5 * 98 + 65 for "bA". Ids stay
    // distinct only while i is below 65536.
    std::string id;
    for (int bit = 0; bit < 16; ++bit)
        id += (i >> bit) & 1 ? "bA" : "aF";
    return id;
}

// The count is written as given and not checked against the items, so a case can announce 1000000
// items and supply one.
std::string Container(const char* key, const char* item, const std::string& items, int count)
{
    return std::string("<") + key + "><" + item + "Count>" + std::to_string(count) + "</" + item + "Count>" + items +
           "</" + key + ">";
}

// All five containers are written because DeSerialize refuses a state that lacks one, and a case
// would then fail for the wrong reason. The version is text so that "nan" can be passed. The three
// counts default to 1, matching the single item that each helper below builds.
std::string State(const std::string& version, const std::string& params, const std::string& curves,
                  const std::string& counts, int paramCount = 1, int curveCount = 1, int countCount = 1)
{
    return "<Preset><state><version>" + version + "</version>" + Container("paramStates", "param", params, paramCount) +
           Container("curveStates", "curve", curves, curveCount) + Container("surfaceStates", "surface", "", 0) +
           Container("stringStates", "string", "", 0) +
           Container("collectionCountStates", "collection", counts, countCount) + "</state></Preset>";
}

std::string ParamItem(const std::string& name, const std::string& value)
{
    return "<param0><name>" + name + "</name><value>" + value + "</value></param0>";
}

// The name is the collection id followed by ".count"; the model cuts that suffix off to find the
// collection.
std::string CountItem(const std::string& value)
{
    return "<collection0><name>items.count</name><value>" + value + "</value></collection0>";
}

// The content is inserted unescaped, which lets a case put further function elements inside it.
std::string CurveItem(const std::string& type, const std::string& content)
{
    return "<curve0><name>curve</name><value><isNull>0</isNull><type>" + type + "</type><content>" + content +
           "</content></value></curve0>";
}

// Well-formed parts let a case spoil one thing at a time. They give gain 3 and count 3, unlike the
// fixture's own 12 and 2.
const std::string kGoodParam = ParamItem("gain", "3");
const std::string kGoodCurve = CurveItem(Math::CConstantFunction::ClassID(), "<value>0.5</value>");
const std::string kGoodCount = CountItem("3");

// A model with a persistent parameter (range -60..60, default -6), a curve and a collection of
// range 0..2147483647.
class CHostileFixture
{
public:
    CHostileFixture() : model(nullptr, nullptr, nullptr)
    {
        gain = new CCaptureParam;
        Describe(*gain, "Gain", -60.0f, 60.0f, -6.0f);
        curve = new CCaptureCurve;
        items = NewCollection("items");
        EXPECT_TRUE(model.RegisterParam("gain", gain, 1, 1));
        EXPECT_TRUE(model.RegisterCurve("curve", static_cast<ICurveObject*>(curve), 1, 1));
        EXPECT_TRUE(model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1));
        for (const char* id : {"gain", "curve", "items"})
            EXPECT_TRUE(model.MakePersistent(id, true));
        // Set last and unlike the default: after a case, 12 and 2 mean that nothing was touched,
        // while a gain of -6 means that it was reset for want of an entry.
        gain->SetValue(12.0f);
        items->SetCount(2);
    }

    CSkinModel model;
    CCaptureParam* gain;
    CCaptureCurve* curve;
    CSkinCollection* items;
};

} // namespace

TEST(SkinModelHostile, StatesLeaveTheModelConsistent)
{
    struct CCase
    {
        const char* name;
        std::string text;
        // False covers both a text that does not parse and a state that DeSerialize refuses; gain
        // and count must then still be 12 and 2.
        bool applied;
        float gain;
        int count;
    };
    const int ceiling = SkinLimits::kMaxCollectionItems;
    // Bad numbers are repaired and the state still counts as applied: -5 items become 0, and
    // 2147483647 become the ceiling. An unusable function or container count refuses the whole
    // state, so even the good gain is not taken. With version "nan" or "-1" the parameters are
    // taken but the counts are not, which leaves 2 items. The overlong id names no object, so gain
    // has no entry and falls back to -6.
    const CCase cases[] = {
        {"plain", State("2", kGoodParam, kGoodCurve, kGoodCount), true, 3.0f, 3},
        {"count -5", State("2", kGoodParam, kGoodCurve, CountItem("-5")), true, 3.0f, 0},
        // Beyond the int range the document reads the text as 0.
        {"count 2^31", State("2", kGoodParam, kGoodCurve, CountItem("2147483648")), true, 3.0f, 0},
        {"count 2^31 - 1", State("2", kGoodParam, kGoodCurve, CountItem("2147483647")), true, 3.0f, ceiling},
        {"count nan", State("2", kGoodParam, kGoodCurve, CountItem("nan")), true, 3.0f, 0},
        {"count -2^31", State("2", kGoodParam, kGoodCurve, CountItem("-2147483648")), true, 3.0f, 0},
        {"value nan", State("2", ParamItem("gain", "nan"), kGoodCurve, kGoodCount), true, 0.0f, 3},
        {"value 1e39", State("2", ParamItem("gain", "1e39"), kGoodCurve, kGoodCount), true, 0.0f, 3},
        {"unknown function class", State("2", kGoodParam, CurveItem("{00000000-0000-0000-0000-000000000000}", ""), kGoodCount),
         false, 12.0f, 2},
        {"function class of another interface",
         State("2", kGoodParam, CurveItem(Math::CConstantBinaryFunction::ClassID(), ""), kGoodCount), false, 12.0f, 2},
        {"null function", State("2", kGoodParam, "<curve0><name>curve</name><value><isNull>1</isNull></value></curve0>",
                                kGoodCount),
         false, 12.0f, 2},
        {"item count 2^20 + 1", State("2", kGoodParam, kGoodCurve, kGoodCount, 1 << 21), false, 12.0f, 2},
        {"item count -1", State("2", kGoodParam, kGoodCurve, kGoodCount, -1), false, 12.0f, 2},
        {"huge count, few items", State("2", kGoodParam, kGoodCurve, kGoodCount, 1, 1, 1000000), false, 12.0f, 2},
        {"version nan", State("nan", kGoodParam, kGoodCurve, kGoodCount), true, 3.0f, 2},
        {"version -1", State("-1", kGoodParam, kGoodCurve, kGoodCount), true, 3.0f, 2},
        {"nested 300 deep", "<Preset><state>" + Repeated("<a>", 300) + Repeated("</a>", 300) + "</state></Preset>",
         false, 12.0f, 2},
        {"nested functions",
         State("2", kGoodParam,
               CurveItem(Math::CFunctionProxy::ClassID(),
                         Repeated(std::string("<value><isNull>0</isNull><type>") + Math::CFunctionProxy::ClassID() +
                                      "</type><content>",
                                  60) +
                             Repeated("</content></value>", 60)),
               kGoodCount),
         false, 12.0f, 2},
        {"id 100,000 characters", State("2", ParamItem(std::string(100000, 'g'), "3"), kGoodCurve, kGoodCount), true,
         -6.0f, 3},
        {"not a state", "<Preset><state>garbage</state></Preset>", false, 12.0f, 2},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXmlDataObject document("Preset", Serialization::kXmlElements);
        const bool parsed = document.Parse(c.text.c_str(), static_cast<int>(c.text.size()));
        CHostileFixture fixture;
        CoreUtilities::CMemMessageLog log;
        fixture.model.GetPersistentObjects().SetMessageLog(&log);
        // A text that the parser refuses does not reach the model, and the checks below then run
        // on the untouched fixture.
        const bool applied = parsed && fixture.model.DeSerialize(document);
        EXPECT_EQ(c.applied, applied);
        EXPECT_EQ(c.gain, fixture.gain->GetValue());
        EXPECT_TRUE(std::isfinite(fixture.curve->GetValue().Evaluate(0.25f)));
        EXPECT_EQ(c.count, fixture.items->GetCount());
        // The item factory reports a count of its own, which must agree with the collection after
        // a limited or refused count as well.
        EXPECT_EQ(c.count, fixture.items->GetItemFactory()->GetCount());
        // A new model starts disabled and a successful DeSerialize enables it, so the flag must
        // equal the result.
        EXPECT_EQ(applied, fixture.model.IsEnabled());
    }
}

// With one hash value for all ids, a plain hash chain would compare each new id with those before
// it, about 1.25 billion comparisons for 50000 insertions. The exposure list, the attributes, the
// object dictionary and the persistent objects are all filled with such ids.
TEST(SkinModelHostile, FiftyThousandCollidingIds)
{
    const int count = 50000;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    Containers::CNamedAttributes attributes;
    for (int i = 0; i < count; ++i)
    {
        const std::string id = CollidingId(i);
        model.GetExposure()->AddReference(id.c_str());
        attributes.SetValue(id.c_str(), "1");
    }
    for (int i = 0; i < count; ++i)
    {
        const std::string id = CollidingId(i);
        const int flags = model.GetExposure()->GetParamFlags(id.c_str());
        ASSERT_EQ(eExposeObject, flags);
        ASSERT_TRUE(model.RegisterParam(id.c_str(), new CCaptureParam, flags, 1));
        ASSERT_TRUE(model.MakePersistent(id.c_str(), false));
    }
    // Id 7 is taken since the loop above, so this registration is refused and logged. A log of
    // exactly one message also proves that the 50000 registrations before it reported nothing.
    EXPECT_FALSE(model.RegisterParam(CollidingId(7).c_str(), new CCaptureParam, 1, 1));
    EXPECT_EQ(1, log.GetCount());
    for (int i = 0; i < count; i += 997)
    {
        EXPECT_NE(nullptr, GetParameterObject(model.GetObjects(), CollidingId(i).c_str(), false));
        EXPECT_STREQ("1", attributes.GetValue(CollidingId(i).c_str()));
    }
    // Saving and restoring must also cope with 50000 entries whose ids collide.
    CSkinModel::CState state;
    model.GetState(state);
    model.SetState(state);
    model.DestroyAll();
}

TEST(SkinModelHostile, TenThousandPatternsAreBoundedAndPublishEverything)
{
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    for (int i = 0; i < 10000; ++i)
        model.GetExposure()->AddReference(("*" + CollidingId(i) + "*" + std::to_string(i) + "*").c_str());
    for (int i = 0; i < 2000; ++i)
    {
        const std::string id = "p" + std::to_string(i);
        // No pattern can match "p0", since each demands the 32 characters of a colliding id. The
        // answer is eExposeAll because the 10000 patterns exceed the bound, and beyond it
        // everything is published.
        ASSERT_EQ(eExposeAll, model.GetExposure()->GetParamFlags(id.c_str()));
        ASSERT_TRUE(model.RegisterParam(id.c_str(), new CCaptureParam, eExposeAll, 1));
    }
    EXPECT_EQ(1, log.GetCount());
    // Each parameter gives five ids: its own and those with .info, .default, .min and .max.
    EXPECT_EQ(2000 * 5, static_cast<int>(Ids(model.GetObjects()).size()));
}

TEST(SkinModelHostile, PatternsAtTheBoundAreEachMatchedInBoundedTime)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    // Exactly at the bound the patterns still count one by one, so an id that matches none gets 0
    // and not eExposeAll. Each pattern has 102 stars, a shape on which a backtracking matcher can
    // try very many splits.
    for (int i = 0; i < SkinLimits::kMaxExposurePatterns; ++i)
        model.GetExposure()->AddReference(("*" + std::to_string(i) + "*" + Repeated("*x", 100)).c_str());
    // Each query walks every pattern; none matches.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(0, model.GetExposure()->GetParamFlags(Repeated("y", 200).c_str()));
}

} // namespace SkinModelHostileTests
