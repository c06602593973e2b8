// The skin window in a real window on the test display: a skin file opened into it (pre-parsed,
// laid out, its background drawn by a light-widget host, its model thread running), refused opens,
// the window's opacity, context clicks, undo snapshots per gesture, the saved state, the threaded
// timer, and the fixture skin captured to "SkinWindow.png" in the build folder for a person to
// look at: a 240 x 160 skin tiled with a 16-pixel blue and orange checker. Then the placement of
// native widgets, wrapped light widgets and tooltips by the element handler in a real window.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"
#include "Zelvo/GUI/OSX/Tooltip.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "GUI/LightWidgetTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "Support/CountingHistory.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GUISkinWindowCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::SkinEngine::CGUISkinWindow;
using Zelvo::SkinEngine::GetParameterObject;

const CColor kBlue(30, 60, 200), kOrange(240, 140, 20);

// A 32 x 32 image of four 16-pixel squares, blue at the top left.
GraphicsTest::CPNGSpec Checker()
{
    GraphicsTest::CPNGSpec spec;
    spec.width = 32;
    spec.height = 32;
    for (int y = 0; y < 32; ++y)
    {
        std::vector<unsigned char> row;
        for (int x = 0; x < 32; ++x)
        {
            const CColor& c = ((x / 16) + (y / 16)) % 2 == 0 ? kBlue : kOrange;
            row.insert(row.end(), {c.r, c.g, c.b});
        }
        spec.rows.push_back(row);
    }
    return spec;
}

// Counts the executions and the deletion of a posted command.
class CProbe : public Zelvo::Core::ICommand
{
public:
    CProbe(int& runs, bool& deleted) : runs(runs), deleted(deleted) {}
    ~CProbe() override { deleted = true; }
    void Execute() override { ++runs; }

private:
    int& runs;
    bool& deleted;
};

// A control whose gestures the test begins and ends.
class CGestureSource : public Zelvo::Core::IConstCapture
{
public:
    Zelvo::Core::IEventProvider& GetBeginCaptureEvent() override { return begin; }
    Zelvo::Core::IEventProvider& GetEndCaptureEvent() override { return end; }
    bool IsCaptured() const override { return false; }

    Zelvo::Core::CEventProvider begin, end;
};

class SkinWindow : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        SetMessageBoxesRecordOnly(true);
        TakeShownMessageBoxes();
        GraphicsTest::WritePNGFile(folder.Path("checker.png"), Checker());
    }

    void TearDown() override
    {
        skin.reset();
        CWindowFixture::TearDown();
    }

    std::string Write(const std::string& text, const std::string& name = "skin.xml")
    {
        return folder.Write(name, text);
    }

    // A new skin window opened on the file; the result of the open.
    bool Open(const std::string& path)
    {
        skin.reset(new CGUISkinWindow);
        return skin->Open(*content, path.c_str(), true);
    }

    NSView* SkinView() const { return static_cast<NSView*>(skin->GetNativeHandle()); }

    // Runs the run loop until a command posted to the skin's model thread has run.
    bool ModelThreadRuns()
    {
        int runs = 0;
        bool deleted = false;
        skin->GetSkinData().GetSkinModel().GetThreadInvoker()->InvokeAsync(new CProbe(runs, deleted), true);
        return CocoaTest::RunUntil([&] { return runs == 1 && deleted; });
    }

    NSEvent* Click(NSEventType type, int x, int y, NSUInteger flags)
    {
        return [NSEvent mouseEventWithType:type
                                  location:At(x, y)
                             modifierFlags:flags
                                 timestamp:0
                              windowNumber:[window windowNumber]
                                   context:nil
                               eventNumber:0
                                clickCount:1
                                  pressure:1.0f];
    }

    SkinTest::CTempFolder folder;
    std::unique_ptr<CGUISkinWindow> skin;
};

const char* const kFixtureSkin = "<SKIN background_image=\"checker.png\" repeat=\"true\" width=\"240\" height=\"160\">"
                                 "<ROW><CELL width=\"50%\"/><CELL/></ROW></SKIN>";

