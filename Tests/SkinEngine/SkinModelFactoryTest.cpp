#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::Messages;

namespace {

class SkinModelFactoryTest : public ::testing::Test
{
protected:
    SkinModelFactoryTest() : model(&timer, nullptr, &log) {}

    std::string Write(const std::string& body)
    {
        return folder.Write("model.model", "<MODEL id=\"tessel\">" + body + "</MODEL>");
    }

    // Both passes as ParseModelFile runs them, or one pass that creates everything.
    bool Load(const std::string& body, bool preParse = true)
    {
        const std::string path = Write(body);
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, model, nullptr);
        return factory.Parse(path.c_str(), preParse);
    }

    const IConstParamObject* Param(const char* id) { return GetConstParameterObject(model.GetObjects(), id, false); }
    IParamObject* WritableParam(const char* id) { return GetParameterObject(model.GetObjects(), id, false); }
    bool Has(const char* id) { return model.GetObjects().Get(id) != nullptr; }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& message : Messages(log))
            if (message[0] != 'I')
                errors.push_back(message);
        return errors;
    }

    SkinTest::CTempFolder folder;
    ZelvoTest::CFakeTimerProvider timer;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

} // namespace

TEST_F(SkinModelFactoryTest, BuildsAModelFileInOnePass)
{
    ASSERT_TRUE(Load("<PARAM id=\"gain\" min=\"0\" max=\"1\" default=\"0.25\"/>"
                     "<PARAM id=\"copy\" min=\"0\" max=\"1\"/>"
                     "<FORMULA_CURVE id=\"shape\" formula=\"gain*x\" y_max=\"10\"/>"
                     "<STRING id=\"title\" default=\"Tessel\"/>"
                     "<PARAM_LINK from=\"gain\" to=\"copy\"/>"
                     "<PERSISTENT_PARAMS param_ids=\"gain;title\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    EXPECT_EQ((std::vector<std::string>{"I: Parsing the model...",
                                        "I: Pre-Linking objects (managing dynamic collections)...",
                                        "I: Setting up collections count...", "I: Linking objects...",
                                        "I: Storing objects information...", "I: Cleaning..."}),
              Messages(log));
    EXPECT_STREQ("tessel", model.GetName());
    EXPECT_TRUE(model.IsEnabled());
    const IConstCurveObject* shape = GetConstCurveObject(model.GetObjects(), "shape", false);
    ASSERT_NE(nullptr, shape);
    EXPECT_FLOAT_EQ(0.5f, shape->GetValue().Evaluate(2.0f));
    WritableParam("gain")->SetValue(0.75f);
    EXPECT_FLOAT_EQ(1.5f, shape->GetValue().Evaluate(2.0f));
    EXPECT_FLOAT_EQ(0.75f, Param("copy")->GetValue());
    EXPECT_STREQ("Tessel", GetConstStringObject(model.GetObjects(), "title", false)->GetValue());
    EXPECT_NE(nullptr, model.GetPersistentObjects().Get("gain"));
    EXPECT_NE(nullptr, model.GetPersistentObjects().Get("title"));
}

TEST_F(SkinModelFactoryTest, PassOneDecidesWhatPassTwoCreates)
{
    const std::string body = "<PARAM id=\"a\"/><PARAM id=\"b\"/><PARAM id=\"unused\"/><STRING id=\"lonely\"/>"
                             "<PARAM id=\"kept\" persistent=\"true\"/>"
                             "<FORMULA_PARAM id=\"f\" formula=\"a+1\"/><PARAM_LINK from=\"a\" to=\"b\"/>"
                             "<COLLECTION id=\"c\" count=\"1\"><PARAM id=\"$item_id$.x\"/></COLLECTION>";
    ASSERT_TRUE(Load(body, true));
    EXPECT_TRUE(Has("a"));
    EXPECT_TRUE(Has("b"));
    EXPECT_TRUE(Has("kept"));
    EXPECT_FALSE(Has("unused"));
    EXPECT_FALSE(Has("lonely"));
    EXPECT_FALSE(Has("f"));
    EXPECT_TRUE(Has("c"));
    // The item's parameter is noted as the pattern c[*].x by pass 1.
    EXPECT_FALSE(Has("c[0].x"));

    for (bool preParseFirst : {false, true})
    {
        model.DestroyAll();
        CSkinModel fresh(&timer, nullptr, nullptr);
        const std::string path = Write(body);
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, fresh, nullptr);
        if (preParseFirst)
        {
            ASSERT_TRUE(factory.PreParse(path.c_str()));
        }
        ASSERT_TRUE(factory.Parse(path.c_str(), preParseFirst));
        for (const char* id : {"a", "b", "unused", "lonely", "f", "c", "c[0].x"})
            EXPECT_NE(nullptr, fresh.GetObjects().Get(id)) << id << (preParseFirst ? " after PreParse" : "");
    }
}

