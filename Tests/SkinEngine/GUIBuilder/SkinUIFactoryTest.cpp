// The two-pass driver and the element handler: message order, failed handlers, pass 1, the
// vocabulary, the stacks, and the deferred connections by id with their unlink commands.

#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace SkinUIFactoryTests {

namespace {

using namespace SkinUITest;
using Containers::IConstNamedAttributes;
using DataModel::Objects::CAction;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::IConstAction;

typedef CSkinUIElementsHandler::CParent CParent;

// The messages of the log that are among wanted, in log order.
std::vector<std::string> Among(const std::vector<std::string>& messages, const std::vector<std::string>& wanted)
{
    // The result keeps log order and keeps repeats, so comparing it with an expected list checks
    // three things at once: which of the wanted lines were logged, in what order, and that none
    // was logged twice.
    std::vector<std::string> found;
    for (const std::string& message : messages)
        if (std::find(wanted.begin(), wanted.end(), message) != wanted.end())
            found.push_back(message);
    return found;
}

// The list serves both as the filter given to Among and as the expected sequence, so its order
// matters. The failure line must stay last: the success test expects everything up to kSteps.end()
// - 1.
const std::vector<std::string> kSteps = {
    "I: Pre-Parsing the model...",
    "I: Parsing the skin...",
    "I: Pre-Linking objects (managing dynamic collections)...",
    "I: Setting up collections count...",
    "I: Linking objects...",
    "I: Storing objects information...",
    "I: Building widgets...",
    "E: Fatal error: skin parsing failed",
};

TEST(CSkinUIFactory, LogsThePassesThenTheLinkThenTheBuild)
{
    CDriverFixture fixture;
    const std::string path = fixture.WriteSkin("<SKIN><ROW><CELL/></ROW></SKIN>");
    EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
    // The filter holds all eight lines but only the first seven are expected, so a logged failure
    // line would make the comparison fail instead of going unseen.
    EXPECT_EQ((std::vector<std::string>(kSteps.begin(), kSteps.end() - 1)), Among(fixture.Messages(), kSteps));
    EXPECT_TRUE(fixture.Model().IsEnabled());
}

TEST(CSkinUIFactory, AFailedHandlerFailsTheSkinButTheRestIsBuiltAndTheStacksEndEmpty)
{
    // Declared before the fixture and so destroyed after it: the handler is given this widget as a
    // parent and must not outlive it.
    GUITest::CTestWidget outer;
    CDriverFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    // Each IMAGE pushes a parent and a cell, records the parent it found, and fails when asked.
    std::vector<GUI::IWidget*> parentsSeen;
    Layout::CGroupLayoutCell cell(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    // The parent is recorded before the push, so each IMAGE notes what its enclosing element left
    // on the stack. The fail attribute is looked at last: a handler that returns false has by then
    // already pushed a parent and a cell, and its close has to take them off just as for one that
    // succeeded.
    handler.SetPendingElementHandler("IMAGE", new CTestElement([&](const IConstNamedAttributes& attributes) {
        parentsSeen.push_back(handler.GetCurrentParent().native);
        CParent parent;
        parent.native = &outer;
        handler.PushParent(parent);
        handler.PushCell(&cell);
        return !Containers::IsAttributeEqual(attributes, "fail", "true");
    }));
    // TEXT pushes and never closes its pushes itself: its close takes them off all the same.
    handler.SetPendingElementHandler("TEXT", new CTestElement([&](const IConstNamedAttributes&) {
        // An empty parent is pushed on purpose. If it stayed on the stack after TEXT closed, the
        // last IMAGE of the skin would record null instead of the background.
        handler.PushParent(CParent());
        handler.PushTextStyle(handler.GetCurrentFont(), 0xff);
        return true;
    }));
    const std::string path = fixture.WriteSkin(
        "<SKIN><IMAGE fail=\"true\"><IMAGE/><TEXT/></IMAGE><TEXT><TEXT/></TEXT><IMAGE/></SKIN>");

    // One failed element among six is enough to make the whole parse return false, although the
    // elements inside and after it are still handled.
    EXPECT_FALSE(fixture.factory.Parse(path.c_str()));
    // The elements of the skin go into the host of its background.
    GUI::IWidget* background = CTestHostMaker::made;
    ASSERT_NE(nullptr, background);
    // The failing IMAGE opens directly in the skin and sees the background, the IMAGE nested in it
    // sees outer, which the failed handler pushed, and the last IMAGE sees the background again
    // because the pushes in between were undone.
    EXPECT_EQ((std::vector<GUI::IWidget*>{background, &outer, background}), parentsSeen);
    const std::vector<std::string> messages = fixture.Messages();
    ASSERT_FALSE(messages.empty());
    // The failure line comes after the link and build messages: the failure is remembered while
    // the parse goes on and is reported once at the end.
    EXPECT_EQ("E: Fatal error: skin parsing failed", messages.back());
    // The link still ran.
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(), "I: Building widgets..."));
    // With the parent stack empty, the current parent falls back to the one of the handler's
    // state, which is null here.
    EXPECT_EQ(nullptr, handler.GetCurrentParent().native);
    ASSERT_NE(nullptr, handler.GetState().cell);
    // The cell works the same way: with nothing pushed, the current cell is the one held by the
    // state, not the local cell that each IMAGE pushed.
    EXPECT_EQ(handler.GetState().cell, handler.GetCurrentCell());
    // TEXT pushed the colour 0xff three times, so a zero here shows that the text styles were
    // popped as well as the parents and cells.
    EXPECT_EQ(0u, handler.GetCurrentTextColor());
    // The last parent to come off is the fixture's window, not outer or the background, so the
    // unwinding went all the way out.
    EXPECT_EQ(static_cast<GUI::IWidget*>(&fixture.window), handler.GetLastClosed().native);
}