TEST_F(SkinWindow, AFixtureSkinOpensIntoTheWindowAndIsCapturedAsPNG)
{
    const std::string path = Write(kFixtureSkin);
    skin.reset(new CGUISkinWindow);
    int loadedChanges = 0;
    CCallCommand countLoaded([&] { ++loadedChanges; });
    skin->GetLoadedChangedEvent()->AddListener(&countLoaded);
    ASSERT_NE(nullptr, skin->PreParse(path.c_str()));
    ASSERT_TRUE(skin->Open(*content, path.c_str(), true));
    EXPECT_TRUE(skin->IsLoaded());
    EXPECT_EQ(1, loadedChanges);
    EXPECT_STREQ("1.8", skin->GetEngineVersion());
    EXPECT_EQ(C2DPoint(240, 160), skin->GetSize());
    EXPECT_TRUE(TakeShownMessageBoxes().empty());

    // The background lives in a light-widget host filling the window.
    ASSERT_EQ(1u, [[SkinView() subviews] count]);
    auto* host = dynamic_cast<CLightWidgetAdapter*>(WidgetOfView([[SkinView() subviews] objectAtIndex:0]));
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(C2DPoint(240, 160), host->GetSize());
    EXPECT_TRUE(ModelThreadRuns());

    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView([window contentView]);
    ASSERT_TRUE(CocoaTest::WriteStackedPNG({capture}, "SkinWindow.png"));
    const struct
    {
        int x, y;
        CColor color;
    } points[] = {{4, 4, kBlue}, {20, 4, kOrange}, {36, 4, kBlue}, {20, 20, kBlue}, {236, 156, kOrange}};
    for (const auto& point : points)
        EXPECT_EQ(point.color, PixelAt(capture, point.x, point.y)) << point.x << ", " << point.y;
    EXPECT_NE(kBlue, PixelAt(capture, 250, 100)) << "outside the skin";
    EXPECT_NE(kOrange, PixelAt(capture, 250, 100)) << "outside the skin";

    skin->GetLoadedChangedEvent()->RemoveListener(&countLoaded);
    skin->DestroyNative();
    EXPECT_FALSE(skin->IsLoaded());
}

TEST_F(SkinWindow, ASizelessSkinOpensAtTwentyByTwenty)
{
    ASSERT_TRUE(Open(Write("<SKIN/>")));
    EXPECT_EQ(C2DPoint(20, 20), skin->GetSize());
}

TEST_F(SkinWindow, ASkinWithAnErrorIsRefusedReportedOnceAndLeavesTheStateRecord)
{
    const std::string good = Write("<SKIN><PARAM id=\"gain\" max=\"10\" persistent=\"true\"/></SKIN>", "good.xml");
    const std::string bad = Write("<SKIN><PARAM id=\"gain\" max=\"10\" persistent=\"true\"/><ROW></SKIN>", "bad.xml");
    ASSERT_TRUE(Open(good));
    Zelvo::SkinEngine::IParamObject* gain =
        GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false);
    ASSERT_NE(nullptr, gain);
    gain->SetValue(7.0f);
    skin->DestroyNative(); // saves the state record
    TakeShownMessageBoxes();

    EXPECT_FALSE(skin->Open(*content, bad.c_str(), true));
    EXPECT_FALSE(skin->IsLoaded());
    EXPECT_EQ(nullptr, skin->GetNativeHandle());
    EXPECT_EQ(C2DPoint(20, 20), skin->GetSize());
    const std::vector<CShownMessageBox> boxes = TakeShownMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(eErrorBoxStyle, boxes[0].style);
    EXPECT_STREQ("Skin Parsing Error", boxes[0].title.GetString());

    ASSERT_TRUE(skin->Open(*content, good.c_str(), true));
    gain = GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false);
    ASSERT_NE(nullptr, gain);
    EXPECT_FLOAT_EQ(7.0f, gain->GetValue());
}

