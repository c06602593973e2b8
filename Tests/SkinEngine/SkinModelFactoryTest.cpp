/*
 * These tests drive the model factory from outside: each writes a small XML model, parses it into
 * a model and checks the resulting objects, values and log messages. The fixture owns the folder,
 * fake timer, log and model, and its Load helper runs parser and factory in one pass or two.
 * Single-pass loads create everything in the file, which suits tests of values and errors;
 * two-pass loads show which objects are left out because nothing refers to them. Tests with their
 * own model, timer or preset references build parser and factory by hand. Where one test loads
 * several bodies into the fixture's model, it clears the log and destroys the model's objects in
 * between.
 */
#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "System/SystemTestSupport.h"

#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureParamAnimation.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zelvo/DataModel/Objects/ValuesOverTime.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SkinModelFactoryTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::Messages;

namespace {

// GoogleTest makes a new fixture for each test, so folder, timer, log and model start fresh every
// time. Within one test they are shared by all its loads, and a second load meets the objects and
// messages of the first unless the test clears them.
class SkinModelFactoryTest : public ::testing::Test
{
protected:
    // The model gets the addresses of the timer and the log. Both are declared before it, so they
    // are constructed earlier and destroyed later than the model that points at them.
    SkinModelFactoryTest() : model(&timer, nullptr, &log) {}

    // Every body goes to the same file name inside a root element whose id is tessel, which is the
    // name the model reports afterwards. The returned path is what the factory parses.
    std::string Write(const std::string& body)
    {
        return folder.Write("model.model", "<MODEL id=\"tessel\">" + body + "</MODEL>");
    }

    // Both passes as ParseModelFile runs them, or one pass that creates everything.
    bool Load(const std::string& body, bool preParse = true)
    {
        // The path is kept in a named string because Parse receives a raw pointer into it. Parser
        // and factory are locals and gone when Load returns, so whatever a test does to the model
        // later, such as growing a collection, happens without them.
        const std::string path = Write(body);
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, model, nullptr);
        return factory.Parse(path.c_str(), preParse);
    }

    // The lookups by id give null when no such object exists, and several tests compare against
    // null to show that an item is gone. Tests that dereference the result directly rely on an
    // earlier check that the load succeeded.
    const IConstParamObject* Param(const char* id) { return GetConstParameterObject(model.GetObjects(), id, false); }
    IParamObject* WritableParam(const char* id) { return GetParameterObject(model.GetObjects(), id, false); }
    bool Has(const char* id) { return model.GetObjects().Get(id) != nullptr; }

    // Keeps, in log order, all messages that do not begin with I, so warnings (W) count as well as
    // errors (E). An empty result therefore means that the load gave no complaint of either kind.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& message : Messages(log))
            if (message[0] != 'I')
                errors.push_back(message);
        return errors;
    }

    // The order of these fields matters: members are destroyed in reverse, so the model goes
    // first, while the log, the timer and the folder still exist.
    SkinTest::CTempFolder folder;
    ZelvoTest::CFakeTimerProvider timer;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

// One body with a parameter, curve, string, link and persistence list goes through a single pass.
// The formula and the link are then checked by changing gain and watching what follows.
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
    // The whole log is compared, which fixes both the wording and the order of the progress
    // messages. Objects are linked only after all of them have been set up, so an element may name
    // an object that stands further down in the file.
    EXPECT_EQ((std::vector<std::string>{"I: Parsing the model...",
                                        "I: Pre-Linking objects (managing dynamic collections)...",
                                        "I: Setting up collections count...", "I: Linking objects...",
                                        "I: Storing objects information...", "I: Cleaning..."}),
              Messages(log));
    EXPECT_STREQ("tessel", model.GetName());
    EXPECT_TRUE(model.IsEnabled());
    const IConstCurveObject* shape = GetConstCurveObject(model.GetObjects(), "shape", false);
    ASSERT_NE(nullptr, shape);
    // The formula is gain*x with gain at its default 0.25, so at x = 2 the curve gives 0.5. After
    // gain becomes 0.75 the same point gives 1.5: the curve follows the parameter rather than its
    // value at load time.
    EXPECT_FLOAT_EQ(0.5f, shape->GetValue().Evaluate(2.0f));
    // No timer tick is needed: the curve and the linked copy have the new value as soon as
    // SetValue returns.
    WritableParam("gain")->SetValue(0.75f);
    EXPECT_FLOAT_EQ(1.5f, shape->GetValue().Evaluate(2.0f));
    EXPECT_FLOAT_EQ(0.75f, Param("copy")->GetValue());
    EXPECT_STREQ("Tessel", GetConstStringObject(model.GetObjects(), "title", false)->GetValue());
    EXPECT_NE(nullptr, model.GetPersistentObjects().Get("gain"));
    EXPECT_NE(nullptr, model.GetPersistentObjects().Get("title"));
}

// The same body is loaded in two passes and then in ways that create everything. Here a and b
// survive because the link names them and kept because it is persistent, while unused, lonely and
// f are named by nobody. That f itself reads a does not keep f.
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
    // The collection is created although no element refers to it; only its content is subject to
    // the choice.
    EXPECT_TRUE(Has("c"));
    // The item's parameter is noted as the pattern c[*].x by pass 1.
    EXPECT_FALSE(Has("c[0].x"));

    // The first round parses in one pass. The second calls PreParse on its own and then Parse on
    // the same factory. In both, every listed id must exist, including those the plain two-pass
    // load above left out.
    for (bool preParseFirst : {false, true})
    {
        model.DestroyAll();
        // Each round fills a model of its own, so objects from the first round cannot satisfy the
        // checks of the second.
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

// Inside bands an item is called $band$, from its item_name. Inside views, $item_id$ is the view
// and $bands_item_id$ the band it stands for. With two bands the link joins bands[0].gain to
// views[0].copy and bands[1].gain to views[1].copy.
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
    // The parameter unused stands beside gain in the same item but is named by no link, so pass 1
    // has no pattern for it and no item creates it.
    EXPECT_FALSE(Has("bands[0].unused"));
}

// Each parameter shows one rule for deriving a range: an enumeration runs from 0 to its last
// index, a boolean from 0 to 1 unless it gives its own max, and a default outside the range is
// brought into it.
TEST_F(SkinModelFactoryTest, ParameterRangesAndEnumerations)
{
    ASSERT_TRUE(Load("<PARAM id=\"mode\" type=\"enumeration\" enum_values=\"Off;Low;High\"/>"
                     "<PARAM id=\"wide\" type=\"enumeration\" max=\"3\" enum_values=\"Off;Low;High\"/>"
                     "<PARAM id=\"count\" type=\"integer\" max=\"9\" enum_values=\"a;b\"/>"
                     "<PARAM id=\"on\" type=\"boolean\"/>"
                     "<PARAM id=\"five\" type=\"boolean\" max=\"5\"/>"
                     "<PARAM id=\"high\" min=\"0\" max=\"1\" default=\"4\" unit=\"dB\" name=\"High\"/>",
                     false));
    // Exactly one warning is expected. The parameter wide asks for max 3, which would mean four
    // values, while its list has three. The list wins, so its range ends at 2 in the table below.
    EXPECT_EQ(std::vector<std::string>{
                  "W: the number of values in the enumeration list is different from specified min/max range"},
              Errors());
    // The default of high is 4 with a range of 0 to 1, hence the expected value 1. The parameter
    // five keeps its max of 5 although it is a boolean.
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
    // An enumeration also publishes its list as a string object named after the parameter with
    // .enum_values appended. The parameter count has a list too but is an integer, so the list is
    // ignored and no such string exists for it.
    const IConstStringObject* names = GetConstStringObject(model.GetObjects(), "mode.enum_values", false);
    ASSERT_NE(nullptr, names);
    EXPECT_STREQ("Off;Low;High", names->GetValue());
    // ValueToText stores a new array in the pointer it is given, and the caller has to release it
    // with delete[]. Value 1 is the second entry of Off;Low;High, so the text is Low.
    char* text = nullptr;
    Param("mode")->GetInfo().GetValueToText()->ValueToText(text, 1.0f);
    EXPECT_STREQ("Low", text);
    delete[] text;
    EXPECT_FALSE(Has("count.enum_values"));
}