TEST(CSkinUIFactory, RunsPassOneAgainUnlessPreParseJustRanIt)
{
    struct CCase
    {
        const char* name;
        bool preParse;
        int parses;
        long passOnes;
    };
    // A PreParse is used up by the Parse that follows it: the pair logs pass one once, while two
    // calls of Parse log it twice, since the second has no fresh PreParse to rely on.
    const CCase cases[] = {{"Parse", false, 1, 1}, {"Parse twice", false, 2, 2}, {"PreParse then Parse", true, 1, 1}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own fixture, so that the messages and the pass one state of one case
        // don't count in the next.
        CDriverFixture fixture;
        const std::string path = fixture.WriteSkin("<SKIN/>");
        if (c.preParse)
        {
            EXPECT_TRUE(fixture.factory.PreParse(path.c_str()));
        }
        for (int i = 0; i < c.parses; ++i)
            EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
        const std::vector<std::string> messages = fixture.Messages();
        EXPECT_EQ(c.passOnes, std::count(messages.begin(), messages.end(), "I: Pre-Parsing the model..."));
    }
}

TEST(CSkinUIFactory, AFileThatIsNotASkinFailsInPassOne)
{
    CDriverFixture fixture;
    const std::string path = fixture.WriteSkin("<MODEL/>");
    EXPECT_FALSE(fixture.factory.Parse(path.c_str()));
    const std::vector<std::string> steps = Among(fixture.Messages(), kSteps);
    // Pass one is announced and the failure follows directly. Unlike a failed element handler, a
    // wrong root element stops the parse before the second pass, so neither the link nor the build
    // is reached.
    EXPECT_EQ((std::vector<std::string>{"I: Pre-Parsing the model...", "E: Fatal error: skin parsing failed"}), steps);
}

TEST(CSkinUIElementsHandler, VocabularyHas48NamesWithTheirPassOneNotingAndCloseHandlers)
{
    // GetVocabulary returns the start of an array and writes its length here. The length is
    // asserted before the loop relies on it to index the array.
    int count = 0;
    const CSkinUIElementsHandler::CElement* vocabulary = CSkinUIElementsHandler::GetVocabulary(count);
    ASSERT_EQ(48, count);
    int noted = 0;
    std::vector<std::string> withoutClose;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        // The note handler is optional: 37 of the 48 elements have one, which leaves 11 about
        // which pass one has nothing to note.
        noted += vocabulary[i].note != nullptr ? 1 : 0;
        if (vocabulary[i].close == CSkinUIElementsHandler::eNoClose)
            withoutClose.push_back(vocabulary[i].name);
        names.push_back(vocabulary[i].name);
    }
    EXPECT_EQ(37, noted);
    // Comparing the whole list, not just its size, means that a second element without a close
    // handler would show up by name.
    EXPECT_EQ(std::vector<std::string>{"LOAD_FONT"}, withoutClose);
    // The names are sorted first because adjacent_find only compares neighbours; after sorting,
    // two equal names would stand next to each other.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
    // SKIN is the root element of the skins parsed here but has no entry in the vocabulary.
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "SKIN"));
}

