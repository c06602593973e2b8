#include "Zelvo/GUI/OSX/Widget.h"

#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/KeyShortcuts.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/Region.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Zelvo {
namespace GUI {

using Private::COSXKeyEvent;
using Private::COSXModifierKeyEvent;
using Private::COSXMouseEvent;
using Private::COSXMouseWheelEvent;
using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeDrawEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeKeyEquivalentEvent;
using Private::COSXNativeNSEvent;

namespace {

const char* const WidgetVariable = "m_GUIWidgetMember";

// A native message handed to a target as a plain event.
class CEvent : public IEvent
{
public:
    explicit CEvent(const IEvent& event) : native(event.GetNativeEvent()) {}
    const INativeEvent& GetNativeEvent() const override { return native; }

private:
    const INativeEvent& native;
};

// The smallest rectangle holding both.
Core::C2DRectangle BoundsOf(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    Core::C2DRectangle bounds;
    bounds.SetCorners(Core::C2DPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                      Core::C2DPoint(std::max(a.GetRight(), b.GetRight()) - 1, std::max(a.GetBottom(), b.GetBottom()) - 1));
    return bounds;
}

bool IsDrawableSize(const Core::C2DPoint& size)
{
    return size.x > 0 && size.y > 0 &&
           static_cast<std::size_t>(size.x) <= Graphics::kMaxImagePixels / static_cast<std::size_t>(size.y);
}

// Composites premultiplied 32-bit pixels (bytes B, G, R, A, rows top down) onto the current
// drawing context at the rectangle, over what is there.
void CompositeOntoView(NSView* view, const Graphics::IBitmap& bitmap, const Core::C2DRectangle& area)
{
    const Core::C2DPoint size = bitmap.GetSize();
    const unsigned char* pixels = bitmap.GetPixels();
    if (pixels == nullptr || size.x <= 0 || size.y <= 0)
        return;
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                    pixelsWide:size.x
                                                                    pixelsHigh:size.y
                                                                 bitsPerSample:8
                                                               samplesPerPixel:4
                                                                      hasAlpha:YES
                                                                      isPlanar:NO
                                                                colorSpaceName:NSDeviceRGBColorSpace
                                                                   bytesPerRow:size.x * 4
                                                                  bitsPerPixel:32];
    if (rep == nil)
        return;
    unsigned char* target = [rep bitmapData];
    const std::size_t count = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* from = pixels + 4 * i;
        unsigned char* to = target + 4 * i;
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = from[3];
    }
    [rep drawInRect:OSXGUIUtils::RectToView(view, area)
           fromRect:NSZeroRect
          operation:NSCompositeSourceOver
           fraction:1.0
     respectFlipped:YES
              hints:nil];
    [rep release];
}

} // namespace

// The methods CWidget adds to the view class.
struct CWidgetMethods
{
    static CWidget* Find(id self) { return dynamic_cast<CWidget*>(OSXGUIUtils::GetWidgetFromView(self)); }

    static void DrawRect(id self, SEL selector, NSRect rect)
    {
        if (CWidget* widget = Find(self))
            widget->OnDraw(COSXNativeDrawEvent(self, selector, rect));
    }

    static BOOL IsOpaque(id self, SEL selector)
    {
        if (CWidget* widget = Find(self))
            return widget->IsTransparent() ? NO : YES;
        const COSXNativeBoolReturnEvent event(self, selector);
        event.CallSuper([self superclass]);
        return event.GetResult();
    }

    static BOOL AcceptsFirstMouse(id self, SEL, id)
    {
        return Find(self) != nullptr ? YES : NO;
    }

    static BOOL PerformKeyEquivalent(id self, SEL selector, id argument)
    {
        const COSXNativeKeyEquivalentEvent event(self, selector, argument);
        CWidget* widget = Find(self);
        if (widget == nullptr)
        {
            event.CallSuper([self superclass]);
            return event.GetResult();
        }
        const CRetainScope keep(self);
        return widget->OnKeyEquivalent(event) ? YES : NO;
    }