TEST_F(SkinModelFactoryTest, PassOneNotesTheIdsOfItemsAsPatterns)
{
    // The FOREACH names the collection's items through its source variable: pass 1 notes
    // bands[*].gain, so every item creates its gain, and nothing else of its content.
    ASSERT_TRUE(Load("<COLLECTION id=\"bands\" count=\"2\" item_name=\"band\">"
                     "<PARAM id=\"$band$.gain\"/><PARAM id=\"$band$.unused\"/></COLLECTION>"
                     "<FOREACH id=\"views\" collection_id=\"bands\">"
                     "<PARAM id=\"$item_id$.copy\"/><PARAM_LINK from=\"$bands_item_id$.gain\" to=\"$item_id$.copy\"/>"
                     "</FOREACH>",
                     true));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    for (const char* id : {"bands[0].gain", "bands[1].gain", "views[0].copy", "views[1].copy"})
        EXPECT_TRUE(Has(id)) << id;
    EXPECT_FALSE(Has("bands[0].unused"));
}

TEST_F(SkinModelFactoryTest, ParameterRangesAndEnumerations)
{
    ASSERT_TRUE(Load("<PARAM id=\"mode\" type=\"enumeration\" enum_values=\"Off;Low;High\"/>"
                     "<PARAM id=\"wide\" type=\"enumeration\" max=\"3\" enum_values=\"Off;Low;High\"/>"
                     "<PARAM id=\"count\" type=\"integer\" max=\"9\" enum_values=\"a;b\"/>"
                     "<PARAM id=\"on\" type=\"boolean\"/>"
                     "<PARAM id=\"five\" type=\"boolean\" max=\"5\"/>"
                     "<PARAM id=\"high\" min=\"0\" max=\"1\" default=\"4\" unit=\"dB\" name=\"High\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>{
                  "W: the number of values in the enumeration list is different from specified min/max range"},
              Errors());
    const struct
    {
        const char* id;
        float min, max, value;
    } cases[] = {{"mode", 0, 2, 0}, {"wide", 0, 2, 0}, {"count", 0, 9, 0}, {"on", 0, 1, 0}, {"five", 0, 5, 0},
                 {"high", 0, 1, 1}};
    for (const auto& c : cases)
    {
        const IConstParamObject* param = Param(c.id);
        ASSERT_NE(nullptr, param) << c.id;
        EXPECT_EQ(c.min, param->GetInfo().GetMin()) << c.id;
        EXPECT_EQ(c.max, param->GetInfo().GetMax()) << c.id;
        EXPECT_EQ(c.value, param->GetValue()) << c.id;
    }
    EXPECT_STREQ("dB", Param("high")->GetInfo().GetUnit());
    EXPECT_STREQ("High", Param("high")->GetInfo().GetName());
    const IConstStringObject* names = GetConstStringObject(model.GetObjects(), "mode.enum_values", false);
    ASSERT_NE(nullptr, names);
    EXPECT_STREQ("Off;Low;High", names->GetValue());
    char* text = nullptr;
    Param("mode")->GetInfo().GetValueToText()->ValueToText(text, 1.0f);
    EXPECT_STREQ("Low", text);
    delete[] text;
    EXPECT_FALSE(Has("count.enum_values"));
}