TEST(CSkinUIElementsHandler, PassOneNotesTheIdsWidgetsName)
{
    CDriverFixture fixture;
    const std::string path = fixture.WriteSkin(
        "<SKIN>"
        "<TEXT string_id=\"s1\"/><TOOLTIP string_id=\"s2\"/><IMAGE_PARAM_KNOB param_id=\"p1\"/>"
        "<XY_PARAM_PAD x_param_id=\"px\" y_param_id=\"py\" z_param_id=\"pz\"/>"
        "<XY_ZOOM_SELECT_PAD x_zoom_param_id=\"zx\" y_offset_param_id=\"oy\"/>"
        "<RULER param_info_id=\"i1\"/><GRID_3D y_param_info_id=\"iy\"/><CURVE_GRID curve_id=\"c1\"/>"
        "<XY_CURVES_3D x_curve_id=\"cx\" y_curve_id=\"cy\"/><COLOR_SURFACE_3D surface_id=\"f1\"/>"
        "<IMAGE_ACTION_BUTTON action=\"a1\" action_id=\"a2\"/>"
        "<VIEW_3D id=\"v\" persistent_viewpoint=\"true\"/><VIEW_3D id=\"w\" persistent_viewpoint=\"TRUE\"/>"
        "<IMAGE param_id=\"never\"/>"
        "</SKIN>");
    // Only pass one runs here, so the references checked below come from the note handlers alone:
    // no element has been built and nothing has been linked.
    ASSERT_TRUE(fixture.factory.PreParse(path.c_str()));
    const ISkinModelExposure& exposure = *fixture.Model().GetExposure();
    // Most of these ids are attribute values taken as they stand. The last two are derived: the
    // VIEW_3D with the id v asks for a persistent viewpoint, so names such as v.transform.tx are
    // noted, made of its id and a suffix.
    for (const char* id : {"s1", "s2", "p1", "px", "py", "pz", "zx", "oy", "i1", "iy", "c1", "cx", "cy", "f1", "a1",
                           "a2", "v.transform.tx", "v.transform.rz"})
        EXPECT_TRUE(exposure.IsReferenced(id)) << id;
    // Two ways of not being noted: IMAGE carries a param_id but isn't an element that notes it,
    // and the VIEW_3D named w says "TRUE", which doesn't match since the comparison with "true" is
    // case sensitive.
    for (const char* id : {"never", "w.transform.tx"})
        EXPECT_FALSE(exposure.IsReferenced(id)) << id;
}

// The model objects of the connection tests, made directly through the model.
void FillModel(CSkinModel& model)
{
    // The eExposeInfo flag is what the id gain.info of the connection test depends on: the
    // parameter's description can then be looked up as an object of its own. A failed ASSERT
    // leaves this helper only, not the test that called it, and needs the function to return void.
    ASSERT_TRUE(model.RegisterParam("gain", new CCaptureParam, eExposeObject | eExposeInfo, 1));
    ASSERT_TRUE(model.RegisterCurve("curve", static_cast<ICurveObject*>(new CCaptureCurve), eExposeObject, 1));
    ASSERT_TRUE(model.RegisterString("text", static_cast<IStringObject*>(new CCaptureString), eExposeObject, 1));
    // The surface is registered through its read only interface, which is all that the map target
    // asks for.
    ASSERT_TRUE(model.RegisterSurface("surface", static_cast<IConstSurfaceObject*>(new CCaptureSurface),
                                      eExposeObject, 1));
    ASSERT_TRUE(model.RegisterAction("go", new CAction(nullptr, 0), 1));
}

// Every connector on a wrong kind of object, then on the right one, then on a missing one.
struct CTargets
{
    // Each target is fed by one attribute: viewer by param_id, control by x_param_id, graph by
    // curve_id, map by surface_id and button by action or action_id. The exception is string_id,
    // which feeds both editor and label.
    CRecordingTarget<IConstParamObject> viewer;
    CRecordingTarget<IParamObject> control;
    CRecordingTarget<IStringObject> editor;
    CRecordingTarget<IConstStringObject> label;
    CRecordingTarget<IConstCurveObject> graph;
    CRecordingTarget<IConstSurfaceObject> map;
    CRecordingTarget<IConstAction> button;
};