    static void AddMembers(Class cls)
    {
        AddObjCMethod(cls, @selector(drawRect:), &DrawRect);
        AddObjCMethod(cls, @selector(performKeyEquivalent:), &PerformKeyEquivalent);
        AddObjCMethod(cls, @selector(isOpaque), &IsOpaque);
        AddObjCMethod(cls, @selector(acceptsFirstMouse:), &AcceptsFirstMouse);
        AddObjCPointerVariable(cls, "m_GUIWidgetBaseMember", "^{CWidgetBase=}");
        AddObjCPointerVariable(cls, WidgetVariable, "^{CWidget=}");
    }
};

CWidget::CWidget()
    : m_eventsHandler(this), m_mouseTarget(this), m_keyboardTarget(this)
{
    const std::unique_ptr<ICursor> arrow(CCursor::CreateStandard(0));
    SetCursor(arrow.get());
}

CWidget::~CWidget()
{
    DeleteOffscreenBitmap();
}

bool CWidget::IsTransparent()
{
    if (GetOpacity() < 1.0f)
        return true;
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        return graphics->IsTransparent();
    const COSXNativeBoolReturnEvent event(static_cast<id>(GetNativeHandle()), @selector(isOpaque));
    if (GetNativeHandle() != nullptr)
        event.CallSuper(GetSuperclass());
    return event.GetResult() == NO;
}

void CWidget::SetSize(const Core::C2DPoint& size)
{
    Graphics::I2DGraphics* graphics = GetGraphics();
    if (graphics != nullptr && GetNativeHandle() == nullptr)
        graphics->SetSize(size);
    CWidgetRoot::SetSize(size);
}

void CWidget::SetOffscreenType(int type)
{
    if (type == m_offscreenType)
        return;
    m_offscreenType = type;
    if (type != 2)
        DeleteOffscreenBitmap();
}

void CWidget::DeleteOffscreenBitmap()
{
    delete m_offscreenBitmap;
    m_offscreenBitmap = nullptr;
}

Graphics::IBitmap* CWidget::GetOffscreenBitmap()
{
    const Core::C2DPoint size = GetSize();
    if (m_offscreenBitmap != nullptr && m_offscreenBitmap->GetSize() == size)
        return m_offscreenBitmap;
    DeleteOffscreenBitmap();
    if (!IsDrawableSize(size))
        return nullptr;
    m_offscreenBitmap = new Graphics::CDIBBitmap(size, 24);
    if (m_offscreenBitmap->GetContext() == nullptr)
        DeleteOffscreenBitmap(); // no memory for it
    return m_offscreenBitmap;
}

bool CWidget::CreateNativeView(void* parentView, void* superclass, const char* namePart)
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return false;
    const System::CAutoreleasePool pool;
    if (GetNativeHandle() != nullptr)
        DestroyNative();
    const Core::C2DPoint position = GetNativePosition();
    const Core::C2DPoint size = GetSize();
    Class cls = static_cast<Class>(GetNativeClass(superclass, namePart));
    if (cls == Nil)
        return false;
    const Core::C2DRectangle area(position, size);
    NSView* view = [CreateObjCInstance(cls) initWithFrame:OSXGUIUtils::RectToView(parentView, area)];
    if (view == nil)
        return false;
    OSXGUIUtils::SetViewBackPointer(view, this);
    SetObjCPointerVariable(view, WidgetVariable, this);
    OSXGUIUtils::SetViewVisible(view, IsVisible());
    OSXGUIUtils::SetViewEnabled(view, IsEnabled());
    if (NSView* parent = AsView(parentView))
    {
        [parent addSubview:view];
    }
    else
    {
        // Not a view to live in: no view at all.
        OSXGUIUtils::SetViewBackPointer(view, nullptr);
        [view release];
        view = nil;
    }
    SetNativeView(view);
    SetOpacity(GetOpacity());
    SetInvokerThread([NSThread currentThread]);
    if (view != nil)
    {
        if (!OnNativeCreate(Private::COSXOpenEvent(area)))
        {
            DestroyNative();
            SetNativeView(nullptr);
        }
        else
        {
            AttachNativeObservers();
            SetLastSize(GetSize());
            OnFrameChanged();
            GetSizeChangedEvent().Notify();
        }
        [view release]; // the superview keeps it
    }
    return GetNativeHandle() != nullptr;
}

