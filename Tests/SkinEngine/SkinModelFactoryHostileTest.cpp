// Model files as an attacker would write them: each must load in bounded time, without a
// sanitizer report, and be torn down cleanly with its collections grown and shrunk.

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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

// Loads text in both passes, then sets the count of every collection of the model's own (the
// collections of items go with their items) to each of a few counts in turn.
void LoadAndShake(const std::string& text, CoreUtilities::CMemMessageLog& log,
                  std::initializer_list<int> counts = {0, 5000, -7, 2})
{
    ZelvoTest::CFakeTimerProvider timer;
    CSkinModel model(&timer, nullptr, &log);
    LoadModelFromText(model, "/nonexistent/model.model", text.c_str(), text.size(), log);
    timer.Tick();
    for (int count : counts)
    {
        std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(model.GetObjects().CreateIdIterator());
        std::vector<std::string> collections;
        for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
            if (std::string(ids->GetValue()).find('[') == std::string::npos
                && GetCollectionObject(model.GetObjects(), ids->GetValue(), false) != nullptr)
                collections.push_back(ids->GetValue());
        for (const std::string& id : collections)
            if (DataModel::ICollection* collection = GetCollectionObject(model.GetObjects(), id.c_str(), false))
                collection->SetCount(count);
        timer.Tick();
    }
}

} // namespace

TEST(SkinModelFactoryHostileTest, HostileModelsLoadAndGoCleanly)
{
    const struct
    {
        const char* name;
        std::string body;
    } cases[] = {
        {"link cycle", "<PARAM id=\"a\" max=\"9\"/><PARAM id=\"b\" max=\"9\"/><PARAM_LINK from=\"a\" to=\"b\"/>"
                       "<PARAM_LINK from=\"b\" to=\"a\" response_curve=\"exp\"/>"
                       "<PARAM_CONNECTION id1=\"a\" id2=\"b\" mode=\"diff\"/>"},
        {"formula cycle", "<FORMULA_PARAM id=\"a\" formula=\"b+1\" persistent=\"true\"/>"
                          "<FORMULA_PARAM id=\"b\" formula=\"a+1\" persistent=\"true\"/>"
                          "<FORMULA_PARAM id=\"c\" formula=\"c*2\" persistent=\"true\"/>"
                          "<FORMULA_CURVE id=\"k\" formula=\"k(x)+1\" persistent=\"true\"/>"},
        {"multi link onto itself", "<PARAM id=\"a\" type=\"boolean\"/><PARAM id=\"b\" type=\"boolean\"/>"
                                   "<PARAM_MULTI_LINK from=\"a;b;a\" to=\"a;b;b\" mux_function=\"-max\" "
                                   "trigger_min=\"1\"/>"
                                   "<STRING id=\"s\"/><STRING_MULTI_LINK from=\"s;s\" to=\"s\" separator=\"xx\"/>"},
        {"huge times", "<PARAM id=\"p\"/><PARAM_ANIMATOR id=\"an\" param_id=\"p\" duration_ms=\"-2000000000\" "
                       "refresh_time_ms=\"-1\"/>"
                       "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\" duration_ms=\"2147483647\" "
                       "refresh_time_ms=\"0\"/>"
                       "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"h\" duration_ms=\"-1\" "
                       "refresh_time_ms=\"2147483647\"/>"
                       "<PARAM_ANIMATED_LINK from=\"p\" to=\"an\" duration_ms=\"2147483647\" refresh_time_ms=\"1\"/>"},
        {"ten thousand ids", "<PARAM id=\"p\"/><PERSISTENT_PARAMS param_ids=\"" + IdList("p", 10000) + "\"/>"
                             "<EXPOSED_OBJECTS object_ids=\"" + IdList("q", 10000) + "\"/>"
                             "<PARAM_MULTI_LINK from=\"" + IdList("x", 10000) + "\" to=\"p\"/>"},
        {"wrong kinds", "<PARAM id=\"p\"/><STRING id=\"s\"/><CURVE id=\"c\"/>"
                        "<COLLECTION id=\"k\" count=\"1\"><PARAM id=\"$item_id$.p\"/></COLLECTION>"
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
                        "<PARAM_LINK from=\"p\" to=\"k[0].p\"/>"},
        {"collection left open", "<COLLECTION id=\"c\" count=\"2\"><FOREACH collection_id=\"c\"><PARAM id=\"p\"/>"},
        {"ids twice", "<PARAM id=\"p\" persistent=\"true\" exposed=\"true\"/><PARAM id=\"p\"/><STRING id=\"p\"/>"
                      "<COLLECTION id=\"p\" count=\"2\"><PARAM id=\"p\"/></COLLECTION>"
                      "<PERSISTENT_PARAMS param_ids=\"p;p;;\"/>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CoreUtilities::CMemMessageLog log;
        LoadAndShake("<MODEL id=\"m\" refresh_time_ms=\"-5\">" + c.body + "</MODEL>", log);
    }
}

// Each of these reaches the bound on the objects of one build.
TEST(SkinModelFactoryHostileTest, NestedCollectionsOfAThousandItems)
{
    CoreUtilities::CMemMessageLog log;
    LoadAndShake("<MODEL><COLLECTION id=\"outer\" count=\"1000\"><COLLECTION id=\"$item_id$.in\" count=\"1000\">"
                 "<PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION></COLLECTION></MODEL>",
                 log);
}

TEST(SkinModelFactoryHostileTest, CollectionsNestedTwentyDeep)
{
    CoreUtilities::CMemMessageLog log;
    LoadAndShake("<MODEL>" + Repeat("<COLLECTION id=\"$item_id$.c\" count=\"2\">", 20)
                     + "<PARAM id=\"$item_id$.p\" persistent=\"true\"/>" + Repeat("</COLLECTION>", 20) + "</MODEL>",
                 log, {0, 3, 1});
}

TEST(SkinModelFactoryHostileTest, HugeAndNegativeCounts)
{
    CoreUtilities::CMemMessageLog log;
    LoadAndShake("<MODEL><COLLECTION id=\"c\" count=\"2147483647\" min_count=\"-5\" max_count=\"99999999\">"
                 "<PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION>"
                 "<FOREACH id=\"f\" collection_id=\"c;c;nothing\"><PARAM id=\"$item_id$.q\" "
                 "persistent=\"true\"/></FOREACH></MODEL>",
                 log);
}

TEST(SkinModelFactoryHostileTest, ItemModelsAreBoundedAndReported)
{
    const std::string text = "<MODEL><COLLECTION id=\"a\" count=\"4096\"><COLLECTION id=\"$item_id$.b\" "
                             "count=\"4096\"><PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION>"
                             "</COLLECTION></MODEL>";
    CoreUtilities::CMemMessageLog log;
    ZelvoTest::CFakeTimerProvider timer;
    CSkinModel model(&timer, nullptr, &log);
    LoadModelFromText(model, "/nonexistent/model.model", text.c_str(), text.size(), log);
    EXPECT_LE(SkinTest::Ids(model.GetObjects()).size(), 2u * SkinLimits::kMaxModelObjects);
    bool reported = false;
    for (const std::string& message : SkinTest::Messages(log))
        reported = reported || message.find("create at most 8192 objects") != std::string::npos;
    EXPECT_TRUE(reported);
}