// Every IMAGE connects all the targets through every connector.
void ConnectEverythingOnImage(CSkinUIElementsHandler& handler, CTargets& targets,
                              DataModel::Controls::CParamViewerConfig& axis)
{
    // The lambda runs during a later parse, after this function has returned. What it captures are
    // references to the caller's objects, so the handler, the targets and the axis must live as
    // long as a parse can call it.
    handler.SetPendingElementHandler("IMAGE", new CTestElement([&](const IConstNamedAttributes& attributes) {
        handler.ConnectParam(targets.viewer, attributes);
        // The prefix is put in front of the attribute name, so this connector reads x_param_id and
        // leaves param_id to the viewer.
        handler.ConnectPrefixedParam(targets.control, attributes, "x_");
        handler.ConnectParamInfo(axis, attributes, nullptr);
        // An empty prefix and a null one both mean the plain name: this line and the next read the
        // same string_id.
        handler.ConnectString(targets.editor, attributes, "");
        handler.ConnectConstString(targets.label, attributes, nullptr);
        handler.ConnectPrefixedCurve(targets.graph, attributes, nullptr);
        handler.ConnectSurface(targets.map, attributes);
        handler.ConnectAction(targets.button, attributes);
        // The handler succeeds whatever the connectors find, because ids are only resolved at the
        // link. When the parse fails in these tests, the failure comes from the link and not from
        // the element.
        return true;
    }));
}

TEST(CSkinUIElementsHandler, ConnectsByIdAtTheLinkAndReportsEveryKindOfFailure)
{
    CTargets targets;
    CDriverFixture fixture;
    DataModel::Objects::CParamInfo initialInfo;
    DataModel::Controls::CParamViewerConfig axis(initialInfo);
    // The objects are registered before the parse, so they are there when the link looks the ids
    // up.
    FillModel(fixture.Model());
    ConnectEverythingOnImage(fixture.Handler(), targets, axis);
    const std::string path = fixture.WriteSkin(
        "<SKIN>"
        "<IMAGE param_id=\"curve\" x_param_id=\"curve\" param_info_id=\"curve\" string_id=\"curve\" curve_id=\"gain\""
        " surface_id=\"gain\" action=\"gain\"/>"
        "<IMAGE param_id=\"missing\"/>"
        "<IMAGE/>"
        "<IMAGE param_id=\"gain\" x_param_id=\"gain\" param_info_id=\"gain.info\" string_id=\"text\""
        " curve_id=\"curve\" surface_id=\"surface\" action=\"go\" action_id=\"gain\"/>"
        "</SKIN>");

    EXPECT_FALSE(fixture.factory.Parse(path.c_str()));
    std::vector<std::string> errors;
    // rfind with position 0 can only match at the start of the message, which makes it a test for
    // the prefix and not a search through the whole text.
    for (const std::string& message : fixture.Messages())
        if (message.rfind("E: ", 0) == 0)
            errors.push_back(message);
    // The errors follow the order of the elements and, within one, the order of the connector
    // calls. The first IMAGE gives eight errors from seven attributes because string_id is looked
    // up twice. The id that names nothing has its own text, and the IMAGE without ids adds no
    // line.
    EXPECT_EQ((std::vector<std::string>{
                  "E: curve: Unknown read only parameter identifier (wrong object type).",
                  "E: curve: Unknown parameter identifier (wrong object type).",
                  "E: curve: Unknown parameter info identifier (wrong object type).",
                  "E: curve: Unknown string identifier (wrong object type).",
                  "E: curve: Unknown read only string identifier (wrong object type).",
                  "E: gain: Unknown read only curve identifier (wrong object type).",
                  "E: gain: Unknown read only surface identifier (wrong object type).",
                  "E: gain: Unknown action identifier (wrong object type).",
                  "E: missing: Unknown identifier (object does not exist).",
                  "E: Fatal error: skin parsing failed",
              }),
              errors);
    // The last element connected everything, "action" winning over "action_id".
    ISkinDynamicObjectsDictionary& objects = fixture.Model().GetObjects();
    EXPECT_EQ(GetConstParameterObject(objects, "gain", false), targets.viewer.connected);
    EXPECT_EQ(GetParameterObject(objects, "gain", false), targets.control.connected);
    EXPECT_EQ(GetStringObject(objects, "text", false), targets.editor.connected);
    EXPECT_EQ(GetConstStringObject(objects, "text", false), targets.label.connected);
    EXPECT_EQ(GetConstCurveObject(objects, "curve", false), targets.graph.connected);
    EXPECT_EQ(GetConstSurfaceObject(objects, "surface", false), targets.map.connected);
    EXPECT_EQ(GetActionObject(objects, "go", false), targets.button.connected);
    EXPECT_EQ(GetParamInfoObject(objects, "gain.info", false), axis.GetParamInfo());
    // Only the last IMAGE reached the viewer. The two failed lookups before it, curve and missing,
    // reported their error without calling the target, not even to give it a placeholder.
    EXPECT_EQ(1, targets.viewer.connections);

    // Unloading binds every connected widget back to the placeholder of its kind, once per
    // queued connection; a second unload runs nothing.
    fixture.window.skinData.Unload();
    ISkinModel& model = fixture.Model();
    // The placeholder parameter is converted to the read only interface that the viewer stores, so
    // that two pointers of the same type are compared.
    EXPECT_EQ(static_cast<IConstParamObject*>(&model.GetNotFoundParam()), targets.viewer.connected);
    EXPECT_EQ(&model.GetNotFoundParam(), targets.control.connected);
    EXPECT_EQ(&model.GetNotFoundString(), targets.editor.connected);
    EXPECT_EQ(static_cast<IConstStringObject*>(&model.GetNotFoundString()), targets.label.connected);
    EXPECT_EQ(static_cast<IConstCurveObject*>(&model.GetNotFoundCurve()), targets.graph.connected);
    EXPECT_EQ(static_cast<IConstSurfaceObject*>(&model.GetNotFoundSurface()), targets.map.connected);
    EXPECT_EQ(&model.GetNotFoundAction(), targets.button.connected);
    EXPECT_EQ(&model.GetNotFoundParam().GetInfo(), axis.GetParamInfo());
    // Three elements named a parameter: three unlinks (the element without ids queued none).
    EXPECT_EQ(1 + 3, targets.viewer.connections);
    fixture.window.skinData.Unload();
    EXPECT_EQ(4, targets.viewer.connections);
    // The axis is declared after the fixture and is therefore destroyed before it, so the skin's
    // data is cleared here, while everything that its commands refer to still exists.
    fixture.window.skinData.Clear();
}