TEST_F(SkinWindow, APreParseErrorGivesNoExposure)
{
    skin.reset(new CGUISkinWindow);
    EXPECT_EQ(nullptr, skin->PreParse(Write("<SKIN><ROW></SKIN>").c_str()));
    EXPECT_EQ(1u, TakeShownMessageBoxes().size());
    EXPECT_EQ(nullptr, skin->PreParse(folder.Path("missing.xml").c_str()));
}

TEST_F(SkinWindow, TheSkinsOpacitySetsTheWindowsAlpha)
{
    ASSERT_TRUE(Open(Write("<SKIN window.opacity=\"50%\"/>")));
    EXPECT_NEAR((220.0 * 0.5 + 35.5) / 255.0, [window alphaValue], 1e-6);
    EXPECT_FLOAT_EQ(0.5f, skin->GetOpacity());
    int changes = 0;
    CCallCommand countChanges([&] { ++changes; });
    skin->GetOpacityChangedEvent().AddListener(&countChanges);
    skin->SetOpacity(0.0f);
    EXPECT_NEAR(35.5 / 255.0, [window alphaValue], 1e-6);
    skin->SetOpacity(0.0f);
    EXPECT_EQ(1, changes);
    skin->SetOpacity(1.0f);
    EXPECT_FLOAT_EQ(1.0f, skin->GetOpacity());
    skin->GetOpacityChangedEvent().RemoveListener(&countChanges);

    // Without a view only the stored value changes.
    CGUISkinWindow closed;
    closed.SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(0.5f, closed.GetOpacity());
}

TEST_F(SkinWindow, RightClickAndControlClickRunTheContextCommand)
{
    ASSERT_TRUE(Open(Write("<SKIN width=\"200\" height=\"100\"/>")));
    int menus = 0;
    CCallCommand menu([&] { ++menus; });
    skin->contextMenuCommand = &menu;
    Send(Click(NSRightMouseDown, 50, 50, 0));
    Send(Click(NSRightMouseUp, 50, 50, 0));
    EXPECT_EQ(1, menus);
    Send(Click(NSLeftMouseDown, 50, 50, 0));
    Send(Click(NSLeftMouseUp, 50, 50, 0));
    EXPECT_EQ(1, menus);
    Send(Click(NSLeftMouseDown, 50, 50, NSControlKeyMask));
    Send(Click(NSLeftMouseUp, 50, 50, NSControlKeyMask));
    EXPECT_EQ(2, menus);
    skin->contextMenuCommand = nullptr;
}

TEST_F(SkinWindow, AGestureThatChangedTheStateSavesOneUndoStep)
{
    ASSERT_TRUE(Open(Write("<SKIN/>")));
    CCountingHistory history;
    skin->history = &history;
    CGestureSource control;
    skin->GetSkinData().AddCaptureObject(&control);
    control.begin.Notify();
    skin->editedCommand.Execute();
    skin->editedCommand.Execute();
    control.end.Notify();
    EXPECT_EQ(1, history.saves);
    control.begin.Notify();
    control.end.Notify();
    EXPECT_EQ(1, history.saves) << "a gesture that changed nothing";
    skin->GetSkinData().RemoveCaptureObject(&control);
    skin->history = nullptr;
}

TEST_F(SkinWindow, TheStateTravelsInVersionTwoDocuments)
{
    const std::string path = Write("<SKIN><PARAM id=\"gain\" max=\"10\" persistent=\"true\"/></SKIN>");
    ASSERT_TRUE(Open(path));
    GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false)->SetValue(3.0f);
    Zelvo::Serialization::CMemDataObject document;
    ASSERT_TRUE(skin->Serialize(document));
    int version = 0;
    ASSERT_TRUE(document.ReadInt("version", version));
    EXPECT_EQ(2, version);

    CGUISkinWindow other;
    EXPECT_TRUE(other.DeSerialize(document));
    ASSERT_TRUE(other.Open(*content, path.c_str(), true));
    EXPECT_FLOAT_EQ(3.0f, GetParameterObject(other.GetSkinData().GetSkinModel().GetObjects(), "gain", false)->GetValue());

    // Version 2 without a state clears the record; no version at all is refused.
    Zelvo::Serialization::CMemDataObject bare;
    bare.WriteInt("version", 2);
    EXPECT_TRUE(skin->DeSerialize(bare));
    EXPECT_FLOAT_EQ(0.0f, GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false)->GetValue());
    Zelvo::Serialization::CMemDataObject empty;
    EXPECT_FALSE(skin->DeSerialize(empty));
}