bool CWidget::CreateDefaultView(void* parentView)
{
    return CreateNativeView(parentView, [NSView class], "CWidget");
}

bool CWidget::CreateDefaultView(IWidget& parent)
{
    return CreateDefaultView(parent.GetNativeHandle());
}

bool CWidget::DoCreate(IWidgetBase& parent)
{
    auto* light = dynamic_cast<ILightWidget*>(&parent);
    IWidget* host = light != nullptr ? light->GetHost() : nullptr;
    if (host == nullptr)
        return false;
    MoveBy(light->GetPositionInNativeView());
    return CreateInNativeView(*host);
}

bool CWidget::DoCreateInWindow(IWindow& window)
{
    // The widget's view goes into the window's content view, which the window then replaces by it.
    NSWindow* nativeWindow = CastObjCObject(window.GetNativeHandle(), [NSWindow class]);
    IWidget* content = nativeWindow != nil ? AdaptNative([nativeWindow contentView]) : nullptr;
    const bool created = content != nullptr && CreateInNativeView(*content);
    window.SetContentWidget(this, 0);
    return created;
}

bool CWidget::HitTestPoint(const Core::C2DPoint& point)
{
    if (!IsMouseSensitive())
        return false;
    if (!IsTransparent())
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    return graphics == nullptr || graphics->HitTest(point);
}

bool CWidget::OnNativeCreate(const IWindowCreateEvent& event)
{
    return GetWidgetEventsTarget().OnCreate(event);
}

bool CWidget::HasBuiltInTargets()
{
    return &GetMouseTarget() == &m_mouseTarget && &GetKeyboardTarget() == &m_keyboardTarget;
}

void* CWidget::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = static_cast<Class>(CWidgetBase::CreateNativeClass(superclass, fullName));
    if (cls != Nil)
        CWidgetMethods::AddMembers(cls);
    return cls;
}

void CWidget::ProcessNativeEvent(const COSXNativeNSEvent& native)
{
    NSEvent* event = native.GetEvent();
    if (event == nil)
        return;
    IMouseTarget& mouse = GetMouseTarget();
    IKeyboardTarget& keyboard = GetKeyboardTarget();
    const NSInteger clicks = [event type] <= NSRightMouseUp ? [event clickCount] : 0;
    switch ([event type])
    {
    case NSLeftMouseDown:
    {
        m_leftDown = true;
        const COSXMouseEvent e(native, true, m_otherDown, m_rightDown);
        if (clicks <= 1)
            mouse.OnLeftButtonDown(e);
        else
            PassRepeatedPress(native);
        break;
    }
    case NSLeftMouseUp:
    {
        const bool wasDown = m_leftDown;
        m_leftDown = false;
        const COSXMouseEvent e(native, false, m_otherDown, m_rightDown);
        mouse.OnLeftButtonUp(e);
        if (wasDown && clicks <= 1)
            mouse.OnLeftClick(e);
        else if (wasDown && clicks == 2)
            mouse.OnLeftDoubleClick(e);
        break;
    }
    case NSRightMouseDown:
    {
        const COSXMouseEvent e(native, m_leftDown, m_otherDown, m_rightDown);
        m_rightDown = true;
        if (clicks <= 1)
            mouse.OnRightButtonDown(e);
        else
            PassRepeatedPress(native);
        break;
    }
    case NSRightMouseUp:
    {
        const bool wasDown = m_rightDown;
        m_rightDown = false;
        const COSXMouseEvent e(native, m_leftDown, m_otherDown, false);
        mouse.OnRightButtonUp(e);
        if (wasDown && clicks <= 1)
            mouse.OnRightClick(e);
        else if (wasDown && clicks == 2)
            mouse.OnRightDoubleClick(e);
        break;
    }
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        mouse.OnMouseDrag(COSXMouseEvent(native, m_leftDown, m_otherDown, m_rightDown));
        break;
    case NSKeyDown:
    case NSKeyUp:
    {
        const COSXKeyEvent key(native);
        if (!keyboard.AcceptsKey(key))
            CallDefaultProc(native);
        else if ([event type] == NSKeyDown)
            keyboard.OnKeyDown(key);
        else
            keyboard.OnKeyUp(key);
        break;
    }
    case NSFlagsChanged:
    {
        const unsigned long flags = [event modifierFlags];
        const struct
        {
            unsigned long mask;
            EKeyCode code;
        } modifiers[] = {{NSAlternateKeyMask, eKeyOption}, {NSShiftKeyMask, eKeyShift}};
        for (const auto& modifier : modifiers)
        {
            if (((flags ^ m_modifierFlags) & modifier.mask) == 0)
                continue;
            const COSXModifierKeyEvent key(native, modifier.code);
            if (!keyboard.AcceptsKey(key))
                continue;
            if ((flags & modifier.mask) != 0)
                keyboard.OnKeyDown(key);
            else
                keyboard.OnKeyUp(key);
        }
        m_modifierFlags = flags;
        CallDefaultProc(native);
        break;
    }
    case NSScrollWheel:
        mouse.OnMouseWheel(COSXMouseWheelEvent(native));
        break;
    default:
        CallDefaultProc(native);
        break;
    }
}

