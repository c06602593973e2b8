// The light-widget host on a real view fed by real events, a native widget created inside one of
// its light widgets, the widget layout cell placing real widgets, and a window of native widgets
// captured to "NativeWidgets.png" in the build folder for a person to look at: a dark background
// widget, an isolation widget holding a light-widget host (grey root, a red and a green box, a
// half-transparent white box over both), and a widget whose drawing covers only its left half.

#include "GUI/LightWidgetTestSupport.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/OSX/IsolationWidget.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/TextEditBox.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Layout/LayoutOptions.h"

namespace LightWidgetHostCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using LightWidgetTest::CBoxWidget;
using Zelvo::Layout::CGroupLayoutCell;
using Zelvo::Layout::CLayoutOptions;

// Entries of the log that start with one of the names.
CLog Only(const CLog& log, std::initializer_list<const char*> prefixes)
{
    CLog picked;
    for (const std::string& entry : log)
        for (const char* prefix : prefixes)
            if (entry.rfind(prefix, 0) == 0)
                picked.push_back(entry);
    return picked;
}

// A host at (20, 20) of the content with a grey root of 200 x 120 holding box A at (10, 10) and
// box B at (100, 10), both 60 x 40.
class LightWidgetHost : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        root = new CBoxWidget(C2DRectangle(0, 0, 200, 120), CColor(128, 128, 128), "root", &log);
        a = new CBoxWidget(C2DRectangle(10, 10, 60, 40), CColor(220, 0, 0), "A", &log);
        b = new CBoxWidget(C2DRectangle(100, 10, 60, 40), CColor(0, 0, 220), "B", &log);
        root->AddChild(a, true);
        root->AddChild(b, true);
        host.reset(new CLightWidgetAdapter(root, true));
        host->SetPosition(C2DPoint(20, 20));
        ASSERT_TRUE(host->CreateInNativeView(*content));
    }

    void TearDown() override
    {
        host.reset();
        CWindowFixture::TearDown();
    }

    // A point of the root in the content's coordinates.
    static C2DPoint InContent(int x, int y) { return C2DPoint(x + 20, y + 20); }
    void MoveOver(int x, int y) { MoveTo(InContent(x, y).x, InContent(x, y).y); }

    NSEvent* Wheel(int x, int y)
    {
        const C2DPoint p = InContent(x, y);
        return [NSEvent mouseEventWithType:NSScrollWheel
                                  location:At(p.x, p.y)
                             modifierFlags:0
                                 timestamp:0
                              windowNumber:[window windowNumber]
                                   context:nil
                               eventNumber:0
                                clickCount:0
                                  pressure:0.0f
                              buttonNumber:0
                                    deltaX:0.0
                                    deltaY:1.0
                                    deltaZ:0.0];
    }

    CLog log;
    CBoxWidget* root = nullptr;
    CBoxWidget* a = nullptr;
    CBoxWidget* b = nullptr;
    std::unique_ptr<CLightWidgetAdapter> host;
};

TEST_F(LightWidgetHost, TheHostTakesTheRootsSizeAndDrawsTheTree)
{
    EXPECT_EQ(C2DPoint(200, 120), host->GetSize());
    root->GetGraphics().SetSize(C2DPoint(220, 130));
    EXPECT_EQ(C2DPoint(220, 130), host->GetSize());
    EXPECT_EQ(2, host->GetOffscreenType());

    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView(static_cast<NSView*>(host->GetNativeHandle()));
    EXPECT_EQ(CColor(128, 128, 128), PixelAt(capture, 5, 5));
    EXPECT_EQ(CColor(220, 0, 0), PixelAt(capture, 30, 30));
    EXPECT_EQ(CColor(0, 0, 220), PixelAt(capture, 130, 30));

    host->SetEnabled(false);
    EXPECT_FALSE(root->IsEnabled());
    root->SetEnabled(true);
    EXPECT_TRUE(host->IsEnabled());
}