TEST(CSkinUIElementsHandler, AnAbsentOrEmptyIdMakesNoConnectionAndNoMessage)
{
    CTargets targets;
    CDriverFixture fixture;
    DataModel::Objects::CParamInfo initialInfo;
    DataModel::Controls::CParamViewerConfig axis(initialInfo);
    // The model is left unfilled on purpose: any id that was looked up after all would be reported
    // as an object that does not exist.
    ConnectEverythingOnImage(fixture.Handler(), targets, axis);
    // The second IMAGE also settles how action and action_id combine. The attribute action is
    // present but empty and still wins, so go is never looked up; falling back to action_id would
    // log an error, as no such action is registered.
    const std::string path = fixture.WriteSkin(
        "<SKIN><IMAGE/><IMAGE param_id=\"\" x_param_id=\"\" param_info_id=\"\" string_id=\"\" curve_id=\"\""
        " surface_id=\"\" action=\"\" action_id=\"go\"/></SKIN>");
    EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
    for (const std::string& message : fixture.Messages())
        EXPECT_NE('E', message[0]) << message;
    // Unloading before the counts are read brings out any unlink that was queued for an empty id,
    // since it would call its target.
    fixture.window.skinData.Unload();
    // The counters only go up, so a sum of zero means that each of them is zero.
    EXPECT_EQ(0, targets.viewer.connections + targets.control.connections + targets.editor.connections +
                     targets.label.connections + targets.graph.connections + targets.map.connections +
                     targets.button.connections);
    // The axis has no counter, so its description is compared instead: the initial one is still in
    // place, replaced neither by a link nor by the placeholder of an unlink.
    EXPECT_EQ(&initialInfo, axis.GetParamInfo());
}

TEST(CSkinUIElementsHandler, OpenStepsRunInOrderAfterTheLinkAndCanBeWithdrawn)
{
    CDriverFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    std::vector<std::string> ran;
    // Only the addresses of the keys matter: each identifies one queued step. There are as many
    // keys as IMAGE elements in the skin, and index runs over them.
    int keys[3] = {};
    int element = 0;
    handler.SetPendingElementHandler("IMAGE", new CTestElement([&](const IConstNamedAttributes&) {
        const int index = element++;
        // The index is captured by value because the step runs after the parse, when element has
        // already counted up to 3.
        handler.GetOpenList().AddOpenWidget(&keys[index], new CFunctionCommand([&ran, &fixture, index] {
            // When the step runs, the build message must be the latest in the log. A step that ran
            // too early, or after some later message, would add a question mark to its number and
            // fail the comparison.
            ran.push_back(std::to_string(index) + (fixture.Messages().back() == "I: Building widgets..." ? "" : "?"));
        }));
        // The third IMAGE takes back the step queued by the second, which is found by its key
        // alone.
        if (index == 2)
            handler.GetOpenList().RemoveOpenWidget(&keys[1]);
        return true;
    }));
    const std::string path = fixture.WriteSkin("<SKIN><IMAGE><IMAGE/></IMAGE><IMAGE/></SKIN>");
    EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
    // Steps run in the order in which the elements opened: 0 is the outer IMAGE, 1 the nested one,
    // which was withdrawn, and 2 the last.
    EXPECT_EQ((std::vector<std::string>{"0", "2"}), ran);
}

