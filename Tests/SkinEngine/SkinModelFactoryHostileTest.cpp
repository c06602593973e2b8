// Model files as an attacker would write them: each loads in bounded time, without a sanitizer
// report, gives the errors it must and makes the objects it must (and no others), keeps its values
// bounded when driven, and is torn down cleanly with its collections grown and shrunk.

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include "Zelvo/DataModel/Objects/CaptureParamAnimation.h"
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace SkinModelFactoryHostileTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

std::string IdList(const char* prefix, int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i > 0 ? ";" : "") + std::string(prefix) + std::to_string(i);
    return list;
}

// How many of the messages match the pattern (a regular expression over the whole message).
struct CExpectedMessage
{
    std::string pattern;
    // -1: at least one.
    int count;
};

// A model text loaded in both passes, as the plug-in model loads its file, on a timer the test
// ticks.
class CHostileLoad
{
public:
    CHostileLoad() : model(&timer, nullptr, &log) {}

    bool Load(const std::string& text)
    {
        return LoadModelFromText(model, "/nonexistent/model.model", text.c_str(), text.size(), log);
    }

    // Every message but information matches one of the patterns, each as often as it says.
    void ExpectMessages(const std::vector<CExpectedMessage>& expected)
    {
        std::vector<int> counts(expected.size(), 0);
        std::vector<std::regex> patterns;
        for (const CExpectedMessage& message : expected)
            patterns.emplace_back(message.pattern, std::regex::optimize);
        // The messages of the parse name the file and the line first ("W: model.model, line 1:
        // ..."); the patterns are of what follows.
        const std::regex location("^([EW]: )model\\.model, line \\d+: ");
        for (const std::string& named : SkinTest::Messages(log))
        {
            if (named[0] == 'I')
                continue;
            const std::string message = std::regex_replace(named, location, "$1", std::regex_constants::format_first_only);
            bool matched = false;
            for (size_t i = 0; i < expected.size() && !matched; ++i)
                if (std::regex_match(message, patterns[i]))
                {
                    ++counts[i];
                    matched = true;
                }
            EXPECT_TRUE(matched) << "unexpected: " << message.substr(0, 200);
        }
        for (size_t i = 0; i < expected.size(); ++i)
        {
            if (expected[i].count < 0)
                EXPECT_GT(counts[i], 0) << expected[i].pattern;
            else
                EXPECT_EQ(expected[i].count, counts[i]) << expected[i].pattern;
        }
    }

    // Sets the count of every collection of the model's own (the collections of items go with
    // their items) to each of a few counts in turn, ticking the timer after each.
    void Shake(std::initializer_list<int> counts = {0, 5000, -7, 2})
    {
        timer.Tick();
        for (int count : counts)
        {
            std::vector<std::string> collections;
            for (const std::string& id : SkinTest::Ids(model.GetObjects()))
                if (id.find('[') == std::string::npos
                    && GetCollectionObject(model.GetObjects(), id.c_str(), false) != nullptr)
                    collections.push_back(id);
            for (const std::string& id : collections)
                if (DataModel::ICollection* collection = GetCollectionObject(model.GetObjects(), id.c_str(), false))
                    collection->SetCount(count);
            timer.Tick();
        }
    }

    IParamObject* Param(const char* id) { return GetParameterObject(model.GetObjects(), id, false); }
    const IConstParamObject* ConstParam(const char* id) { return GetConstParameterObject(model.GetObjects(), id, false); }
    int CountOf(const char* id)
    {
        const DataModel::IConstCollection* collection = GetConstCollectionObject(model.GetObjects(), id, false);
        return collection != nullptr ? collection->GetCount() : -1;
    }

    ZelvoTest::CFakeTimerProvider timer;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

const char* const kBoundReached = "E: Cannot create more model objects: a model and the items of its collections "
                                  "create at most 8192 objects; the rest are left out\\.";
const char* const kParsingFailed = "E: Fatal error: model parsing failed";

} // namespace