bool CWidget::OnKeyEquivalent(const COSXNativeKeyEquivalentEvent& native)
{
    // Only the editing shortcuts: GNUstep offers every key down as an equivalent before the first
    // responder sees it, and every other key is the first responder's.
    NSEvent* event = native.GetEvent();
    const COSXKeyEvent key(native);
    if (event != nil && [event type] == NSKeyDown && GetEditShortcut(key) != eShortcutNone)
    {
        IKeyboardTarget& keyboard = GetKeyboardTarget();
        if (keyboard.AcceptsKey(key))
        {
            keyboard.OnKeyDown(key);
            return true;
        }
    }
    CallDefaultProc(native);
    return native.GetResult() == YES;
}

void CWidget::PassRepeatedPress(const COSXNativeNSEvent& native)
{
    // The mouse target hears of the second press of a double click on the release. The built-in
    // target hands every press to the Cocoa control, which counts clicks itself: kept from it, a
    // button would miss the second click of a quick pair and a pop-up would not open.
    if (&GetMouseTarget() == &m_mouseTarget)
        CallDefaultProc(native);
}

void CWidget::ProcessTrackingEvent(const COSXNativeNSEvent& native)
{
    NSEvent* event = native.GetEvent();
    if (event == nil)
        return;
    if ([event type] == NSMouseMoved)
    {
        const COSXMouseEvent e(native, m_leftDown, m_otherDown, m_rightDown);
        if (HitTestPoint(e.GetPosition()))
        {
            if (!IsMouseOver())
            {
                SetMouseOver(true);
                GetMouseTarget().OnMouseEnter(e);
                GetMouseOverChangedEvent().Notify();
            }
            GetMouseTarget().OnMouseMove(e);
        }
        else if (IsMouseOver())
        {
            SetMouseOver(false);
            GetMouseTarget().OnMouseLeave(e);
            GetMouseOverChangedEvent().Notify();
        }
    }
    else if ([event type] == NSMouseExited)
    {
        EndHover(native);
    }
}

void CWidget::OnHoverEnded(const COSXNativeNSEvent& native)
{
    GetMouseTarget().OnMouseLeave(CEvent(native));
}

void CWidget::OnNativeDestroy(const COSXNativeEvent& event)
{
    GetWidgetEventsTarget().OnDestroy(CEvent(event));
    CWidgetBase::OnNativeDestroy(event);
}

void CWidget::NotifyFrameChanged()
{
    IWidgetEventsTarget& target = GetWidgetEventsTarget();
    target.OnSize(Private::COSXSizeEvent(GetSize()));
    NSView* view = AsView(GetNativeHandle());
    target.OnPosition(Private::COSXPositionEvent(view != nil ? [view frame].origin : NSZeroPoint));
}

void CWidget::OnHitTest(const COSXNativeHitTestEvent& event)
{
    CallDefaultProc(event);
    NSView* view = AsView(GetNativeHandle());
    if (view == nil || event.GetResult() != view)
        return;
    NSPoint point = *static_cast<const NSPoint*>(event.GetArgument());
    point = [[view superview] convertPoint:point toView:view];
    if (!HitTestPoint(OSXGUIUtils::PointFromView(view, point)))
        event.SetResult(nil);
}