TEST(CSkinUIElementsHandler, ResetStateDropsWhatAnAbortedParseLeft)
{
    CDriverFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    GUITest::CTestWidget widget;
    int ran = 0;
    int key = 0;
    CParent parent;
    parent.native = &widget;
    // The element is opened and never closed before the reset, which is the state that a parse
    // leaves when it stops halfway.
    handler.OpenElement("IMAGE");
    handler.PushParent(parent);
    handler.GetOpenList().AddOpenWidget(&key, new CFunctionCommand([&ran] { ++ran; }));
    fixture.factory.ResetState();
    EXPECT_EQ(nullptr, handler.GetCurrentParent().native);
    // The reset has forgotten the open element, so this close finds nothing to undo. It still
    // returns true, and the check after it shows that no parent was popped.
    EXPECT_TRUE(handler.CloseElement("IMAGE"));
    EXPECT_EQ(nullptr, handler.GetLastClosed().native);
    // Building the widgets is what runs the open steps; it succeeds with an empty list, and the
    // step queued before the reset stays unrun.
    EXPECT_TRUE(handler.BuildWidgets());
    EXPECT_EQ(0, ran);
}

} // namespace

namespace {

TEST(CSkinUIElementsHandler, LaysTheWindowCellOutOnBuildUnlessAskedNotTo)
{
    for (bool layout : {true, false})
    {
        SCOPED_TRACE(layout);
        CDriverFixture fixture;
        // The choice has to be made before Parse, because the build at the end of it is what acts
        // on it.
        fixture.Handler().SetLayoutOnBuild(layout);
        const std::string path = fixture.WriteSkin("<SKIN/>");
        EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
        ASSERT_NE(nullptr, fixture.Handler().GetState().cell);
        // The flag is read from the cell in the handler's state, which is still there after the
        // parse once the stacks are empty.
        EXPECT_EQ(layout, fixture.Handler().GetState().cell->IsAutoLayout());
    }
}

TEST(CSkinUIElementsHandler, StatesTakeTheTopsOfTheStacksAndTheLastClosedParent)
{
    GUITest::CTestWidget first;
    GUITest::CTestWidget second;
    Layout::CGroupLayoutCell group(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    CDriverFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    CParent parent;
    parent.native = &first;
    handler.PushParent(parent);
    parent.native = &second;
    handler.PushParent(parent);
    // Popping moves the second parent into the last closed one and leaves the first on top, so the
    // two can be told apart in the snapshot.
    handler.PopParent();
    handler.PushCell(&group);
    handler.PushTextStyle(handler.GetCurrentFont(), 0x0000ff);

    // A snapshot merges the stacks into a state: where something was pushed, the top of the stack
    // takes the place of the state's own value.
    const CSkinUIElementsHandler::CHandlerState snapshot = handler.SnapshotState();
    EXPECT_EQ(&first, snapshot.parent.native);
    EXPECT_EQ(&second, snapshot.lastClosed.native);
    EXPECT_EQ(&group, snapshot.cell);
    EXPECT_EQ(0x0000ffu, snapshot.textColor);
    // The current state itself is untouched by the stacks.
    const CSkinUIElementsHandler::CHandlerState captured = handler.CaptureState();
    EXPECT_EQ(nullptr, captured.parent.native);
    // The last closed parent isn't kept on a stack, so the captured state has it just as the
    // snapshot does.
    EXPECT_EQ(&second, captured.lastClosed.native);

    // A handler seeded with the snapshot starts where the stacks were.
    fixture.factory.ResetState();
    // The stacks were emptied just before, so the values read next can only come from the state
    // that is set here.
    handler.SetState(snapshot);
    EXPECT_EQ(&first, handler.GetCurrentParent().native);
    EXPECT_EQ(&group, handler.GetCurrentCell());
    EXPECT_EQ(&second, handler.GetLastClosed().native);
    fixture.factory.ResetState();
}

} // namespace

} // namespace SkinUIFactoryTests