TEST_F(SkinModelFactoryTest, ElementErrorsAreReportedVerbatim)
{
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {"<PARAM_LINK to=\"a\"/>", "E: PARAM_LINK: invalid link, missing from attribute."},
        {"<PARAM_LINK from=\"a\"/>", "E: PARAM_LINK: invalid link, missing to attribute."},
        {"<CURVE_LINK/>", "E: CURVE_LINK: invalid link, missing to attribute."},
        {"<PARAM_CONNECTION id2=\"a\"/>", "E: PARAM_CONNECTION: invalid connection, missing id1 attribute."},
        {"<PARAM_CONNECTION id1=\"a\"/>", "E: PARAM_CONNECTION: invalid connection, missing id2 attribute."},
        {"<PARAM/>", "E: Cannot create parameter, id field is empty."},
        {"<STRING id=\"\"/>", "E: Cannot create string, id field is empty."},
        {"<FORMULA_PARAM id=\"f\" formula=\"1+\"/>", "E: FORMULA_PARAM f: the formula '1+' ends too early."},
        {"<FORMULA_CURVE id=\"c\" formula=\"x * (2\"/>", "E: FORMULA_CURVE c: the formula 'x * (2' expects ')' at its end."},
        {"<FORMULA_PARAM id=\"g\" formula=\"2 ** 3\"/>",
         "E: FORMULA_PARAM g: the formula '2 ** 3' has an unexpected '*' at character 4."},
        {"<FORMULA_SURFACE id=\"s\" formula=\"x * ~\"/>", "E: FORMULA_SURFACE s: the formula 'x * ~' ends too early."},
        {"<FUNCTION_INVOKE_ACTION id=\"a\" function=\"openurl\" arg_url=\"'x'\"/>", "E: openurl: unkown function"},
        {"<FUNCTION_INVOKE_ACTION id=\"a\" function=\"OpenUrl\"/>",
         "E: Cannot create action, 'file_name' field is empty."},
        {"<PARAM_ANIMATOR id=\"an\" param_id=\"\"/>", "E: Cannot create parameter animator, id field is empty."},
        {"<CURVE_VALUE_PARAM id=\"v\" curve_id=\"c\"/>", "E: Cannot create curve, an id field is missing."},
        {"<CURVE_FROM_PARAM_OVER_TIME id=\"h\"/>", "E: Cannot connect curve history, param_id field is empty."},
        {"<PARAM_LINK from=\"a\" to=\"nowhere\"/>", "E: nowhere: Unknown identifier (object does not exist)."},
        {"<PARAM_LINK from=\"a\" to=\"f\"/><FORMULA_PARAM id=\"f\" formula=\"2\"/>",
         "E: f: Unknown parameter identifier (wrong object type)."},
        {"<FOREACH id=\"e\"/>", "E: Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        model.DestroyAll();
        EXPECT_FALSE(Load(std::string("<PARAM id=\"a\"/>") + c.element, false)) << c.element;
        std::vector<std::string> errors = Errors();
        EXPECT_FALSE(errors.empty()) << c.element;
        if (!errors.empty())
        {
            EXPECT_EQ(c.message, errors.front()) << c.element;
        }
    }
}