// Each case adds one faulty element to a model that otherwise holds only the parameter a. The load
// must return false and its first complaint must match the expected message character for
// character.
TEST_F(SkinModelFactoryTest, ElementErrorsAreReportedVerbatim)
{
    // The parameter a gives some cases their meaning: a string with the same id collides with it,
    // and links from a fail on their target alone. Positions in formula messages count from 1 and
    // include spaces, so in '2 ** 3' the second star is character 4.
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
        {"<SURFACE_FROM_CURVE_OVER_TIME curve_id=\"c\"/>", "E: Cannot create surface, id field is empty."},
        {"<STRING id=\"a\"/>", "E: 'a' : this object identifier already exists, use another identifier."},
        {"<PARAM_LINK from=\"a\" to=\"nowhere\"/>", "E: nowhere: Unknown identifier (object does not exist)."},
        {"<PARAM_LINK from=\"a\" to=\"f\"/><FORMULA_PARAM id=\"f\" formula=\"2\"/>",
         "E: f: Unknown parameter identifier (wrong object type)."},
        {"<FOREACH id=\"e\"/>", "E: Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& c : cases)
    {
        // The log and the model are shared by all cases. Without clearing both, the a of one case
        // would collide with the a of the next, and the first message would be about that instead
        // of the case's own fault.
        log.Clear();
        model.DestroyAll();
        EXPECT_FALSE(Load(std::string("<PARAM id=\"a\"/>") + c.element, false)) << c.element;
        std::vector<std::string> errors = Errors();
        EXPECT_FALSE(errors.empty()) << c.element;
        // EXPECT_FALSE lets the test run on after a failure, and front() on an empty vector is
        // undefined, so the comparison is made only when there is a message. Only the first is
        // compared because a general message about the failed parse can follow it.
        if (!errors.empty())
        {
            EXPECT_EQ(c.message, errors.front()) << c.element;
        }
    }
}

// Four independent groups of objects share one model, each showing one setting: when a link fires,
// whether a connection constrains its ends, how a multi link combines numbers and how one joins
// strings.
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
    // Before this write dst still has its default 7, although src started at 2. The first change
    // of src is what makes the link carry a value.
    WritableParam("src")->SetValue(3.0f);
    EXPECT_FLOAT_EQ(3.0f, Param("dst")->GetValue());
    // "False" is not "false": the constraint stays on and pulls p1 back to what p2 took.
    WritableParam("p1")->SetValue(8.0f);
    // The written 8 reaches p2, whose max is 5, so it becomes 5 there. The constraint then hands
    // that value back, and p1 ends at 5 although its own range goes to 10.
    EXPECT_FLOAT_EQ(5.0f, Param("p2")->GetValue());
    EXPECT_FLOAT_EQ(5.0f, Param("p1")->GetValue());
    // The median of the two sources 2 and 4 is the point midway between them, 3.
    EXPECT_FLOAT_EQ(3.0f, Param("mean")->GetValue());
    // The strings are joined in the order of the from list, with nothing between them.
    EXPECT_STREQ("ab", GetConstStringObject(model.GetObjects(), "joined", false)->GetValue());
}

// Every format is applied to the value 1.5. An accepted one works like the middle of a printf
// conversion: .2 gives 1.50, +.1 adds the sign, and 05.0 rounds to 2 and pads with zeros to five
// characters.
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
        // The same ids v and t are used in each case, so the objects and messages of the previous
        // case have to go first.
        log.Clear();
        model.DestroyAll();
        ASSERT_TRUE(Load(std::string("<PARAM id=\"v\" max=\"10\" default=\"1.5\"/><STRING id=\"t\"/>"
                                     "<PARAM_TO_STRING_LINK from=\"v\" to=\"t\" content=\"{value}\" value_format=\"")
                             + c.format + "\"/>",
                         false));
        const std::vector<std::string> errors = Errors();
        // A refused format costs one warning but does not fail the load, which is why the load
        // above is asserted to succeed for all cases. The link falls back to its default format.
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

// A link can publish its settings as parameters named after its id. Two links with the same ends
// are loaded, and only the settings of lk that were referred to beforehand may appear.
TEST_F(SkinModelFactoryTest, LinkPropertiesArePublishedOnlyWhenReferenced)
{
    // The references are entered before the parse, so that lk.mode and lk.enabled already count as
    // referred to while the links are built. Nothing is entered for lk.reverse or for the link
    // other.
    model.GetExposure()->AddReference("lk.mode");
    model.GetExposure()->AddReference("lk.enabled");
    const std::string path = Write("<PARAM id=\"a\"/><PARAM id=\"b\"/>"
                                   "<PARAM_LINK id=\"lk\" from=\"a\" to=\"b\" mode=\"diff\"/>"
                                   "<PARAM_LINK id=\"other\" from=\"a\" to=\"b\"/>");
    CSkinParser parser(&log);
    CSkinModelFactory factory(&log, parser, model, nullptr);
    ASSERT_TRUE(factory.Parse(path.c_str(), true));
    // A mode is published as a number; diff appears as 1. The enabled flag is 1 because the link
    // starts switched on.
    EXPECT_EQ(1.0f, Param("lk.mode")->GetValue());
    EXPECT_EQ(1.0f, Param("lk.enabled")->GetValue());
    EXPECT_FALSE(Has("lk.reverse"));
    EXPECT_FALSE(Has("other.mode"));
    EXPECT_FALSE(Has("other.enabled"));
}

// A FOREACH has as many items as the collection it names and follows it when it shrinks or grows.
// The link inside views names a copy declared after it, and it must find that object for each
// item.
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
    // The link of item 1 joins bands[1].gain to views[1].copy, so the value 4 written to the band
    // shows up in the view with the same index.
    WritableParam("bands[1].gain")->SetValue(4.0f);
    EXPECT_FLOAT_EQ(4.0f, Param("views[1].copy")->GetValue());

    DataModel::ICollection* bands = GetCollectionObject(model.GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    // Shrinking destroys the items from the end: band 0 stays, bands 1 and 2 go. The views built
    // for them go as well, so the count of views falls to 1 without a call of its own.
    bands->SetCount(1);
    EXPECT_NE(nullptr, Param("bands[0].gain"));
    EXPECT_EQ(nullptr, Param("bands[1].gain"));
    EXPECT_EQ(nullptr, Param("views[1].copy"));
    EXPECT_EQ(1, GetConstCollectionObject(model.GetObjects(), "views", false)->GetCount());
    bands->SetCount(20); // "max_count" describes the published count only
    EXPECT_EQ(20, bands->GetCount());
    // Index 19 is the last of 20 items. Both the band and its view must exist there, and the link
    // of that new item must carry values just like those built during the load.
    ASSERT_NE(nullptr, Param("views[19].copy"));
    ASSERT_NE(nullptr, WritableParam("bands[19].gain"));
    WritableParam("bands[19].gain")->SetValue(2.0f);
    EXPECT_FLOAT_EQ(2.0f, Param("views[19].copy")->GetValue());
}