// Documents before version 2 kept the state's entries at the window's own level.
TEST_F(SkinWindow, ALegacyDocumentRestoresTheStateFromItsOwnLevel)
{
    const std::string path = Write("<SKIN><PARAM id=\"gain\" max=\"10\" persistent=\"true\"/></SKIN>");
    ASSERT_TRUE(Open(path));
    Zelvo::SkinEngine::CSkinModel& model = skin->GetSkinData().GetSkinModel();
    GetParameterObject(model.GetObjects(), "gain", false)->SetValue(5.0f);
    Zelvo::SkinEngine::CSkinModel::CState state;
    model.GetState(state);
    Zelvo::Serialization::CMemDataObject legacy;
    ASSERT_TRUE(state.Serialize(legacy));
    legacy.WriteInt("version", 1);

    CGUISkinWindow other;
    EXPECT_TRUE(other.DeSerialize(legacy));
    ASSERT_TRUE(other.Open(*content, path.c_str(), true));
    EXPECT_FLOAT_EQ(5.0f, GetParameterObject(other.GetSkinData().GetSkinModel().GetObjects(), "gain", false)->GetValue());
}

// A change of a persistent value is announced from a posted command, never inside the change.
TEST_F(SkinWindow, APersistentChangeIsAnnouncedLater)
{
    ASSERT_TRUE(Open(Write("<SKIN><PARAM id=\"gain\" max=\"10\" persistent=\"true\"/></SKIN>")));
    int announced = 0;
    CCallCommand count([&] { ++announced; });
    skin->GetSkinStateChangedEvent().AddListener(&count);
    GetParameterObject(skin->GetSkinData().GetSkinModel().GetObjects(), "gain", false)->SetValue(2.0f);
    EXPECT_EQ(0, announced);
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return announced > 0; }));
    skin->GetSkinStateChangedEvent().RemoveListener(&count);
}

TEST_F(SkinWindow, SystemModeTakesTheSkinsCursorAndBackground)
{
    ASSERT_TRUE(Open(Write("<SKIN light_mode=\"false\" cursor=\"system::hand\" background_color=\"#1e3cc8\" "
                           "width=\"100\" height=\"50\"/>")));
    EXPECT_EQ(0u, [[SkinView() subviews] count]);
    ASSERT_NE(nullptr, skin->GetCursor());
    EXPECT_NE(nullptr, skin->GetCursor()->GetNativeCursor());
    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView([window contentView]);
    EXPECT_EQ(kBlue, PixelAt(capture, 50, 25));

    // A stretched image covers the whole window the layout made: its four squares are 50 x 25.
    ASSERT_TRUE(Open(Write("<SKIN light_mode=\"false\" background_image=\"checker.png\" stretch=\"true\" "
                           "width=\"100\" height=\"50\"/>")));
    EXPECT_EQ(C2DPoint(100, 50), skin->GetSize());
    Display();
    capture = CocoaTest::CaptureView([window contentView]);
    EXPECT_EQ(kBlue, PixelAt(capture, 10, 10));
    EXPECT_EQ(kOrange, PixelAt(capture, 70, 10));
    EXPECT_EQ(kOrange, PixelAt(capture, 10, 40));
    EXPECT_EQ(kBlue, PixelAt(capture, 90, 40));
}