TEST_F(SkinModelFactoryTest, LinkSettings)
{
    ASSERT_TRUE(Load("<PARAM id=\"src\" max=\"10\" default=\"2\"/><PARAM id=\"dst\" max=\"10\" default=\"7\"/>"
                     "<PARAM_LINK from=\"src\" to=\"dst\" trigger_condition=\"modify\"/>"
                     "<PARAM id=\"p1\" max=\"10\"/><PARAM id=\"p2\" max=\"5\"/>"
                     "<PARAM_CONNECTION id1=\"p1\" id2=\"p2\" constraint=\"False\"/>"
                     "<PARAM id=\"m1\" max=\"10\" default=\"2\"/><PARAM id=\"m2\" max=\"10\" default=\"4\"/>"
                     "<PARAM id=\"mean\" max=\"10\"/>"
                     "<PARAM_MULTI_LINK from=\"m1;m2\" to=\"mean\" mux_function=\"median\"/>"
                     "<STRING id=\"s1\" default=\"a\"/><STRING id=\"s2\" default=\"b\"/><STRING id=\"joined\"/>"
                     "<STRING_MULTI_LINK from=\"s1;s2\" to=\"joined\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    // Modify: the target keeps its value until the source changes.
    EXPECT_FLOAT_EQ(7.0f, Param("dst")->GetValue());
    WritableParam("src")->SetValue(3.0f);
    EXPECT_FLOAT_EQ(3.0f, Param("dst")->GetValue());
    // "False" is not "false": the constraint stays on and pulls p1 back to what p2 took.
    WritableParam("p1")->SetValue(8.0f);
    EXPECT_FLOAT_EQ(5.0f, Param("p2")->GetValue());
    EXPECT_FLOAT_EQ(5.0f, Param("p1")->GetValue());
    EXPECT_FLOAT_EQ(3.0f, Param("mean")->GetValue());
    EXPECT_STREQ("ab", GetConstStringObject(model.GetObjects(), "joined", false)->GetValue());
}

TEST_F(SkinModelFactoryTest, ValueFormats)
{
    const struct
    {
        const char* format;
        const char* text;
        bool warned;
    } cases[] = {
        {".2", "1.50", false}, {"+.1", "+1.5", false}, {"05.0", "00002", false}, {"", "2", true},
        {"x", "2", true},      {".2f%n", "2", true},  {"123", "2", true},        {".123", "2", true},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        model.DestroyAll();
        ASSERT_TRUE(Load(std::string("<PARAM id=\"v\" max=\"10\" default=\"1.5\"/><STRING id=\"t\"/>"
                                     "<PARAM_TO_STRING_LINK from=\"v\" to=\"t\" content=\"{value}\" value_format=\"")
                             + c.format + "\"/>",
                         false));
        const std::vector<std::string> errors = Errors();
        EXPECT_EQ(c.warned ? 1u : 0u, errors.size()) << c.format;
        if (c.warned && !errors.empty())
        {
            EXPECT_EQ(std::string("W: PARAM_TO_STRING_LINK, '") + c.format + "' : Invalid value format. Using default.",
                      errors.front());
        }
        if (!c.warned)
        {
            EXPECT_STREQ(c.text, GetConstStringObject(model.GetObjects(), "t", false)->GetValue()) << c.format;
        }
    }
}

TEST_F(SkinModelFactoryTest, LinkPropertiesArePublishedOnlyWhenReferenced)
{
    model.GetExposure()->AddReference("lk.mode");
    model.GetExposure()->AddReference("lk.enabled");
    const std::string path = Write("<PARAM id=\"a\"/><PARAM id=\"b\"/>"
                                   "<PARAM_LINK id=\"lk\" from=\"a\" to=\"b\" mode=\"diff\"/>"
                                   "<PARAM_LINK id=\"other\" from=\"a\" to=\"b\"/>");
    CSkinParser parser(&log);
    CSkinModelFactory factory(&log, parser, model, nullptr);
    ASSERT_TRUE(factory.Parse(path.c_str(), true));
    EXPECT_EQ(1.0f, Param("lk.mode")->GetValue());
    EXPECT_EQ(1.0f, Param("lk.enabled")->GetValue());
    EXPECT_FALSE(Has("lk.reverse"));
    EXPECT_FALSE(Has("other.mode"));
    EXPECT_FALSE(Has("other.enabled"));
}

TEST_F(SkinModelFactoryTest, CollectionsBuildReachableItemsAndDestroyThemAgain)
{
    ASSERT_TRUE(Load("<COLLECTION id=\"bands\" count=\"3\" max_count=\"7\">"
                     "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"1\"/>"
                     "<FORMULA_PARAM id=\"$item_id$.twice\" formula=\"2*3\"/>"
                     "</COLLECTION>"
                     "<FOREACH id=\"views\" collection_id=\"bands\">"
                     "<FORMULA_PARAM id=\"$item_id$.db\" formula=\"1+1\"/>"
                     "<PARAM_LINK from=\"$bands_item_id$.gain\" to=\"$item_id$.copy\"/>"
                     "<PARAM id=\"$item_id$.copy\" max=\"10\"/>"
                     "</FOREACH>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    for (const char* id : {"bands[0].gain", "bands[1].gain", "bands[2].gain", "views[2].copy"})
        EXPECT_NE(nullptr, Param(id)) << id;
    EXPECT_EQ(nullptr, Param("bands[3].gain"));
    WritableParam("bands[1].gain")->SetValue(4.0f);
    EXPECT_FLOAT_EQ(4.0f, Param("views[1].copy")->GetValue());

    DataModel::ICollection* bands = GetCollectionObject(model.GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    bands->SetCount(1);
    EXPECT_NE(nullptr, Param("bands[0].gain"));
    EXPECT_EQ(nullptr, Param("bands[1].gain"));
    EXPECT_EQ(nullptr, Param("views[1].copy"));
    EXPECT_EQ(1, GetConstCollectionObject(model.GetObjects(), "views", false)->GetCount());
    bands->SetCount(20);
    EXPECT_EQ(7, bands->GetCount());
    EXPECT_NE(nullptr, Param("views[6].copy"));
    WritableParam("bands[6].gain")->SetValue(2.0f);
    EXPECT_FLOAT_EQ(2.0f, Param("views[6].copy")->GetValue());
}

TEST_F(SkinModelFactoryTest, CountsAreClampedToTheirRange)
{
    ASSERT_TRUE(Load("<COLLECTION id=\"four\" count=\"10\" max_count=\"4\"><PARAM id=\"$item_id$.p\"/></COLLECTION>"
                     "<COLLECTION id=\"none\" count=\"-3\"><PARAM id=\"$item_id$.p\"/></COLLECTION>",
                     false));
    EXPECT_EQ(4, GetConstCollectionObject(model.GetObjects(), "four", false)->GetCount());
    EXPECT_EQ(0, GetConstCollectionObject(model.GetObjects(), "none", false)->GetCount());
}

TEST_F(SkinModelFactoryTest, LoadsTextAndRefusesIncludesOutsideItsFolder)
{
    folder.Write("secret.xml", "<PARAM id=\"leak\"/>");
    const std::string text = "<MODEL><PARAM id=\"p\"/><INCLUDE file=\"../secret.xml\"/></MODEL>";
    const std::string path = folder.Path("sub/model.model");
    EXPECT_FALSE(LoadModelFromText(model, path.c_str(), text.c_str(), text.size(), log));
    EXPECT_FALSE(Has("leak"));
    EXPECT_FALSE(Errors().empty());

    // Without the inclusion the same text loads.
    const std::string plain = "<MODEL><PARAM id=\"p\" persistent=\"true\"/></MODEL>";
    log.Clear();
    EXPECT_TRUE(LoadModelFromText(model, path.c_str(), plain.c_str(), plain.size(), log)) << ::testing::PrintToString(Errors());
    EXPECT_TRUE(Has("p"));
}