// A native widget created inside a light widget goes into the host's view, moved by the light
// widget's place there: its own position counts from the light widget.
TEST_F(LightWidgetHost, ANativeWidgetCreatedInALightWidgetLiesAtItsPlaceInTheHost)
{
    auto* inner = new CBoxWidget(C2DRectangle(15, 10, 40, 25), CColor(220, 220, 0), "inner", &log);
    b->AddChild(inner, true);
    ASSERT_EQ(C2DPoint(115, 20), inner->GetPositionInNativeView());
    const CColor green(0, 200, 0);
    CPatchDrawer patch(C2DRectangle(0, 0, 30, 20), green);
    CTestWidget native;
    native.graphics = &patch;
    native.SetPosition(C2DPoint(4, 3));
    native.SetSize(C2DPoint(30, 20));
    ASSERT_TRUE(native.Create(*inner));
    NSView* hostView = static_cast<NSView*>(host->GetNativeHandle());
    ASSERT_NE(nullptr, native.GetNativeHandle());
    EXPECT_EQ(hostView, [native.View() superview]);
    EXPECT_EQ(C2DPoint(119, 23), native.GetPosition());
    EXPECT_EQ(C2DPoint(119, 23), native.GetNativePosition());

    // Drawn there, over the light widgets.
    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView(hostView);
    EXPECT_EQ(green, PixelAt(capture, 119, 23));
    EXPECT_EQ(green, PixelAt(capture, 148, 42));
    EXPECT_EQ(CColor(220, 220, 0), PixelAt(capture, 117, 22)) << "the light widget beside it";
    EXPECT_EQ(CColor(220, 220, 0), PixelAt(capture, 150, 40));

    // A light widget outside any host has no view to create in: the widget stays where it was.
    CBoxWidget lonely(C2DRectangle(50, 50, 20, 20), CColor(0, 0, 0));
    CTestWidget orphan;
    orphan.SetPosition(C2DPoint(7, 4));
    EXPECT_FALSE(orphan.Create(lonely));
    EXPECT_EQ(nullptr, orphan.GetNativeHandle());
    EXPECT_EQ(C2DPoint(7, 4), orphan.GetPosition());
    native.DestroyNative();
}

TEST_F(LightWidgetHost, APressOnAReleasedOverBStaysWithA)
{
    const C2DPoint onA = InContent(30, 30), onB = InContent(130, 30);
    Send(Mouse(NSLeftMouseDown, onA.x, onA.y));
    Send(Mouse(NSLeftMouseDragged, onB.x, onB.y));
    Send(Mouse(NSLeftMouseUp, onB.x, onB.y));
    EXPECT_EQ((CLog{"A LeftButtonDown 20,20", "A MouseDrag 120,20", "A LeftButtonUp 120,20", "A LeftClick 120,20"}),
              Only(log, {"A Left", "A MouseDrag", "B Left", "B MouseDrag"}));
    EXPECT_EQ(nullptr, host->GetInputManager().GetMouseCapture());
}

TEST_F(LightWidgetHost, TheHoverMovesFromWidgetToWidget)
{
    MoveTo(5, 5); // outside the host
    MoveOver(30, 30);
    MoveOver(35, 32);
    MoveOver(130, 30);
    MoveTo(300, 190); // outside again
    EXPECT_EQ((CLog{"A MouseEnter 20,20", "A MouseMove 20,20", "A MouseMove 25,22", "A MouseLeave",
                    "B MouseEnter 30,20", "B MouseLeave"}),
              Only(log, {"A Mouse", "B Mouse"}));
    EXPECT_EQ(nullptr, host->GetInputManager().GetHovered());
}