// The threaded timer clocks the model thread of a "high" skin; closing while its ticks are posted
// runs and leaks nothing, and drops the model's queued updates.
TEST_F(SkinWindow, AHighPrioritySkinRunsOnTheTimingThreadAndClosesCleanly)
{
    const std::string path = Write("<SKIN refresh_priority=\"high\"/>");
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(Open(path)) << round;
        EXPECT_EQ(2, skin->GetSkinData().GetRefreshPriority());
        EXPECT_TRUE(ModelThreadRuns()) << round;
        int runs = 0;
        bool deleted = false;
        skin->GetSkinData().GetSkinModel().GetThreadInvoker()->InvokeAsync(new CProbe(runs, deleted), true);
        skin->DestroyNative();
        EXPECT_EQ(0, runs) << round;
        EXPECT_TRUE(deleted) << round;
    }
}

// An element handler whose skin starts in a row filling the test window's content.
class SkinPlacement : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        Zelvo::SkinEngine::CSkinUIElementsHandler::CHandlerState state;
        state.cell = &row;
        state.parent.native = content;
        handler.SetState(state);
    }

    void TearDown() override
    {
        handler.Clear();
        skinData.Clear();
        CWindowFixture::TearDown();
    }

    static NSUInteger IndexIn(NSView* parent, void* view) { return [[parent subviews] indexOfObject:(NSView*)view]; }

    Zelvo::CoreUtilities::CMemMessageLog log;
    Zelvo::SkinEngine::CSkinParser parser{&log};
    Zelvo::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    Zelvo::SkinEngine::CSkinUIElementsHandler handler{&log, parser, skinData, nullptr, nullptr};
    Zelvo::Layout::CGroupLayoutCell row{0, 0, 0, 0, 0, Zelvo::Layout::eHorizontalLayout};
};

TEST_F(SkinPlacement, EditBoxesOpenInDocumentOrderWithTheirDefaultSize)
{
    auto* first = new Widgets::CTextEditBox;
    auto* second = new Widgets::CTextEditBox;
    handler.OpenElement("TEXT_EDIT_BOX");
    EXPECT_TRUE(handler.ApplyEditBoxAttributes(first, SkinTest::Attributes({{"show_edges", "false"}})));
    EXPECT_EQ(static_cast<IWidget*>(first), handler.GetCurrentParent().native);
    handler.CloseElement("TEXT_EDIT_BOX");
    handler.OpenElement("TEXT_EDIT_BOX");
    EXPECT_TRUE(handler.ApplyEditBoxAttributes(second, SkinTest::Attributes({{"width", "60"}})));
    handler.CloseElement("TEXT_EDIT_BOX");
    EXPECT_EQ(nullptr, first->GetNativeHandle());

    handler.BuildWidgets();
    NSView* parent = [window contentView];
    ASSERT_NE(nullptr, first->GetNativeHandle());
    ASSERT_NE(nullptr, second->GetNativeHandle());
    EXPECT_LT(IndexIn(parent, first->GetNativeHandle()), IndexIn(parent, second->GetNativeHandle()));
    EXPECT_EQ(C2DPoint(100, 20), first->GetSize());
    EXPECT_EQ(C2DPoint(60, 20), second->GetSize());
    EXPECT_EQ(C2DPoint(100, 0), second->GetPosition());
}