TEST(SkinModelFactoryHostileTest, HostileModelsGiveTheirErrorsAndObjectsAndGoCleanly)
{
    using DataModel::Objects::CCaptureParamAnimation;
    using DataModel::Objects::CCurveFromParamOverTime;
    const struct
    {
        const char* name;
        std::string body;
        bool loads;
        std::vector<CExpectedMessage> messages;
        // Exactly the ids of the model once loaded, derived objects (".info" ...) aside.
        std::vector<std::string> ids;
        // Drives what was made; values must stay bounded.
        std::function<void(CHostileLoad&)> drive;
    } cases[] = {
        {"link cycle",
         "<PARAM id=\"a\" max=\"9\"/><PARAM id=\"b\" max=\"9\"/><PARAM_LINK from=\"a\" to=\"b\"/>"
         "<PARAM_LINK from=\"b\" to=\"a\" response_curve=\"exp\"/><PARAM_CONNECTION id1=\"a\" id2=\"b\" mode=\"diff\"/>",
         true,
         {},
         {"a", "b"},
         [](CHostileLoad& load) {
             // Each propagation started from inside another is dropped: the echo ends in range.
             for (const char* id : {"a", "b"})
             {
                 load.Param(id)->SetValue(3.0f);
                 for (const char* other : {"a", "b"})
                 {
                     const float value = load.Param(other)->GetValue();
                     EXPECT_TRUE(value >= 0.0f && value <= 9.0f) << other << " " << value;
                 }
             }
         }},
        {"formula cycle",
         "<FORMULA_PARAM id=\"a\" formula=\"b+1\" persistent=\"true\"/>"
         "<FORMULA_PARAM id=\"b\" formula=\"a+1\" persistent=\"true\"/>"
         "<FORMULA_PARAM id=\"c\" formula=\"c*2\" persistent=\"true\"/>"
         "<FORMULA_CURVE id=\"k\" formula=\"k(x)+1\" persistent=\"true\"/>",
         true,
         {},
         {"a", "b", "c", "k"},
         [](CHostileLoad& load) {
             // A formula that reaches itself is not evaluated again from inside its evaluation.
             for (const char* id : {"a", "b", "c"})
                 EXPECT_TRUE(std::isfinite(load.ConstParam(id)->GetValue())) << id;
             EXPECT_TRUE(std::isfinite(GetConstCurveObject(load.model.GetObjects(), "k", false)->GetValue().Evaluate(1.0f)));
         }},
        {"multi link onto itself",
         "<PARAM id=\"a\" type=\"boolean\"/><PARAM id=\"b\" type=\"boolean\"/>"
         "<PARAM_MULTI_LINK from=\"a;b;a\" to=\"a;b;b\" mux_function=\"-max\" trigger_min=\"1\"/>"
         "<STRING id=\"s\"/><STRING_MULTI_LINK from=\"s;s\" to=\"s\" separator=\"xx\"/>",
         true,
         {},
         {"a", "b", "s"},
         [](CHostileLoad& load) {
             load.Param("a")->SetValue(1.0f);
             for (const char* id : {"a", "b"})
             {
                 const float value = load.Param(id)->GetValue();
                 EXPECT_TRUE(value == 0.0f || value == 1.0f) << id;
             }
             IStringObject* text = GetStringObject(load.model.GetObjects(), "s", false);
             text->SetValue("x");
             EXPECT_LT(std::strlen(text->GetValue()), 64u) << "the joined text feeds itself a few times, not forever";
         }},
        {"huge times",
         "<PARAM id=\"p\"/><PARAM_ANIMATOR id=\"an\" param_id=\"p\" duration_ms=\"-2000000000\" refresh_time_ms=\"-1\"/>"
         "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\" duration_ms=\"2147483647\" refresh_time_ms=\"0\"/>"
         "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"h\" duration_ms=\"-1\" refresh_time_ms=\"2147483647\"/>"
         "<PARAM_ANIMATED_LINK from=\"p\" to=\"an\" duration_ms=\"2147483647\" refresh_time_ms=\"1\"/>",
         true,
         {},
         // Nothing refers to the surface history.
         {"an", "h", "p"},
         [](CHostileLoad& load) {
             auto* animator = dynamic_cast<CCaptureParamAnimation*>(load.Param("an"));
             ASSERT_NE(nullptr, animator);
             EXPECT_EQ(0, animator->GetDuration()) << "a negative duration counts as 0";
             EXPECT_EQ(1, animator->GetRefreshTime()) << "a period below 1 ms runs every 1 ms";
             auto* history = dynamic_cast<CCurveFromParamOverTime*>(GetConstCurveObject(load.model.GetObjects(), "h", false));
             ASSERT_NE(nullptr, history);
             EXPECT_EQ(1, history->GetRefreshTime());
             EXPECT_EQ(CCurveFromParamOverTime::MaxCurveSlots, history->GetHistoryCapacity())
                 << "24 days of history every millisecond are capped";
         }},
        {"ten thousand ids",
         "<PARAM id=\"p\"/><PERSISTENT_PARAMS param_ids=\"" + IdList("p", 10000) + "\"/>"
         "<EXPOSED_OBJECTS object_ids=\"" + IdList("q", 10000) + "\"/>"
         "<PARAM_MULTI_LINK from=\"" + IdList("x", 10000) + "\" to=\"p\"/>",
         false,
         {{"E: x\\d+: Unknown identifier \\(object does not exist\\)\\.", 10000},
          {"W: p\\d+: cannot make object persistent \\(already persistent or unknown object\\)\\.", 10000},
          {"W: q\\d+: cannot expose object \\(already exposed or unknown object\\)\\.", 10000},
          {kParsingFailed, 1}},
         {"p"},
         nullptr},
        {"wrong kinds",
         "<PARAM id=\"p\" max=\"1\"/><STRING id=\"s\"/><CURVE id=\"c\"/>"
         "<COLLECTION id=\"k\" count=\"1\"><PARAM id=\"$item_id$.p\" max=\"1\"/></COLLECTION>"
         "<PARAM_LINK from=\"s\" to=\"c\"/><CURVE_LINK from=\"p\" to=\"s\"/>"
         "<STRING_LINK from=\"k\" to=\"p\"/><PARAM_TO_STRING_LINK from=\"c\" to=\"k\"/>"
         "<PARAM_CONNECTION id1=\"s\" id2=\"k\"/><CURVE_MULTI_LINK from=\"p;s\" to=\"k\"/>"
         "<CURVE_VALUE_PARAM id=\"v\" curve_id=\"p\" x_param_id=\"c\"/>"
         "<SURFACE_VALUE_PARAM id=\"w\" surface_id=\"c\" x_param_id=\"s\" y_param_id=\"k\"/>"
         "<PARAM_ANIMATOR id=\"an\" param_id=\"s\"/>"
         "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"c\"/>"
         "<SURFACE_FROM_CURVE_OVER_TIME id=\"sh\" curve_id=\"p\"/>"
         "<FUNCTION_INVOKE_ACTION id=\"a\" function=\"OpenUrl\" arg_url=\"p\"/>"
         "<FOREACH collection_id=\"p;s\"><PARAM id=\"$item_id$.q\"/></FOREACH>"
         "<FORMULA_PARAM id=\"f\" formula=\"s+c(1)+k(1,2)\"/>"
         "<EXPOSED_OBJECTS object_ids=\"v;w;an;h;sh;a;f\"/>"
         // An item's parameter is a parameter like any other.
         "<PARAM_LINK from=\"p\" to=\"k[0].p\"/>",
         false,
         {{"E: c: Unknown parameter identifier \\(wrong object type\\)\\.", 1},
          {"E: c: Unknown read only parameter identifier \\(wrong object type\\)\\.", 3},
          {"E: c: Unknown read only surface identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown curve identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown parameter identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown read only parameter identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown read only string identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown read only surface identifier \\(wrong object type\\)\\.", 1},
          {"E: k: Unknown string identifier \\(wrong object type\\)\\.", 1},
          {"E: p: Unknown read only collection identifier \\(wrong object type\\)\\.", 1},
          {"E: p: Unknown read only curve identifier \\(wrong object type\\)\\.", 4},
          {"E: p: Unknown read only string identifier \\(wrong object type\\)\\.", 1},
          {"E: p: Unknown string identifier \\(wrong object type\\)\\.", 1},
          {"E: s: Unknown curve identifier \\(wrong object type\\)\\.", 1},
          {"E: s: Unknown parameter identifier \\(wrong object type\\)\\.", 2},
          {"E: s: Unknown read only collection identifier \\(wrong object type\\)\\.", 1},
          {"E: s: Unknown read only curve identifier \\(wrong object type\\)\\.", 1},
          {"E: s: Unknown read only parameter identifier \\(wrong object type\\)\\.", 3},
          {kParsingFailed, 1}},
         {"a", "an", "c", "f", "h", "k", "k[0].p", "p", "s", "sh", "v", "w"},
         [](CHostileLoad& load) {
             load.Param("p")->SetValue(0.5f);
             EXPECT_FLOAT_EQ(0.5f, load.ConstParam("k[0].p")->GetValue());
         }},
        {"collection left open",
         "<COLLECTION id=\"c\" count=\"2\"><FOREACH collection_id=\"c\"><PARAM id=\"p\"/>",
         false,
         {{"E: expected end of tag 'FOREACH'", 1}, {kParsingFailed, 1}},
         {},
         nullptr},
        {"ids twice",
         "<PARAM id=\"p\" persistent=\"true\" exposed=\"true\"/><PARAM id=\"p\"/><STRING id=\"p\"/>"
         "<COLLECTION id=\"p\" count=\"2\"><PARAM id=\"p\"/></COLLECTION>"
         "<PERSISTENT_PARAMS param_ids=\"p;p;;\"/>",
         false,
         // The first "p" stays; the later ones, the collection's items and its count included, are
         // refused, and so is every second listing and every empty id.
         {{"E: 'p' : this object identifier already exists, use another identifier\\.", 5},
          {"W: p: cannot make object persistent \\(already persistent or unknown object\\)\\.", 2},
          {"W: : cannot make object persistent \\(already persistent or unknown object\\)\\.", 2},
          {kParsingFailed, 1}},
         {"p"},
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHostileLoad load;
        EXPECT_EQ(c.loads, load.Load("<MODEL id=\"m\" refresh_time_ms=\"-5\">" + c.body + "</MODEL>"));
        load.ExpectMessages(c.messages);
        const std::regex derived(".*\\.(info|default|min|max|count)");
        std::vector<std::string> ids;
        for (const std::string& id : SkinTest::Ids(load.model.GetObjects()))
            if (!std::regex_match(id, derived))
                ids.push_back(id);
        EXPECT_EQ(c.ids, ids);
        if (c.drive)
            c.drive(load);
        load.Shake();
    }
}

// Each of these reaches the bound on the objects of one build, which is reported once per build.
TEST(SkinModelFactoryHostileTest, NestedCollectionsOfAThousandItems)
{
    CHostileLoad load;
    EXPECT_TRUE(load.Load("<MODEL><COLLECTION id=\"outer\" count=\"1000\"><COLLECTION id=\"$item_id$.in\" "
                          "count=\"1000\"><PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION></COLLECTION>"
                          "</MODEL>"));
    // Both collections' content names its items by the same variable, which the outer item
    // replaces: every inner item of an outer one claims the same id.
    load.ExpectMessages({{kBoundReached, 1},
                         {"E: 'outer\\[\\d+\\]\\.p' : this object identifier already exists, use another identifier\\.", -1}});
    EXPECT_EQ(1000, load.CountOf("outer")) << "items beyond the bound exist, empty";
    load.log.Clear();
    load.Shake({0, 2});
    load.ExpectMessages({{"E: 'outer\\[\\d+\\]\\.p' : this object identifier already exists, use another identifier\\.", -1}});
}

TEST(SkinModelFactoryHostileTest, CollectionsNestedTwentyDeep)
{
    const std::string nested =
        Repeat("<COLLECTION id=\"$item_id$.c\" count=\"2\">", 19) + "<PARAM id=\"$item_id$.p\" persistent=\"true\"/>" +
        Repeat("</COLLECTION>", 20) + "</MODEL>";
    const CExpectedMessage tooDeep = {
        "E: Cannot build the items of a collection: collections are nested more than 8 levels deep\\.", 1};
    {
        // The outermost id names an item variable nobody set: every id keeps the text "$item_id$".
        CHostileLoad load;
        EXPECT_TRUE(load.Load("<MODEL><COLLECTION id=\"$item_id$.c\" count=\"2\">" + nested));
        load.ExpectMessages({tooDeep, {"W: '.*' : too many or too long id patterns; every object is published\\.", 1}});
        EXPECT_LE(SkinTest::Ids(load.model.GetObjects()).size(), 2u * SkinLimits::kMaxModelObjects);
        // Once the load is over, its bounds are no longer reported.
        load.log.Clear();
        load.Shake({0, 3, 1});
        load.ExpectMessages({});
    }

    // Each level names its items by a variable of its own, so that every collection has an id of
    // its own. Item models nest 8 deep below the loaded one: each of them has its collection, with
    // its two items; the items of the eighth level are built empty, and nothing deeper exists.
    std::string named = "<MODEL><COLLECTION id=\"c\" count=\"2\" item_name=\"i0\">";
    for (int level = 1; level < 20; ++level)
        named += "<COLLECTION id=\"$i" + std::to_string(level - 1) + "$.c\" count=\"2\" item_name=\"i" +
                 std::to_string(level) + "\">";
    named += "<PARAM id=\"$i19$.p\" persistent=\"true\"/>" + Repeat("</COLLECTION>", 20) + "</MODEL>";
    CHostileLoad load;
    EXPECT_TRUE(load.Load(named));
    load.ExpectMessages({tooDeep});
    const auto expectLevels = [&](int topCount) {
        std::vector<std::string> level = {"c"};
        for (int depth = 0; depth <= SkinLimits::kMaxItemModelNesting + 1; ++depth)
        {
            std::vector<std::string> next;
            for (const std::string& id : level)
            {
                const int count = depth == 0 ? topCount : 2;
                if (depth <= SkinLimits::kMaxItemModelNesting)
                    EXPECT_EQ(count, load.CountOf(id.c_str())) << id;
                else
                    EXPECT_EQ(nullptr, load.model.GetObjects().Get(id.c_str())) << id;
                for (int item = 0; item < count; ++item)
                    next.push_back(id + "[" + std::to_string(item) + "].c");
            }
            level = next;
        }
        for (const std::string& id : SkinTest::Ids(load.model.GetObjects()))
            EXPECT_EQ(std::string::npos, id.find(".p")) << id << ": the parameter lies twenty levels deep";
    };
    expectLevels(2);
    load.log.Clear();
    load.Shake({0, 3, 1});
    load.ExpectMessages({});
    expectLevels(1);
}

TEST(SkinModelFactoryHostileTest, HugeAndNegativeCounts)
{
    CHostileLoad load;
    EXPECT_FALSE(load.Load("<MODEL><COLLECTION id=\"c\" count=\"2147483647\" min_count=\"-5\" max_count=\"99999999\">"
                           "<PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION>"
                           "<FOREACH id=\"f\" collection_id=\"c;c;nothing\"><PARAM id=\"$item_id$.q\" "
                           "persistent=\"true\"/></FOREACH></MODEL>"));
    load.ExpectMessages(
        {{kBoundReached, 1}, {"E: nothing: Unknown identifier \\(object does not exist\\)\\.", 1}, {kParsingFailed, 1}});
    EXPECT_EQ(SkinLimits::kMaxCollectionItems, load.CountOf("c")) << "counts stay within the items a collection holds";
    EXPECT_EQ(SkinLimits::kMaxCollectionItems, load.CountOf("f")) << "a FOREACH follows its sources";
    for (int count : {-7, 0, 3})
    {
        GetCollectionObject(load.model.GetObjects(), "c", false)->SetCount(count);
        EXPECT_EQ(std::max(count, 0), load.CountOf("c")) << count;
        EXPECT_EQ(std::max(count, 0), load.CountOf("f")) << count;
    }
    load.Shake();
}

// Each item's parameter has an id of its own (the inner items are named by a variable of their
// own): what limits them is the bound on the objects one change of count builds. Applying the
// outer count builds item a[0], its collection a[0].b and then the items of a[0].b with their
// parameters, two objects each, until the bound is reached; the items beyond it, and a[1] on,
// exist but hold nothing.
TEST(SkinModelFactoryHostileTest, ItemModelsAreBoundedAndReported)
{
    const std::string text = "<MODEL><COLLECTION id=\"a\" count=\"4096\"><COLLECTION id=\"$item_id$.b\" "
                             "count=\"4096\" item_name=\"inner\"><PARAM id=\"$inner$.p\" persistent=\"true\"/>"
                             "</COLLECTION></COLLECTION></MODEL>";
    CoreUtilities::CMemMessageLog log;
    ZelvoTest::CFakeTimerProvider timer;
    CSkinModel model(&timer, nullptr, &log);
    LoadModelFromText(model, "/nonexistent/model.model", text.c_str(), text.size(), log);
    EXPECT_LE(SkinTest::Ids(model.GetObjects()).size(), 2u * SkinLimits::kMaxModelObjects);
    int reported = 0;
    for (const std::string& message : SkinTest::Messages(log))
        reported += message.find("create at most 8192 objects") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, reported);

    const int built = (SkinLimits::kMaxModelObjects - 2) / 2;
    const DataModel::IConstCollection* outer = GetConstCollectionObject(model.GetObjects(), "a", false);
    const DataModel::IConstCollection* inner = GetConstCollectionObject(model.GetObjects(), "a[0].b", false);
    ASSERT_TRUE(outer != nullptr && inner != nullptr);
    EXPECT_EQ(4096, outer->GetCount()) << "items beyond the bound exist, empty";
    EXPECT_EQ(4096, inner->GetCount());
    std::vector<int> parameters;
    std::vector<std::string> others;
    const std::regex parameter("a\\[0\\]\\.b\\[(\\d+)\\]\\.p");
    const std::regex derived(".*\\.(info|default|min|max|count)");
    for (const std::string& id : SkinTest::Ids(model.GetObjects()))
    {
        std::smatch match;
        if (std::regex_match(id, match, parameter))
            parameters.push_back(std::stoi(match[1]));
        else if (!std::regex_match(id, derived))
            others.push_back(id);
    }
    std::sort(parameters.begin(), parameters.end());
    std::vector<int> first(built);
    for (int i = 0; i < built; ++i)
        first[i] = i;
    EXPECT_EQ(first, parameters) << "the first items of a[0].b have their parameter, the rest none";
    EXPECT_EQ((std::vector<std::string>{"a", "a[0].b"}), others) << "no other item holds anything";
    EXPECT_NE(nullptr, GetConstParameterObject(model.GetObjects(), "a[0].b[0].p", false));
}

} // namespace SkinModelFactoryHostileTests