TEST_F(LightWidgetHost, AnEditBoxOverAWidgetEndsItsHoverWhenThePointerGoesOntoIt)
{
    // The box covers the right part of A (content x 60 to 100 over A's 30 to 90).
    Widgets::CTextEditBox box;
    box.SetPosition(C2DPoint(60, 40));
    box.SetSize(C2DPoint(40, 23));
    ASSERT_TRUE(box.CreateInNativeView(*content));
    const struct
    {
        C2DPoint to; // in the content
        CLog log;    // what A heard at this step
        bool aOver, hostOver, boxOver;
    } steps[] = {
        {C2DPoint(5, 5), {}, false, false, false},
        {C2DPoint(40, 40), {"A MouseEnter 10,10", "A MouseMove 10,10"}, true, true, false},
        {C2DPoint(70, 50), {"A MouseLeave"}, false, false, true}, // onto the box
        {C2DPoint(75, 52), {}, false, false, true},
        {C2DPoint(45, 45), {"A MouseEnter 15,15", "A MouseMove 15,15"}, true, true, false},
        {C2DPoint(47, 46), {"A MouseMove 17,16"}, true, true, false},
        {C2DPoint(70, 50), {"A MouseLeave"}, false, false, true},
        {C2DPoint(300, 190), {}, false, false, false},
    };
    for (const auto& step : steps)
    {
        log.clear();
        MoveTo(step.to.x, step.to.y);
        const std::string at = std::to_string(step.to.x) + "," + std::to_string(step.to.y);
        EXPECT_EQ(step.log, Only(log, {"A Mouse"})) << at;
        EXPECT_EQ(step.aOver, a->IsMouseOver()) << at;
        EXPECT_EQ(step.hostOver, host->IsMouseOver()) << at;
        EXPECT_EQ(step.boxOver, box.IsMouseOver()) << at;
        EXPECT_EQ(step.aOver ? static_cast<ILightWidget*>(a) : nullptr, host->GetInputManager().GetHovered()) << at;
    }
    box.DestroyNative();
}

TEST_F(LightWidgetHost, TheWheelGoesToTheFocusAndResigningClearsIt)
{
    a->SetFocus(true);
    EXPECT_EQ(static_cast<ILightWidget*>(a), host->GetInputManager().GetFocus());
    EXPECT_TRUE(host->HasFocus());
    log.clear();
    Send(Wheel(130, 30)); // over B
    EXPECT_EQ(CLog{"A MouseWheel"}, Only(log, {"A", "B"}));

    [window makeFirstResponder:nil];
    EXPECT_FALSE(host->HasFocus());
    EXPECT_EQ(nullptr, host->GetInputManager().GetFocus());
    EXPECT_EQ(CLog{"A FocusLost"}, Only(log, {"A Focus"}));
}

TEST(LightWidgetHostLife, ARootTheHostDoesNotOwnIsLetGo)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    CBoxWidget root(C2DRectangle(0, 0, 50, 50));
    {
        CLightWidgetAdapter host(&root, false);
        EXPECT_EQ(static_cast<IWidget*>(&host), root.GetHost());
    }
    EXPECT_EQ(nullptr, root.GetHost());
    EXPECT_EQ(nullptr, root.GetInputManager());
    root.Invalidate(); // would reach the destroyed host
}

CLayoutOptions TopLeft()
{
    CLayoutOptions options;
    options.SetHAlign(0);
    options.SetVAlign(0);
    return options;
}

class WidgetLayoutCell : public CWindowFixture
{
};

TEST_F(WidgetLayoutCell, PlacesRealWidgetsAndTheirChildrenInWidgetCoordinates)
{
    CTestWidget& outer = AddWidget(C2DRectangle(0, 0, 100, 60));
    CTestWidget& inner = AddWidget(C2DRectangle(0, 0, 30, 20), &outer);
    CTestWidget& second = AddWidget(C2DRectangle(0, 0, 40, 10));
    CGroupLayoutCell page(0, 0, 10, 10, 5, Zelvo::Layout::eVerticalLayout);
    auto* outerCell = new CWidgetLayoutCell(outer, 4, 5, 0, Zelvo::Layout::eHorizontalLayout);
    page.AddCell(outerCell, TopLeft(), 1);
    page.AddCell(new CWidgetLayoutCell(second, 0, 0, 0, Zelvo::Layout::eHorizontalLayout), TopLeft(), 1);
    outerCell->AddCell(new CWidgetLayoutCell(inner, 0, 0, 0, Zelvo::Layout::eHorizontalLayout), TopLeft(), 1);
    page.LayoutAt(C2DPoint(20, 30));

    EXPECT_EQ(C2DPoint(30, 40), outer.GetPosition());
    EXPECT_EQ(C2DPoint(100, 60), outer.GetSize());
    EXPECT_EQ(C2DPoint(4, 5), inner.GetPosition()); // in the outer widget
    EXPECT_EQ(C2DPoint(30, 105), second.GetPosition());
    // The Cocoa frame agrees: the inner view's top edge lies 5 below the outer view's.
    EXPECT_DOUBLE_EQ(60.0 - 5.0 - 20.0, [inner.View() frame].origin.y);

    // Hiding an ancestor cell hides the widgets; showing it again shows them.
    page.SetAutoLayout(true);
    page.SetVisible(false);
    EXPECT_TRUE([outer.View() isHidden]);
    EXPECT_TRUE([second.View() isHidden]);
    page.SetVisible(true);
    EXPECT_FALSE([outer.View() isHidden]);
    outerCell->SetWidgetVisible(false);
    EXPECT_TRUE([outer.View() isHidden]);
    page.Relayout();
    EXPECT_TRUE([outer.View() isHidden]);
}

