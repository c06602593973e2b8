#pragma once

// Shared by the native widget tests: a borderless window on the test display, synthetic events
// at toolkit coordinates of its content, recording targets, a test drawable and the tooltip areas
// a view holds. Its Objective-C class is implemented in NativeWidgetsTestSupport.mm.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/OSX/CustomWidget.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"
#include "Zelvo/Graphics/GraphicsBase.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Region.h"

#import <GNUstepGUI/GSTrackingRect.h>

#include <functional>
#include <memory>
#include <string>
#include <objc/runtime.h>
#include <vector>

// A plain view that records what reaches it.
@interface ZelvoRecordingView : NSView
{
@public
    int keyDowns;
    int mouseDowns;
}
@end

// What the system asks the owner of a tooltip area for its text; the tests ask it as the system
// would. Cocoa declares it for every object, GNUstep's headers nowhere.
@interface NSObject (ZelvoTestToolTipOwner)
- (NSString*)view:(NSView*)view stringForToolTip:(NSToolTipTag)tag point:(NSPoint)point userData:(void*)userData;
@end

namespace NativeWidgetsTest {

using namespace Zelvo::GUI;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;
using Zelvo::Graphics::CColor;

typedef std::vector<std::string> CLog;

// Calls a function when an event fires.
class CCallCommand : public virtual Zelvo::Core::ICommand
{
public:
    explicit CCallCommand(std::function<void()> call) : call(std::move(call)) {}
    void Execute() override { call(); }

private:
    std::function<void()> call;
};

class CRecordingMouseTarget : public IMouseTarget
{
public:
    void OnLeftButtonDown(const IMouseEvent&) override { log.push_back("left down"); }
    void OnLeftButtonUp(const IMouseEvent&) override { log.push_back("left up"); }
    void OnLeftClick(const IMouseEvent&) override { log.push_back("left click"); }
    void OnLeftDoubleClick(const IMouseEvent&) override { log.push_back("left double"); }
    void OnRightButtonDown(const IMouseEvent&) override { log.push_back("right down"); }
    void OnRightButtonUp(const IMouseEvent&) override { log.push_back("right up"); }
    void OnRightClick(const IMouseEvent&) override { log.push_back("right click"); }
    void OnRightDoubleClick(const IMouseEvent&) override { log.push_back("right double"); }
    void OnMouseEnter(const IMouseEvent&) override { log.push_back("enter"); }
    void OnMouseMove(const IMouseEvent& event) override
    {
        log.push_back("move");
        lastMove = event.GetPosition();
    }
    void OnMouseHover(const IMouseEvent&) override { log.push_back("hover"); }
    void OnMouseLeave(const IEvent&) override { log.push_back("leave"); }
    void OnMouseDrag(const IMouseEvent&) override { log.push_back("drag"); }
    void OnMouseWheel(const IMouseWheelEvent&) override { log.push_back("wheel"); }

    CLog log;
    C2DPoint lastMove;
};

class CRecordingKeyboardTarget : public IKeyboardTarget
{
public:
    void OnKeyDown(const IKeyEvent& event) override { log.push_back("key down " + std::to_string(event.GetKeyCode())); }
    void OnKeyUp(const IKeyEvent& event) override { log.push_back("key up " + std::to_string(event.GetKeyCode())); }
    void OnKeyPress(const IKeyEvent&) override { log.push_back("key press"); }
    bool AcceptsKey(const IKeyEvent&) override { return accepts; }
    void OnFocusGained(const IEvent&) override { log.push_back("focus gained"); }
    void OnFocusLost(const IEvent&) override { log.push_back("focus lost"); }

    bool accepts = true;
    CLog log;
};

// Fills one rectangle of its area; hit and opaque only there, so it is transparent.
class CPatchDrawer : public Zelvo::Graphics::C2DGraphicsBase
{
public:
    CPatchDrawer(const C2DRectangle& patch, const CColor& color) : patch(patch), color(color) {}

    void Draw(Zelvo::Graphics::IDrawSurface& surface, const Zelvo::Graphics::ISimple2DRegion*) override
    {
        ++draws;
        surface.SetFillColor(color);
        surface.FillRectangle(patch);
    }
    bool HitTest(const C2DPoint& p) override
    {
        return p.x >= patch.x && p.x < patch.GetRight() && p.y >= patch.y && p.y < patch.GetBottom();
    }
    bool IsTransparent() override { return true; }

    C2DRectangle patch;
    CColor color;
    int draws = 0;
};

// A custom widget whose drawable and targets the test sets.
class CTestWidget : public CCustomWidget
{
public:
    Zelvo::Graphics::I2DGraphics* GetGraphics() override { return graphics; }
    IMouseTarget& GetMouseTarget() override
    {
        return ownTargets ? static_cast<IMouseTarget&>(mouse) : CCustomWidget::GetMouseTarget();
    }
    IKeyboardTarget& GetKeyboardTarget() override
    {
        return ownTargets ? static_cast<IKeyboardTarget&>(keys) : CCustomWidget::GetKeyboardTarget();
    }
    NSView* View() const { return static_cast<NSView*>(GetNativeHandle()); }