void CWidget::OnAcceptsFirstResponder(const COSXNativeBoolReturnEvent& event)
{
    if (HasBuiltInTargets())
        CallDefaultProc(event);
    else
        event.SetResult(YES);
}

void CWidget::OnFocusGained(const COSXNativeBoolReturnEvent& event)
{
    GetKeyboardTarget().OnFocusGained(event);
    if (!HasBuiltInTargets())
        event.SetResult(YES);
}

void CWidget::OnFocusLost(const COSXNativeBoolReturnEvent& event)
{
    GetKeyboardTarget().OnFocusLost(event);
    if (!HasBuiltInTargets())
        event.SetResult(YES);
}

void CWidget::OnSetEnabled(const COSXNativeBoolEvent& event)
{
    GetWidgetEventsTarget().OnEnable(Private::COSXEnableEvent(event));
}

void CWidget::OnViewMovedToWindow(const COSXNativeEvent& event)
{
    GetWidgetEventsTarget().OnMovedToWindow(CEvent(event));
}

void CWidget::OnDraw(const COSXNativeDrawEvent& event)
{
    Graphics::I2DGraphics* graphics = GetGraphics();
    NSView* view = AsView(GetNativeHandle());
    if (graphics == nullptr || view == nil)
    {
        CallDefaultProc(event);
        return;
    }
    // The rectangles to draw, in widget coordinates and inside the widget.
    const NSRect* nativeRects = nullptr;
    NSInteger nativeCount = 0;
    [view getRectsBeingDrawn:&nativeRects count:&nativeCount];
    const NSRect whole = *static_cast<const NSRect*>(event.GetArgument());
    if (nativeRects == nullptr || nativeCount <= 0)
    {
        nativeRects = &whole;
        nativeCount = 1;
    }
    const Core::C2DRectangle client(Core::C2DPoint(), GetSize());
    std::vector<Core::C2DRectangle> rects;
    Core::C2DRectangle bounds;
    for (NSInteger i = 0; i < nativeCount; ++i)
    {
        const Core::C2DRectangle r = OSXGUIUtils::RectFromView(view, nativeRects[i]).Intersection(client);
        if (r.width <= 0 || r.height <= 0)
            continue;
        bounds = rects.empty() ? r : BoundsOf(bounds, r);
        rects.push_back(r);
    }
    const Core::C2DPoint extent(bounds.width, bounds.height);
    if (rects.empty() || !IsDrawableSize(extent))
        return;

    [[NSGraphicsContext currentContext] saveGraphicsState];
    // Cocoa's context is no CoreGraphics one here: draw into a bitmap of the area, then onto the view.
    Graphics::CDIBBitmap drawn(extent, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(drawn.CreateDrawSurface());
    if (surface)
    {
        surface->Translate(Core::C2DPoint(-bounds.x, -bounds.y));
        Graphics::CSimple2DRegion region(rects.front());
        for (const Core::C2DRectangle& r : rects)
            region.Union(r);
        if (m_offscreenType == 2)
        {
            if (Graphics::IBitmap* offscreen = GetOffscreenBitmap())
            {
                if (IsTransparent())
                    offscreen->Clear();
                std::unique_ptr<Graphics::IDrawSurface> offscreenSurface(offscreen->CreateDrawSurface());
                if (offscreenSurface)
                    graphics->Draw(*offscreenSurface, &region);
                offscreenSurface.reset();
                for (const Core::C2DRectangle& r : rects)
                {
                    const Core::C2DPoint origin(r.x, r.y);
                    surface->DrawBitmapAlpha(*offscreen, origin, origin, Core::C2DPoint(r.width, r.height), 255);
                }
            }
        }
        else
        {
            graphics->Draw(*surface, &region);
        }
        surface.reset();
        CompositeOntoView(view, drawn, bounds);
    }
    [[NSGraphicsContext currentContext] restoreGraphicsState];
}

} // namespace GUI
} // namespace Zelvo