class NativeWidgetsDemo : public CWindowFixture
{
};

// The background widget of the demo: one colour over the whole content.
class CDemoWidget : public CTestWidget
{
public:
    explicit CDemoWidget(Zelvo::Graphics::I2DGraphics* drawing) { graphics = drawing; ownTargets = false; }
};

TEST_F(NativeWidgetsDemo, AWindowOfNativeWidgetsIsCapturedAsPNG)
{
    const CColor dark(30, 30, 60), grey(128, 128, 128), red(220, 0, 0), green(0, 160, 0), yellow(240, 220, 0);
    Zelvo::Graphics::CColorDrawer backgroundDrawing(dark, true);
    backgroundDrawing.SetSize(C2DPoint(kWindowWidth, kWindowHeight));
    CDemoWidget background(&backgroundDrawing);
    background.SetSize(C2DPoint(kWindowWidth, kWindowHeight));
    ASSERT_TRUE(background.CreateInNativeView(*content));

    CIsolationWidget isolation;
    isolation.SetPosition(C2DPoint(20, 20));
    isolation.SetSize(C2DPoint(200, 160));
    ASSERT_TRUE(isolation.CreateInNative([window contentView]));

    auto* root = new CBoxWidget(C2DRectangle(0, 0, 180, 100), grey);
    root->AddChild(new CBoxWidget(C2DRectangle(10, 10, 70, 50), red), true);
    root->AddChild(new CBoxWidget(C2DRectangle(90, 10, 70, 50), green), true);
    auto* veil = new CBoxWidget(C2DRectangle(40, 40, 100, 50), CColor(255, 255, 255));
    veil->SetOpacity(0.5f);
    root->AddChild(veil, true);
    CLightWidgetAdapter host(root, true);
    host.SetPosition(C2DPoint(10, 10));
    ASSERT_TRUE(host.CreateInNativeView(isolation));

    CPatchDrawer halfDrawing(C2DRectangle(0, 0, 40, 80), yellow);
    halfDrawing.SetSize(C2DPoint(80, 80));
    CDemoWidget half(&halfDrawing);
    half.SetPosition(C2DPoint(230, 20));
    half.SetSize(C2DPoint(80, 80));
    ASSERT_TRUE(half.CreateInNativeView(*content));

    Display();
    NSBitmapImageRep* capture = CocoaTest::CaptureView([window contentView]);
    ASSERT_TRUE(CocoaTest::WriteStackedPNG({capture}, "NativeWidgets.png"));
    const struct
    {
        int x, y;
        CColor color;
    } points[] = {
        {5, 5, dark},            // the background widget
        {25, 150, dark},         // the isolation widget draws nothing
        {35, 35, grey},          // the host's root
        {50, 50, red},           // box A
        {130, 40, green},        // box B
        {230, 25, yellow},       // the drawn half
        {300, 25, dark},         // the half the drawing leaves uncovered
        {150, 75, {128, 208, 128}}, // white at opacity 0.5 over green
        {150, 100, {192, 192, 192}}, // and over the root's grey
    };
    for (const auto& p : points)
    {
        const CColor seen = PixelAt(capture, p.x, p.y);
        EXPECT_NEAR(p.color.r, seen.r, 2) << p.x << "," << p.y;
        EXPECT_NEAR(p.color.g, seen.g, 2) << p.x << "," << p.y;
        EXPECT_NEAR(p.color.b, seen.b, 2) << p.x << "," << p.y;
    }
}

} // namespace

} // namespace LightWidgetHostCocoaTests