    Zelvo::Graphics::I2DGraphics* graphics = nullptr;
    bool ownTargets = true;
    CRecordingMouseTarget mouse;
    CRecordingKeyboardTarget keys;
};

const int kWindowWidth = 320;
const int kWindowHeight = 200;

// A window on screen (borderless unless a derived fixture says otherwise) whose content view is
// adopted as the parent widget.
class CWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, kWindowWidth, kWindowHeight)
                                             styleMask:styleMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        [window orderFront:nil];
        content = AdaptNative([window contentView]);
        ASSERT_NE(nullptr, content);
    }

    void TearDown() override
    {
        owned.clear();
        widgets.clear();
        [window orderOut:nil];
        [window close];
        [window release]; // the content view goes, and its adapter with it
    }

    // A test widget at the area of the content, created.
    CTestWidget& AddWidget(const C2DRectangle& area, IWidget* parent = nullptr)
    {
        widgets.emplace_back(new CTestWidget);
        CTestWidget& widget = *widgets.back();
        widget.SetPosition(C2DPoint(area.x, area.y));
        widget.SetSize(C2DPoint(area.width, area.height));
        EXPECT_TRUE(widget.CreateInNativeView(parent != nullptr ? *parent : *content));
        return widget;
    }

    // A widget of any kind at the area of the parent (the content unless given), created; the
    // fixture destroys it.
    template <class W>
    W& Place(W* widget, const C2DRectangle& area, IWidget* parent = nullptr)
    {
        owned.emplace_back(widget);
        widget->SetPosition(C2DPoint(area.x, area.y));
        widget->SetSize(C2DPoint(area.width, area.height));
        EXPECT_TRUE(widget->CreateInNativeView(parent != nullptr ? *parent : *content));
        return *widget;
    }

    // The point of the content (toolkit coordinates) in the window's coordinates.
    static NSPoint At(int x, int y) { return NSMakePoint(x, kWindowHeight - 1 - y); }

    NSEvent* Mouse(NSEventType type, int x, int y, NSInteger clicks = 1)
    {
        return [NSEvent mouseEventWithType:type
                                  location:At(x, y)
                             modifierFlags:0
                                 timestamp:0
                              windowNumber:[window windowNumber]
                                   context:nil
                               eventNumber:0
                                clickCount:clicks
                                  pressure:1.0f];
    }

    void Send(NSEvent* event) { [window sendEvent:event]; }
    void Click(NSEventType down, NSEventType up, int x, int y, NSInteger clicks)
    {
        Send(Mouse(down, x, y, clicks));
        Send(Mouse(up, x, y, clicks));
    }
    void MoveTo(int x, int y) { Send(Mouse(NSMouseMoved, x, y, 0)); }

    // Draws the window's views now.
    void Display()
    {
        [[window contentView] setNeedsDisplay:YES];
        [window display];
    }

    Zelvo::System::CAutoreleasePool pool;
    NSUInteger styleMask = NSBorderlessWindowMask;
    NSWindow* window = nil;
    IWidget* content = nullptr;
    std::vector<std::unique_ptr<CTestWidget>> widgets;
    std::vector<std::unique_ptr<IObject>> owned;
};

// A tooltip area as the view holds it: GNUstep keeps each as a tracking rectangle of the view,
// owned by its tooltip manager, whose user data carries the owner and the user data that
// addToolTipRect:owner:userData: was given.
struct SHeldTooltipArea
{
    long tag;
    C2DRectangle rect; // in the view's toolkit coordinates
    id owner;
    void* userData;
};

inline std::vector<SHeldTooltipArea> HeldTooltipAreas(NSView* view)
{
    std::vector<SHeldTooltipArea> areas;
    Ivar trackingRects = class_getInstanceVariable([NSView class], "_tracking_rects");
    NSArray* rects = trackingRects != nullptr ? object_getIvar(view, trackingRects) : nil;
    Class manager = NSClassFromString(@"GSToolTips");
    for (NSUInteger i = 0; i < [rects count]; ++i)
    {
        GSTrackingRect* held = [rects objectAtIndex:i];
        if (![held isValid] || manager == Nil || ![[held owner] isKindOfClass:manager])
            continue;
        id provider = static_cast<id>([held userData]);
        id owner = [provider respondsToSelector:@selector(object)] ? [provider object] : nil;
        void* data = [provider respondsToSelector:@selector(data)] ? [provider data] : nullptr;
        areas.push_back({static_cast<long>([held tag]), Zelvo::GUI::OSXGUIUtils::RectFromView(view, [held rectangle]),
                         owner, data});
    }
    return areas;
}

// The colour of a captured pixel at toolkit coordinates of the view.
inline CColor PixelAt(NSBitmapImageRep* capture, int x, int y)
{
    NSColor* color = [[capture colorAtX:x y:y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
    auto byte = [](double v) { return static_cast<unsigned char>(v * 255.0 + 0.5); };
    return CColor(byte([color redComponent]), byte([color greenComponent]), byte([color blueComponent]));
}

} // namespace NativeWidgetsTest