// The rest of the model refers to the objects of a collection's items by their ids; when an item
// goes, every link, connection, animator, history, value parameter and FOREACH that found one of its
// objects lets go of it before the object is destroyed, and once the collection grows back each
// finds the new object under the same id: values flow to the new items as they did to the old.
// A FOREACH whose id another one holds is refused a place among the model's objects but still
// follows its collection: the model lets it leave the collection before it destroys either
// (the collection goes first, and the FOREACH read it as it went).
TEST_F(SkinModelFactoryTest, AForeachWhoseIdIsTakenLeavesItsCollectionBeforeTheModelGoes)
{
    // The first FOREACH takes the id views, so the second, which follows bands, is turned away
    // from it. The result of the load is left unasserted; the list of messages below shows that
    // this collision is the only complaint.
    Load("<FOREACH id=\"views\" collection_id=\"\"/>"
         "<COLLECTION id=\"bands\" count=\"2\"><PARAM id=\"$item_id$.solo\"/></COLLECTION>"
         "<FOREACH id=\"views\" collection_id=\"bands\"><PARAM id=\"$item_id$.copy\"/></FOREACH>");
    EXPECT_EQ(std::vector<std::string>{"E: 'views' : this object identifier already exists, use another identifier."}, Errors());
    const DataModel::IConstCollection* bands = GetConstCollectionObject(model.GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    // The refused FOREACH has not disturbed the collection it follows: both bands are there.
    EXPECT_EQ(2, bands->GetCount());
    // After this call the pointer bands must not be used any more, so the check that follows asks
    // the model for the id again instead.
    model.DestroyAll();
    EXPECT_EQ(nullptr, GetConstCollectionObject(model.GetObjects(), "bands", false));
}

TEST_F(SkinModelFactoryTest, ItemObjectsAreReleasedWhenTheirItemGoesAndFoundAgainWhenItComesBack)
{
    // Around two bands stand one object of each kind that can refer to an item: a link, a
    // connection, a multi link, an animator, a history, a curve value and a FOREACH over the
    // nested taps of band 0. All of them live outside bands and outlast its items.
    ASSERT_TRUE(Load("<COLLECTION id=\"bands\" count=\"2\" max_count=\"4\">"
                     "<PARAM id=\"$item_id$.gain\" max=\"100\"/><CURVE id=\"$item_id$.shape\" y_max=\"100\"/>"
                     "<COLLECTION id=\"$item_id$.taps\" count=\"3\" item_name=\"tap\"><PARAM id=\"$tap$.level\"/></COLLECTION>"
                     "</COLLECTION>"
                     "<PARAM id=\"master\" max=\"100\"/><PARAM id=\"other\" max=\"100\"/><PARAM id=\"loudest\" max=\"100\"/>"
                     "<PARAM_LINK from=\"master\" to=\"bands[0].gain\"/>"
                     "<PARAM_CONNECTION id1=\"other\" id2=\"bands[1].gain\"/>"
                     "<PARAM_MULTI_LINK from=\"bands[0].gain;bands[1].gain\" to=\"loudest\" mux_function=\"max\"/>"
                     "<PARAM_ANIMATOR id=\"glide\" param_id=\"bands[1].gain\"/>"
                     "<CURVE_FROM_PARAM_OVER_TIME id=\"history\" param_id=\"bands[0].gain\"/>"
                     "<CURVE_VALUE_PARAM id=\"at\" curve_id=\"bands[1].shape\" x_param_id=\"master\"/>"
                     // Built after the bands, an item of views finds the taps of band 0.
                     "<COLLECTION id=\"views\" count=\"1\"><FOREACH id=\"$item_id$.mirror\" collection_id=\"bands[0].taps\" "
                     "item_name=\"tap\"><PARAM id=\"$tap$.copy\"/></FOREACH></COLLECTION>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    // These three pointers stay valid through the loop because their objects are not part of a
    // band. Objects inside a band are looked up by id each time, as a kept pointer would refer to
    // a destroyed item after the first shrink.
    const IConstCurveObject* history = GetConstCurveObject(model.GetObjects(), "history", false);
    DataModel::ICollection* bands = GetCollectionObject(model.GetObjects(), "bands", false);
    const DataModel::IConstCollection* mirror = GetConstCollectionObject(model.GetObjects(), "views[0].mirror", false);
    ASSERT_TRUE(history != nullptr && bands != nullptr && mirror != nullptr);

    // Values flow to the items, whichever items stand under the ids: the first ones, and those
    // built again after the collection shrank and grew, twice.
    float value = 1.0f;
    // The value rises with every write and no round resets it, so a check cannot pass on a number
    // left from before, and the latest write is always the largest for the max link. Three writes
    // in round 0 and five in each later round take it from 1 to 14, within the ranges of 100.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        if (round > 0)
        {
            // Taking the bands away also destroys the nested taps of band 0, so the mirror that
            // follows them loses its items, although views[0] itself stays.
            bands->SetCount(0);
            EXPECT_EQ(nullptr, Param("bands[0].gain"));
            EXPECT_FALSE(Has("views[0].mirror[0].copy"));
            // Everything that found an item's object is used while the items are gone; the
            // sanitizer sees any that still points at a gone one.
            WritableParam("master")->SetValue(value += 1.0f);
            WritableParam("other")->SetValue(value += 1.0f);
            WritableParam("glide")->SetValue(1.0f);
            timer.Tick();
            history->GetValue().Evaluate(-0.1f);
            // Without a curve to read, the value parameter falls to 0 instead of keeping its last
            // reading.
            EXPECT_FLOAT_EQ(0.0f, Param("at")->GetValue()) << "the curve value let go of its curve";
            // The new items receive what was written while they were gone. In round 1, master was
            // set to 5 and other to 6 in between, and bands[0].gain must be 5 straight after the
            // collection has grown.
            bands->SetCount(2);
            EXPECT_FLOAT_EQ(Param("master")->GetValue(), Param("bands[0].gain")->GetValue())
                << "the link gives the new target its source's value at once";
        }
        // In round 1 these writes give 7 to band 0 through the link and 8 to band 1 through the
        // connection, so the larger, loudest, is 8. Writing 9 directly to band 0 then makes
        // loudest 9.
        WritableParam("master")->SetValue(value += 1.0f);
        EXPECT_FLOAT_EQ(value, Param("bands[0].gain")->GetValue());
        WritableParam("other")->SetValue(value += 1.0f);
        EXPECT_FLOAT_EQ(value, Param("bands[1].gain")->GetValue());
        EXPECT_FLOAT_EQ(value, Param("loudest")->GetValue()) << "the multi link follows both bands";
        WritableParam("bands[0].gain")->SetValue(value += 1.0f);
        EXPECT_FLOAT_EQ(value, Param("loudest")->GetValue());
        // The constant differs from round to round, 3, 4 and 5, so the value parameter must be
        // reading the curve of the rebuilt item. As the curve is flat, the position given by
        // master does not affect the result.
        GetCurveObject(model.GetObjects(), "bands[1].shape", false)->SetValue(Math::CConstantFunction(3.0f + round));
        EXPECT_FLOAT_EQ(3.0f + round, Param("at")->GetValue());
        // The mirror's own object never went away; it has found the new taps of band 0 and has
        // three items again.
        EXPECT_EQ(3, mirror->GetCount());
        EXPECT_TRUE(Has("views[0].mirror[2].copy"));
        // The tick and the evaluation make the history work with the item that now stands under
        // its id. The result is not compared; the point is that both run on a live object.
        timer.Tick();
        history->GetValue().Evaluate(-0.1f);
    }
}

// A connection made again may build items (a link that sets a collection's count): connections
// waiting for the ids of those items find them as they come.
TEST_F(SkinModelFactoryTest, ConnectionsWaitingForItemsThatAReconnectionBuildsFindThem)
{
    // Two links depend on each other through a collection: the first sets the count of taps from a
    // parameter inside band 0, and that count decides whether taps[1].level, the target of the
    // second link, exists at all.
    ASSERT_TRUE(Load("<COLLECTION id=\"bands\" count=\"1\"><PARAM id=\"$item_id$.taps\" max=\"100\" default=\"2\"/>"
                     "</COLLECTION>"
                     "<COLLECTION id=\"taps\" count=\"0\"><PARAM id=\"$item_id$.level\" max=\"100\"/></COLLECTION>"
                     "<PARAM id=\"source\" max=\"100\"/>"
                     "<PARAM_LINK from=\"bands[0].taps\" to=\"taps.count\"/>"
                     "<PARAM_LINK from=\"source\" to=\"taps[1].level\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    DataModel::ICollection* bands = GetCollectionObject(model.GetObjects(), "bands", false);
    DataModel::ICollection* taps = GetCollectionObject(model.GetObjects(), "taps", false);
    ASSERT_TRUE(bands != nullptr && taps != nullptr);
    // The file gives taps a count of 0; the default 2 of bands[0].taps has replaced it through the
    // link during the load.
    EXPECT_EQ(2, taps->GetCount()) << "set through the link";

    // With the band gone the first link has no source, so taps stays at 0 and the second link has
    // no target. Both are waiting when the band returns.
    bands->SetCount(0);
    taps->SetCount(0);
    // Band 0 comes back: its link sets the count of taps, whose items the other link waits for.
    bands->SetCount(1);
    EXPECT_EQ(2, taps->GetCount());
    // The value reaches taps[1].level only if the second link noticed the item that appeared while
    // the first link was being connected again.
    WritableParam("source")->SetValue(7.0f);
    ASSERT_NE(nullptr, Param("taps[1].level"));
    EXPECT_FLOAT_EQ(7.0f, Param("taps[1].level")->GetValue());
}

// The timed objects of a model file, loaded in both passes: each runs on the model's timer with the
// period and length its element gives (a history records 5000 ms unless told otherwise), connects
// to a source declared after it, starts paused when asked, and is not made when nothing refers to it.
TEST_F(SkinModelFactoryTest, AnimatorsAndHistoriesRunOnTheModelsTimer)
{
    // The list of exposed objects at the end counts as a reference to each id in it, which carries
    // the timed objects through the two-pass load. Naming short.paused and short.refresh_time_ms
    // there also has those two properties published.
    const std::string timed =
        "<PARAM id=\"level\" max=\"10\"/>"
        "<CURVE_FROM_PARAM_OVER_TIME id=\"history\" param_id=\"level\"/>"
        "<CURVE_FROM_PARAM_OVER_TIME id=\"short\" param_id=\"later\" duration_ms=\"2000\" refresh_time_ms=\"20\" "
        "paused=\"true\"/>"
        "<SURFACE_FROM_CURVE_OVER_TIME id=\"waterfall\" curve_id=\"shape\" duration_ms=\"1000\" refresh_time_ms=\"100\"/>"
        "<SURFACE_FROM_CURVE_OVER_TIME id=\"longer\" curve_id=\"shape\"/>"
        "<PARAM_ANIMATOR id=\"glide\" param_id=\"target\" duration_ms=\"100\" refresh_time_ms=\"10\"/>"
        "<PARAM id=\"later\" max=\"10\"/><CURVE id=\"shape\" x_max=\"20\" y_max=\"10\"/><PARAM id=\"target\" max=\"10\"/>"
        "<EXPOSED_OBJECTS object_ids=\"history;short;waterfall;longer;glide;short.paused;short.refresh_time_ms\"/>";
    ASSERT_TRUE(Load(timed + "<CURVE_FROM_PARAM_OVER_TIME id=\"unused\" param_id=\"level\"/>"));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    EXPECT_FALSE(Has("unused")) << "nothing refers to it";
    // The fake timer provider lists each registration with its period as the second value.
    // Counting them by period shows how many objects asked for each rate.
    std::map<int, int> periods;
    for (const auto& registered : timer.registered)
        ++periods[registered.second];

    using DataModel::Objects::CCaptureParamAnimation;
    using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
    using DataModel::Objects::CCurveFromParamOverTime;
    // The casts give null if an element made an object of another type, so the single assertion
    // below covers both existence and type.
    auto* history = dynamic_cast<CCurveFromParamOverTime*>(GetConstCurveObject(model.GetObjects(), "history", false));
    auto* recent = dynamic_cast<CCurveFromParamOverTime*>(GetConstCurveObject(model.GetObjects(), "short", false));
    auto* waterfall =
        dynamic_cast<CCaptureSurfaceFromCurveOverTime*>(GetConstSurfaceObject(model.GetObjects(), "waterfall", false));
    auto* longer =
        dynamic_cast<CCaptureSurfaceFromCurveOverTime*>(GetConstSurfaceObject(model.GetObjects(), "longer", false));
    auto* glide = dynamic_cast<CCaptureParamAnimation*>(WritableParam("glide"));
    ASSERT_TRUE(history != nullptr && recent != nullptr && waterfall != nullptr && longer != nullptr && glide != nullptr);

    // Through the const references the const form of GetInfo is called, which is all that reading
    // the axes needs.
    const CCurveFromParamOverTime& constHistory = *history;
    const CCurveFromParamOverTime& constRecent = *recent;
    // The time axis is in seconds and ends at 0, the present, so 5000 ms of history begins at -5
    // and the 2000 ms of short at -2.
    EXPECT_FLOAT_EQ(-5.0f, constHistory.GetInfo().GetXInfo().GetMin()) << "5000 ms by default";
    EXPECT_EQ(50, history->GetRefreshTime());
    EXPECT_FLOAT_EQ(-2.0f, constRecent.GetInfo().GetXInfo().GetMin());
    EXPECT_EQ(20, recent->GetRefreshTime());
    EXPECT_EQ(100, waterfall->GetRefreshTime());
    // The y axis of the surface is the x axis of the curve it records. Its 20 comes from x_max of
    // shape, which stands later in the file.
    EXPECT_FLOAT_EQ(20.0f, static_cast<const CCaptureSurfaceFromCurveOverTime&>(*waterfall).GetInfo().GetYInfo().GetMax())
        << "the curve declared after it is its source";
    // A surface history's length is its time axis, from the oldest curve it keeps up to now: the
    // element's "duration_ms", else 5 s (its object's own length is 10 s).
    const struct
    {
        const CCaptureSurfaceFromCurveOverTime* surface;
        float oldest;
    } surfaces[] = {{waterfall, -1.0f}, {longer, -5.0f}};
    for (const auto& surface : surfaces)
    {
        EXPECT_FLOAT_EQ(surface.oldest, surface.surface->GetInfo().GetXInfo().GetMin());
        EXPECT_FLOAT_EQ(0.0f, surface.surface->GetInfo().GetXInfo().GetMax());
    }
    EXPECT_EQ(100, longer->GetRefreshTime());
    // The one timer at 20 ms belongs to short. The two at 100 ms are waterfall, which asks for
    // that period, and longer, which gives none and gets the same.
    EXPECT_EQ(1, periods[20]);
    EXPECT_EQ(2, periods[100]);
    EXPECT_EQ(100, glide->GetDuration());
    EXPECT_EQ(10, glide->GetRefreshTime());

    // The published refresh time starts from the history's own period.
    const IConstParamObject* refresh = Param("short.refresh_time_ms");
    ASSERT_NE(nullptr, refresh);
    EXPECT_FLOAT_EQ(20.0f, refresh->GetValue());
    // The value and the default differ on purpose: the value is the 20 ms from the element, while
    // the default stays at the 50 ms a history uses when its element gives no period.
    EXPECT_FLOAT_EQ(50.0f, refresh->GetInfo().GetDefault());

    // Paused, the history records nothing; running, it records the parameter declared after it.
    ZelvoTest::CFakeClock clock;
    // The history and the animator both read this clock from here on, so time moves only where the
    // test advances it and the results do not depend on how fast the test runs.
    recent->GetClock().SetClockSource(&clock);
    glide->GetTimeLink().GetClock().SetClockSource(&clock);
    // The clock is moved before the tick, so that each tick sees 20 ms gone by, which is the
    // refresh time of short. Three ticks cover 60 ms of its 2000 ms.
    const auto runFor = [&](int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
        {
            clock.AdvanceMs(20.0);
            timer.Tick();
        }
    };
    // The parameter later is 7 throughout, so the reading of 0 at the present shows that a paused
    // history takes nothing in, and the later reading of 7 shows that it records once running.
    WritableParam("later")->SetValue(7.0f);
    runFor(3);
    EXPECT_FLOAT_EQ(0.0f, recent->GetValue().Evaluate(0.0f)) << "paused";
    ASSERT_NE(nullptr, WritableParam("short.paused"));
    EXPECT_FLOAT_EQ(1.0f, Param("short.paused")->GetValue());
    // The published parameter works in both directions: it started at 1 from the paused attribute,
    // and writing 0 sets the history going.
    WritableParam("short.paused")->SetValue(0.0f);
    runFor(3);
    EXPECT_FLOAT_EQ(7.0f, recent->GetValue().Evaluate(0.0f));

    // The animator glides the parameter it was connected to over its 100 ms.
    glide->SetValue(8.0f);
    clock.AdvanceMs(50.0);
    timer.Tick();
    const float halfway = Param("target")->GetValue();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 8.0f);
    clock.AdvanceMs(60.0);
    timer.Tick();
    EXPECT_FLOAT_EQ(8.0f, Param("target")->GetValue());

    // Without the unreferenced element the model runs the same timers: it made none.
    model.DestroyAll();
    // The second model gets its own timer provider, so its registrations can be counted apart from
    // those of the first model.
    ZelvoTest::CFakeTimerProvider otherTimer;
    CSkinModel plain(&otherTimer, nullptr, nullptr);
    const std::string path = Write(timed);
    CSkinParser parser(&log);
    CSkinModelFactory factory(&log, parser, plain, nullptr);
    ASSERT_TRUE(factory.Parse(path.c_str(), true));
    std::map<int, int> plainPeriods;
    for (const auto& registered : otherTimer.registered)
        ++plainPeriods[registered.second];
    // The maps can be compared as wholes because the lookups above used only periods that were
    // present. Reading an absent key with the index operator would have added an entry of 0 and
    // made the maps differ.
    EXPECT_EQ(plainPeriods, periods);
}

// A formula surface read at two parameters, and its description passed on as the value's.
TEST_F(SkinModelFactoryTest, ASurfaceValueReadsAFormulaSurfaceAtTwoParameters)
{
    // The value parameter v stands before the surface it reads, so it can find the surface only
    // once all objects exist. Its unit and its max are taken from z_unit and z_max of the surface.
    ASSERT_TRUE(Load("<PARAM id=\"k\" max=\"10\" default=\"1\"/><PARAM id=\"px\" max=\"10\" default=\"2\"/>"
                     "<PARAM id=\"py\" max=\"10\" default=\"3\"/>"
                     "<SURFACE_VALUE_PARAM id=\"v\" surface_id=\"s\" x_param_id=\"px\" y_param_id=\"py\"/>"
                     "<FORMULA_SURFACE id=\"s\" formula=\"u*v+k\" x_variable=\"u\" y_variable=\"v\" z_max=\"100\" "
                     "z_unit=\"dB\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    const IConstParamObject* value = Param("v");
    ASSERT_NE(nullptr, value);
    // The formula is u*v+k, with u from px and v from py: 2*3+1 is 7. Then k = 2 gives 8, px = 4
    // gives 4*3+2 = 14, and py = 0.5 gives 4*0.5+2 = 4.
    EXPECT_FLOAT_EQ(7.0f, value->GetValue());
    EXPECT_STREQ("dB", value->GetInfo().GetUnit());
    EXPECT_FLOAT_EQ(100.0f, value->GetInfo().GetMax());
    WritableParam("k")->SetValue(2.0f);
    EXPECT_FLOAT_EQ(8.0f, value->GetValue()) << "the formula's parameter";
    WritableParam("px")->SetValue(4.0f);
    EXPECT_FLOAT_EQ(14.0f, value->GetValue()) << "the x parameter";
    WritableParam("py")->SetValue(0.5f);
    EXPECT_FLOAT_EQ(4.0f, value->GetValue()) << "the y parameter";

    // The second load leaves out y_param_id. The element's own message comes first and the general
    // one about the failed parse follows it.
    log.Clear();
    model.DestroyAll();
    EXPECT_FALSE(Load("<SURFACE_VALUE_PARAM id=\"w\" surface_id=\"s\" x_param_id=\"px\"/>"
                      "<FORMULA_SURFACE id=\"s\" formula=\"x*y\"/><PARAM id=\"px\"/>",
                      false));
    EXPECT_EQ((std::vector<std::string>{"E: Cannot create surface, an id field is missing.",
                                        "E: Fatal error: model parsing failed"}),
              Errors());
}

// The links of curves, and the timed links of parameters, which move their target on the model's
// timer over their duration (at once for a duration of 0).
TEST_F(SkinModelFactoryTest, CurveMultiLinksAndAnimatedLinksCarryTheirValues)
{
    // The two animated links share their source but differ in duration: quick takes no time at
    // all, while the other runs for 100000000 ms, about 28 hours.
    ASSERT_TRUE(Load("<CURVE id=\"a\" y_max=\"10\"/><CURVE id=\"b\" y_max=\"10\"/><CURVE id=\"sum\" y_max=\"100\"/>"
                     "<CURVE_MULTI_LINK from=\"a;b\" to=\"sum\" mux_function=\"+\"/>"
                     "<PARAM id=\"from\" max=\"10\"/><PARAM id=\"now\" max=\"10\"/><PARAM id=\"slowly\" max=\"10\"/>"
                     "<PARAM_ANIMATED_LINK id=\"quick\" from=\"from\" to=\"now\" duration_ms=\"0\" refresh_time_ms=\"15\"/>"
                     "<PARAM_ANIMATED_LINK from=\"from\" to=\"slowly\" duration_ms=\"100000000\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    GetCurveObject(model.GetObjects(), "a", false)->SetValue(Math::CConstantFunction(2.0f));
    GetCurveObject(model.GetObjects(), "b", false)->SetValue(Math::CConstantFunction(3.0f));
    EXPECT_FLOAT_EQ(5.0f, GetConstCurveObject(model.GetObjects(), "sum", false)->GetValue().Evaluate(0.5f));

    // With a duration of 0 the value passes within SetValue, before any tick. The slow link has to
    // wait for the timer, so its target is still 0.
    WritableParam("from")->SetValue(6.0f);
    EXPECT_FLOAT_EQ(6.0f, Param("now")->GetValue());
    EXPECT_FLOAT_EQ(0.0f, Param("slowly")->GetValue()) << "nothing moves before the timer ticks";
    timer.Tick();
    // One second is a hundred-thousandth of that glide, so the target may have moved a little but
    // stays far below the limit.
    EXPECT_LT(Param("slowly")->GetValue(), 0.01f) << "a glide of more than a day has barely begun";
    std::map<int, int> periods;
    for (const auto& registered : timer.registered)
        ++periods[registered.second];
    // The link without a duration still registers its one timer at the 15 ms its element gives,
    // and publishes the same number as quick.refresh_time_ms.
    EXPECT_EQ(1, periods[15]);
    ASSERT_NE(nullptr, Param("quick.refresh_time_ms"));
    EXPECT_FLOAT_EQ(15.0f, Param("quick.refresh_time_ms")->GetValue());
    ASSERT_NE(nullptr, WritableParam("quick.enabled"));
    // Once disabled, the link ignores the change of its source from 6 to 1, and the tick does not
    // bring it through later either.
    WritableParam("quick.enabled")->SetValue(0.0f);
    WritableParam("from")->SetValue(1.0f);
    timer.Tick();
    EXPECT_FLOAT_EQ(6.0f, Param("now")->GetValue()) << "disabled";
}

// A curve multi link combines its sources in their written order with the function it names: a
// sum, difference, product or quotient, the sum for a name it does not know or none at all.
TEST_F(SkinModelFactoryTest, CurveMultiLinksCombineTheirSourcesAsTheirFunctionSays)
{
    // The sources are taken from left to right: 12+3+2 is 17, 12-3-2 is 7, 12*3*2 is 72 and 12/3/2
    // is 2. The order matters for the difference and the quotient.
    const struct
    {
        const char* target;
        const char* muxFunction; // null: none written
        float expected;          // of 12, 3 and 2
    } links[] = {
        {"sum", "+", 17.0f},     {"difference", "-", 7.0f}, {"product", "*", 72.0f},
        {"quotient", "/", 2.0f}, {"unknown", "x", 17.0f},   {"unnamed", nullptr, 17.0f},
    };
    std::string body = "<CURVE id=\"a\" y_max=\"100\"/><CURVE id=\"b\" y_max=\"100\"/><CURVE id=\"c\" y_max=\"100\"/>";
    // Each entry adds a target curve and a multi link from the same three sources, so one model
    // holds all the functions side by side. The range of 100 leaves room for the largest result,
    // 72.
    for (const auto& link : links)
    {
        body += std::string("<CURVE id=\"") + link.target + "\" y_max=\"100\"/><CURVE_MULTI_LINK from=\"a;b;c\" to=\"" +
                link.target + "\"";
        // The attribute is left out altogether for a null entry, which is a different input from a
        // name the link does not know; both end up as the sum.
        if (link.muxFunction != nullptr)
            body += std::string(" mux_function=\"") + link.muxFunction + "\"";
        body += "/>";
    }
    ASSERT_TRUE(Load(body, false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    GetCurveObject(model.GetObjects(), "a", false)->SetValue(Math::CConstantFunction(12.0f));
    GetCurveObject(model.GetObjects(), "b", false)->SetValue(Math::CConstantFunction(3.0f));
    GetCurveObject(model.GetObjects(), "c", false)->SetValue(Math::CConstantFunction(2.0f));
    for (const auto& link : links)
        EXPECT_FLOAT_EQ(link.expected, GetConstCurveObject(model.GetObjects(), link.target, false)->GetValue().Evaluate(0.5f))
            << link.target;

    // The combination follows each source's later changes.
    GetCurveObject(model.GetObjects(), "c", false)->SetValue(Math::CConstantFunction(4.0f));
    EXPECT_FLOAT_EQ(5.0f, GetConstCurveObject(model.GetObjects(), "difference", false)->GetValue().Evaluate(0.5f));
    EXPECT_FLOAT_EQ(1.0f, GetConstCurveObject(model.GetObjects(), "quotient", false)->GetValue().Evaluate(0.5f));
}

// The id lists of a model file: what its state keeps and what other models may import.
TEST_F(SkinModelFactoryTest, PersistentAndExposedObjectsAreListedById)
{
    // The second persistence list carries both attributes, and only param_ids is read: p becomes
    // persistent and q does not.
    ASSERT_TRUE(Load("<PARAM id=\"p\"/><PARAM id=\"q\"/><CURVE id=\"c\"/><STRING id=\"t\"/>"
                     "<PERSISTENT_OBJECTS object_ids=\"c;t\"/>"
                     "<PERSISTENT_OBJECTS param_ids=\"p\" object_ids=\"q\"/>"
                     "<EXPOSED_OBJECTS object_ids=\"p;c\"/><EXPOSED_OBJECTS object_ids=\"\"/>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    EXPECT_EQ((std::set<std::string>{"c", "p", "t"}), SkinTest::Ids(model.GetPersistentObjects()))
        << "param_ids wins over object_ids";
    EXPECT_EQ((std::set<std::string>{"c", "p"}), SkinTest::Ids(model.GetExposedObjects()));

    // Ids that cannot be listed give warnings, yet the load succeeds. The warning about
    // persistence comes first although its element stands last, so the order of messages is not
    // the order in the file.
    log.Clear();
    model.DestroyAll();
    EXPECT_TRUE(Load("<PARAM id=\"p\"/><EXPOSED_OBJECTS object_ids=\"p;nothing\"/><EXPOSED_OBJECTS object_ids=\"p\"/>"
                     "<PERSISTENT_OBJECTS object_ids=\"nothing\"/>",
                     false));
    EXPECT_EQ((std::vector<std::string>{"W: nothing: cannot make object persistent (already persistent or unknown "
                                        "object).",
                                        "W: nothing: cannot expose object (already exposed or unknown object).",
                                        "W: p: cannot expose object (already exposed or unknown object)."}),
              Errors());
}

// An element may land in both id lists; an id listed twice, or persistent in an item's model but
// not made so again in the model that holds the collection, is a warning and no failure.
TEST_F(SkinModelFactoryTest, PersistenceAndExposureListsWarnOfWhatTheyCannotList)
{
    // The tail shared by the persistence warnings; each use puts W: and the id in front of it.
    const std::string persistenceWarning = ": cannot make object persistent (already persistent or unknown object).";
    // The flags take effect only when written exactly as true: with TRUE and 1 the last case ends
    // in neither list, and no warning is given. In the two cases before it, the flag has already
    // listed the object, so the list that follows finds it there and warns.
    const struct
    {
        const char* body;
        std::set<std::string> persistent;
        std::set<std::string> exposed;
        std::vector<std::string> warnings;
    } cases[] = {
        {"<PARAM id=\"p\" persistent=\"true\" exposed=\"true\"/>", {"p"}, {"p"}, {}},
        {"<PARAM id=\"p\" persistent=\"true\"/><PERSISTENT_PARAMS param_ids=\"p\"/>", {"p"}, {},
         {"W: p" + persistenceWarning}},
        {"<STRING id=\"s\" exposed=\"true\"/><EXPOSED_OBJECTS object_ids=\"s\"/>", {}, {"s"},
         {"W: s: cannot expose object (already exposed or unknown object)."}},
        {"<PARAM id=\"p\" persistent=\"TRUE\" exposed=\"1\"/>", {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        model.DestroyAll();
        EXPECT_TRUE(Load(c.body, false)) << c.body;
        EXPECT_EQ(c.warnings, Errors()) << c.body;
        EXPECT_EQ(c.persistent, SkinTest::Ids(model.GetPersistentObjects())) << c.body;
        EXPECT_EQ(c.exposed, SkinTest::Ids(model.GetExposedObjects())) << c.body;
    }

    // Built with a secondary model, as a collection item is: a persistent id is made persistent
    // in both, and one that the secondary model keeps persistent already is a warning.
    log.Clear();
    model.DestroyAll();
    // The model that plays the holder of the collection already has a persistent object under the
    // id taken when the item's file is parsed.
    ASSERT_TRUE(Load("<PARAM id=\"taken\" persistent=\"true\"/>", false));
    {
        // The objects built here are registered in both models, but item is destroyed at the end
        // of this block. They therefore have to be taken out of the outer model first. The
        // comparison of pointers below picks only ids under which both hold the same object, so an
        // object that belongs to the outer model alone stays.
        CSkinModel item(&timer, nullptr, nullptr);
        const std::string path = folder.Write(
            "item.model", "<MODEL><PARAM id=\"own\" persistent=\"true\"/><PARAM id=\"taken\" persistent=\"true\"/></MODEL>");
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, item, &model);
        log.Clear();
        factory.Parse(path.c_str(), false);
        EXPECT_EQ((std::set<std::string>{"own", "taken"}), SkinTest::Ids(model.GetPersistentObjects()));
        EXPECT_EQ((std::set<std::string>{"own", "taken"}), SkinTest::Ids(item.GetPersistentObjects()));
        const std::vector<std::string> messages = Errors();
        // The warning is searched for among all messages instead of being compared with the whole
        // list, because the clash over the id taken may be reported in other ways as well.
        EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "W: taken" + persistenceWarning))
            << testing::PrintToString(messages);
        // The item's objects leave the model that holds it before they go, as a collection's do.
        for (const std::string& id : SkinTest::Ids(item.GetObjects()))
            if (model.GetObjects().Get(id.c_str()) == item.GetObjects().Get(id.c_str()))
                model.RemoveObject(id.c_str());
        item.DisconnectAll();
    }
}

// The objects a model holds before its file is read (the plug-in's proxies) take the refresh time
// of the root element, unless an attribute named after the object gives its own; without either
// they keep theirs. Objects the file makes keep the times their elements give.
TEST_F(SkinModelFactoryTest, TheRootSetsTheRefreshTimesOfTheObjectsRegisteredBeforeIt)
{
    using DataModel::Objects::CCaptureParam;
    using DataModel::Objects::CConstCaptureParamTimerProxy;
    // The three sources last for the whole test, while the proxies on them are made anew for each
    // case.
    CCaptureParam sources[3];
    const char* const ids[] = {"dsp.output0", "dsp.output1", "dsp.output2"};
    // The starting refresh time is read from a temporary proxy, so the expected values hold
    // whatever that number is.
    const int initial = CConstCaptureParamTimerProxy(sources[0], timer).GetRefreshTime();
    // In the first case the root gives 20 to all and the attribute named after dsp.output1
    // overrides it with 100. In the second only dsp.output2 has a time, and in the third nothing
    // is set, so the others keep what they had.
    const struct
    {
        const char* rootAttributes;
        int expected[3];
    } cases[] = {
        {"refresh_time_ms=\"20\" dsp.output1_refresh_time=\"100\"", {20, 100, 20}},
        {"dsp.output2_refresh_time=\"30\"", {initial, initial, 30}},
        {"", {initial, initial, initial}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rootAttributes);
        // New proxies for each case, since a time set by one case would otherwise carry over to
        // the next. They and the plain parameter are declared before the model and so outlast it,
        // which matters because the model is given plain pointers to them.
        std::vector<std::unique_ptr<CConstCaptureParamTimerProxy> > proxies;
        for (CCaptureParam& source : sources)
            proxies.emplace_back(new CConstCaptureParamTimerProxy(source, timer));
        CCaptureParam plain;
        CSkinModel local(&timer, nullptr, &log);
        for (std::size_t i = 0; i < proxies.size(); ++i)
            ASSERT_TRUE(local.RegisterParam(ids[i], static_cast<ModelTypes::IConstParamTimerProxy*>(proxies[i].get()),
                                            eExposeObject, 0));
        // A parameter registered as an ordinary object stands beside the proxies, and the root's
        // refresh times must not make the load fail over it.
        ASSERT_TRUE(local.RegisterParam("plain", static_cast<IParamObject*>(&plain), eExposeObject, 0));
        const std::string path =
            folder.Write("model.model", std::string("<MODEL id=\"tessel\" ") + c.rootAttributes + ">"
                                            "<PARAM id=\"p\"/><CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\"/></MODEL>");
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, local, nullptr);
        ASSERT_TRUE(factory.Parse(path.c_str(), false));
        for (std::size_t i = 0; i < proxies.size(); ++i)
            EXPECT_EQ(c.expected[i], proxies[i]->GetRefreshTime()) << ids[i];
        auto* history =
            dynamic_cast<DataModel::Objects::CCurveFromParamOverTime*>(GetConstCurveObject(local.GetObjects(), "h", false));
        ASSERT_NE(nullptr, history);
        // The history made by the file stays at its own 50 ms in every case, also in the first,
        // where the root asks for 20.
        EXPECT_EQ(50, history->GetRefreshTime());
        // The connections are undone while all objects taking part in them still exist, before the
        // end of the loop body destroys the model and then the proxies.
        local.DisconnectAll();
    }
}

// A curve starts flat at its y default; a formula curve names its variable, and its other names
// are parameters, found in both passes ("x" too, when the variable is another).
TEST_F(SkinModelFactoryTest, CurvesStartFlatAndFormulaCurvesNameTheirVariable)
{
    // The curves and the surface are exposed and thereby kept in the two-pass load. The parameters
    // gain and x are not, so they exist only because pass 1 found their names in the formulas.
    ASSERT_TRUE(Load("<PARAM id=\"gain\" max=\"10\" default=\"2\"/><PARAM id=\"x\" max=\"10\" default=\"5\"/>"
                     "<CURVE id=\"flat\" x_min=\"-1\" x_max=\"1\" x_unit=\"Hz\" y_max=\"1\" y_default=\"0.5\" "
                     "y_name=\"Level\" exposed=\"true\"/>"
                     "<FORMULA_CURVE id=\"scaled\" variable=\"t\" formula=\"t*gain\" exposed=\"true\"/>"
                     "<FORMULA_CURVE id=\"shifted\" variable=\"t\" formula=\"t+x\" exposed=\"true\"/>"
                     "<FORMULA_SURFACE id=\"plane\" x_variable=\"u\" y_variable=\"v\" formula=\"u*v+x\" "
                     "exposed=\"true\"/>",
                     true));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    const IConstCurveObject* flat = GetConstCurveObject(model.GetObjects(), "flat", false);
    ASSERT_NE(nullptr, flat);
    // Both ends of the x range and a point between them give the same 0.5, so the curve is flat
    // from the start.
    for (float x : {-1.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(0.5f, flat->GetValue().Evaluate(x)) << x;
    EXPECT_FLOAT_EQ(-1.0f, flat->GetInfo().GetXInfo().GetMin());
    EXPECT_STREQ("Hz", flat->GetInfo().GetXInfo().GetUnit());
    EXPECT_STREQ("Level", flat->GetInfo().GetYInfo().GetName());

    const IConstCurveObject* scaled = GetConstCurveObject(model.GetObjects(), "scaled", false);
    const IConstCurveObject* shifted = GetConstCurveObject(model.GetObjects(), "shifted", false);
    const IConstSurfaceObject* plane = GetConstSurfaceObject(model.GetObjects(), "plane", false);
    ASSERT_TRUE(scaled != nullptr && shifted != nullptr && plane != nullptr);
    // With gain 2 and x 5: t*gain at 3 is 6, t+x at 1 is 6, and u*v+x at (2, 3) is 11. Here x is
    // the parameter, as the formulas name t, u and v as their variables.
    EXPECT_FLOAT_EQ(6.0f, scaled->GetValue().Evaluate(3.0f));
    EXPECT_FLOAT_EQ(6.0f, shifted->GetValue().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(11.0f, plane->GetValue().Evaluate(2.0f, 3.0f));
    // With gain 4 and x 1 the same points give 3*4 = 12, 1+1 = 2 and 2*3+1 = 7.
    WritableParam("gain")->SetValue(4.0f);
    WritableParam("x")->SetValue(1.0f);
    EXPECT_FLOAT_EQ(12.0f, scaled->GetValue().Evaluate(3.0f));
    EXPECT_FLOAT_EQ(2.0f, shifted->GetValue().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(7.0f, plane->GetValue().Evaluate(2.0f, 3.0f));
}

// A collection without an id publishes its count as ".count" when something refers to that name.
// Several such collections share the name: the first one keeps it, and the file still loads when
// every name counts as referred to.
TEST_F(SkinModelFactoryTest, ACollectionWithoutAnIdPublishesItsCountUnderDotCount)
{
    const std::string anonymous = "<COLLECTION id=\"\" count=\"2\"><PARAM id=\"$item_id$.p\"/></COLLECTION>";
    ASSERT_TRUE(Load(anonymous, true));
    EXPECT_FALSE(Has(".count")) << "nothing refers to it";

    log.Clear();
    model.DestroyAll();
    // The link's from attribute is the reference that was absent in the first load, so the count
    // is now published. It works both ways: the link reads the initial 2, and writing 3 through
    // the parameter reaches n.
    ASSERT_TRUE(Load(anonymous + "<PARAM id=\"n\" max=\"10\"/><PARAM_LINK from=\".count\" to=\"n\"/>", true));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    ASSERT_NE(nullptr, WritableParam(".count"));
    EXPECT_FLOAT_EQ(2.0f, Param("n")->GetValue());
    WritableParam(".count")->SetValue(3.0f);
    EXPECT_FLOAT_EQ(3.0f, Param("n")->GetValue());

    log.Clear();
    model.DestroyAll();
    // A single pass treats every name as referred to, so both collections without an id want to
    // publish .count. The first keeps the name with its 2, the second goes without and no message
    // is logged, while bands publishes under its own id.
    ASSERT_TRUE(Load(anonymous + "<COLLECTION id=\"\" count=\"3\"><PARAM id=\"$item_id$.q\"/></COLLECTION>"
                                 "<COLLECTION id=\"bands\" count=\"4\"><PARAM id=\"$item_id$.r\"/></COLLECTION>"
                                 "<FOREACH collection_id=\"bands\"><PARAM id=\"$item_id$.s\"/></FOREACH>",
                     false))
        << testing::PrintToString(Errors());
    EXPECT_EQ(std::vector<std::string>(), Errors());
    ASSERT_NE(nullptr, Param(".count"));
    EXPECT_FLOAT_EQ(2.0f, Param(".count")->GetValue());
    EXPECT_FLOAT_EQ(4.0f, Param("bands.count")->GetValue());
}

// Items built long after the parse that declared their collection, by a parser of their own, read
// the files their content names as that parse did: relative to the folder of its root file, also
// when the collection stands in a file of another folder.
TEST_F(SkinModelFactoryTest, ItemsResolveFilesAsTheParseThatDeclaredTheirCollection)
{
    // The collection stands in parts/strip.xml and includes parts/band.xml. Resolved from the root
    // file's folder the path is right; resolved from the folder of strip.xml it would point to a
    // parts folder inside parts.
    folder.Write("parts/strip.xml", "<COLLECTION id=\"bands\" count=\"0\"><VARIABLE id=\"band\" value=\"$item_id$\"/>"
                                    "<INCLUDE file=\"parts/band.xml\"/></COLLECTION>");
    folder.Write("parts/band.xml", "<PARAM id=\"$band$.gain\" max=\"1\" default=\"0.5\"/>");
    ASSERT_TRUE(Load("<INCLUDE file=\"parts/strip.xml\"/>", false));
    DataModel::ICollection* bands = GetCollectionObject(model.GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    // With a count of 0 the load built no items. These two are the first, built after the parser
    // of the load is gone, and they have to read band.xml at this moment.
    bands->SetCount(2);
    for (const char* id : {"bands[0].gain", "bands[1].gain"})
    {
        ASSERT_NE(nullptr, Param(id)) << id;
        EXPECT_FLOAT_EQ(0.5f, Param(id)->GetValue()) << id;
    }
}

// A COLLECTION starts at its "count" brought into "min_count".."max_count". The range describes
// the published count and holds nothing afterwards: a count written through that parameter, by
// whoever holds the collection or from a saved state reaches the collection as it is.
TEST_F(SkinModelFactoryTest, TheRangeGivesTheFirstCountAndDescribesLaterOnes)
{
    // The first count is 10 brought down to 4 for above and 1 raised to 2 for below. When the
    // bounds cross, the upper one decides: 6 becomes 5 although min_count is 7. A count of -3
    // starts as 0.
    ASSERT_TRUE(Load("<COLLECTION id=\"above\" count=\"10\" min_count=\"2\" max_count=\"4\" persistent=\"true\">"
                     "<PARAM id=\"$item_id$.p\"/></COLLECTION>"
                     "<COLLECTION id=\"below\" count=\"1\" min_count=\"2\" max_count=\"4\"><PARAM id=\"$item_id$.p\"/>"
                     "</COLLECTION>"
                     "<COLLECTION id=\"crossed\" count=\"6\" min_count=\"7\" max_count=\"5\"><PARAM id=\"$item_id$.p\"/>"
                     "</COLLECTION>"
                     "<COLLECTION id=\"none\" count=\"-3\"><PARAM id=\"$item_id$.p\"/></COLLECTION>",
                     false));
    EXPECT_EQ(std::vector<std::string>(), Errors());
    // The published range repeats the attributes as written, even when crossed. Without a
    // max_count it ends at 2147483648, the nearest float to the largest 32-bit int.
    const struct
    {
        const char* id;
        int count;
        float min;
        float max;
    } starts[] = {{"above", 4, 2.0f, 4.0f}, {"below", 2, 2.0f, 4.0f}, {"crossed", 5, 7.0f, 5.0f}, {"none", 0, 0.0f, 2147483648.0f}};
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start.id);
        EXPECT_EQ(start.count, GetConstCollectionObject(model.GetObjects(), start.id, false)->GetCount());
        const IConstParamObject* count = Param((std::string(start.id) + ".count").c_str());
        ASSERT_NE(nullptr, count);
        EXPECT_EQ(start.min, count->GetInfo().GetMin());
        EXPECT_EQ(start.max, count->GetInfo().GetMax());
        // The published default is the count after the range was applied, not the number written
        // in the file.
        EXPECT_EQ(static_cast<float>(start.count), count->GetInfo().GetDefault());
    }

    // Beyond "max_count" and below "min_count", through the parameter and directly.
    DataModel::ICollection* above = GetCollectionObject(model.GetObjects(), "above", false);
    IParamObject* count = WritableParam("above.count");
    // The range of above is 2 to 4, yet 9, 1, 7, 0 and 6 are all held as written, whether they
    // come through the published parameter or straight to the collection.
    const struct
    {
        bool throughParameter;
        int written;
        int held;
    } writes[] = {{true, 9, 9}, {true, 1, 1}, {false, 7, 7}, {false, 0, 0}, {true, 6, 6}};
    for (const auto& write : writes)
    {
        if (write.throughParameter)
            count->SetValue(static_cast<float>(write.written));
        else
            above->SetCount(write.written);
        // After each write the collection and its published count must agree, whichever of the two
        // was written. The item with index count-1 must exist and the one with index count must
        // not; for a count of 0 the first index is -1, which must not exist either.
        EXPECT_EQ(write.held, above->GetCount()) << write.written;
        EXPECT_FLOAT_EQ(static_cast<float>(write.held), count->GetValue()) << write.written;
        EXPECT_EQ(write.held > 0, Has(("above[" + std::to_string(write.held - 1) + "].p").c_str())) << write.written;
        EXPECT_FALSE(Has(("above[" + std::to_string(write.held) + "].p").c_str())) << write.written;
    }

    // A saved state gives its count back whatever the range.
    CSkinModel::CState saved;
    // The state is taken while the count is 6, from the last write above. The collection is
    // persistent, so its count is part of the state.
    model.GetState(saved);
    above->SetCount(3);
    // The count goes from 3 back to 6, beyond the max_count of 4, and the items are built again up
    // to index 5.
    model.SetState(saved);
    EXPECT_EQ(6, above->GetCount());
    EXPECT_TRUE(Has("above[5].p"));
}

TEST_F(SkinModelFactoryTest, LoadsTextAndRefusesIncludesOutsideItsFolder)
{
    // The file really exists one level above the folder of the model's path, so a load that
    // followed the include would find it and create leak. That makes the absence of leak below a
    // sign of refusal.
    folder.Write("secret.xml", "<PARAM id=\"leak\"/>");
    const std::string text = "<MODEL><PARAM id=\"p\"/><INCLUDE file=\"../secret.xml\"/></MODEL>";
    const std::string path = folder.Path("sub/model.model");
    // The model comes from text in memory; the path tells the loader which folder the text belongs
    // to, and the include leads out of that folder.
    EXPECT_FALSE(LoadModelFromText(model, path.c_str(), text.c_str(), text.size(), log));
    EXPECT_FALSE(Has("leak"));
    EXPECT_FALSE(Errors().empty());

    // Without the inclusion the same text loads.
    const std::string plain = "<MODEL><PARAM id=\"p\" persistent=\"true\"/></MODEL>";
    // Only the log is cleared here, not the model. Since a repeated id is an error, the success of
    // the second load also shows that no p from the refused one stood in its way.
    log.Clear();
    EXPECT_TRUE(LoadModelFromText(model, path.c_str(), plain.c_str(), plain.size(), log)) << ::testing::PrintToString(Errors());
    EXPECT_TRUE(Has("p"));
}

} // namespace

} // namespace SkinModelFactoryTests