TEST_F(SkinPlacement, ASystemWidgetInALightParentOpensInAHostOfItsOwnWithItsCursor)
{
    auto* root = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 200, 100));
    CLightWidgetAdapter parentHost(root, true);
    parentHost.SetPosition(C2DPoint(20, 20));
    ASSERT_TRUE(parentHost.CreateInNativeView(*content));
    Zelvo::SkinEngine::CSkinUIElementsHandler::CHandlerState state = handler.GetState();
    state.parent.native = nullptr;
    state.parent.light = root;
    handler.SetState(state);

    auto* knob = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 50, 30));
    handler.OpenElement("IMAGE");
    EXPECT_TRUE(handler.AddWidget(knob, SkinTest::Attributes({{"system_widget", "true"}, {"cursor", "system::hand"}}),
                                  true, C2DPoint(50, 30), false, false, true));
    auto* host = dynamic_cast<CLightWidgetAdapter*>(handler.GetCurrentParent().native);
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(static_cast<ILightWidget*>(knob), &host->GetRootWidget());
    handler.CloseElement("IMAGE");

    handler.BuildWidgets();
    NSView* parentView = static_cast<NSView*>(parentHost.GetNativeHandle());
    ASSERT_NE(nullptr, host->GetNativeHandle());
    EXPECT_EQ(parentView, [static_cast<NSView*>(host->GetNativeHandle()) superview]);
    ASSERT_NE(nullptr, knob->GetCursor());
    EXPECT_NE(nullptr, knob->GetCursor()->GetNativeCursor());
    handler.Clear();
    skinData.Clear(); // the host goes before the parent host
}

TEST_F(SkinPlacement, ATooltipOpensOnTheCurrentParentWithItsOwnStyle)
{
    auto* tooltip = new Widgets::CTooltip;
    tooltip->SetText("gain");
    skinData.AddWidget(tooltip);
    handler.PushTextStyle(SkinTest::Attributes({{"font_size", "40"}}));
    handler.ApplyTooltipStyle(*tooltip, SkinTest::Attributes({{"font_size", "9"}, {"delay_ms", "200"}}));
    handler.OpenWindowInParent(*tooltip);
    EXPECT_EQ(nullptr, tooltip->GetAreaView());
    handler.BuildWidgets();
    EXPECT_EQ(static_cast<void*>([window contentView]), tooltip->GetAreaView());
}

// The enclosing elements' text style (a ROW of 40 pixels, bold and italic) is not a tooltip's: a
// tooltip starts from the platform's font and takes only its own font attributes.
TEST_F(SkinPlacement, ATooltipsFontStartsFromThePlatformFont)
{
    const Zelvo::Graphics::IFontDescription& platform = Zelvo::Graphics::GetDefaultFontDescription();
    ASSERT_GT(platform.GetHeight(), 0);
    handler.PushTextStyle(
        SkinTest::Attributes({{"font_size", "40"}, {"font_weight", "bold"}, {"font_style", "italic"}, {"font_face", "Serif"}}));
    ASSERT_EQ(40, handler.GetCurrentFont()->GetHeight());
    const struct
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        int height;
        int weight;
        bool italic;
    } cases[] = {
        {{}, platform.GetHeight(), platform.GetWeight(), platform.IsItalic()},
        {{{"font_size", "9"}}, 9, platform.GetWeight(), platform.IsItalic()},
        {{{"font_size", "150%"}}, platform.GetHeight() * 150 / 100, platform.GetWeight(), platform.IsItalic()},
        {{{"font_size", "+2"}}, platform.GetHeight() + 2, platform.GetWeight(), platform.IsItalic()},
        {{{"font_weight", "bold"}}, platform.GetHeight(), 700, platform.IsItalic()},
        {{{"font_style", "italic"}}, platform.GetHeight(), platform.GetWeight(), true},
    };
    for (const auto& c : cases)
    {
        Zelvo::Containers::CNamedAttributes attributes;
        for (const auto& attribute : c.attributes)
            attributes.SetValue(attribute.first, attribute.second);
        Widgets::CTooltip tooltip;
        handler.ApplyTooltipStyle(tooltip, attributes);
        const Zelvo::Graphics::IFont& font = tooltip.GetFont();
        const std::string name = c.attributes.empty() ? "none" : std::string(c.attributes[0].first) + "=" + c.attributes[0].second;
        EXPECT_EQ(c.height, font.GetHeight()) << name;
        EXPECT_EQ(c.weight, font.GetWeight()) << name;
        EXPECT_EQ(c.italic, font.IsItalic()) << name;
        EXPECT_STREQ(platform.GetFace(), font.GetFace()) << name;
    }
}

} // namespace

} // namespace GUISkinWindowCocoaTests
