#include "Zelvo/GUI/OSX/Tooltip.h"

#include "Zelvo/GUI/FloatingPlacement.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

const char* const TooltipVariable = "m_CallbackDataMember";
// How often the pointer is looked at while it is inside a tooltip area: as often as a hand's moves
// arrive.
const NSTimeInterval FollowInterval = 0.02;

// GNUstep shows the text in a panel of its own, created as the pointer enters a tooltip area and
// closed as it leaves. Left to itself the panel is sized to the text with too little room (the last
// letters are cut: "Und" for "Undo"), opened below the pointer, over what lies under the covered
// widget (a knob's value text), and moved along with the pointer while it moves inside the area,
// past the screen's edge too. So the panel of the text answered last is taken over as soon as it
// is met (before it shows): it takes the class below, whose frame requests give it the room its
// text needs, next to the covered area, on the screen and clear of the kept areas
// (FloatingPlacement.h); and which comes up only while the pointer rests where the covered widget
// is hit, unless it was pressed meanwhile, with the value's text of that moment. The panel draws the text it was given: a change of
// the value while it shows is written into it. GNUstep shrinks the panel to a point as it puts it
// away. Other platforms have no such panel: nothing is found, nothing changes.
NSString* const PlatformTooltipPanelClass = @"GSTTPanel";
const char* const PlatformTooltipTextVariable = "_text";
const char* const TakenOverPanelClass = "CTooltipBase_Panel";
// GNUstep's room beside the text, and the room added so that the text is whole.
const CGFloat PanelTextRoom = 4.0;
const CGFloat PanelTextMargin = 6.0;
const int PanelAreaGap = 2;

bool IsPlatformTooltipPanel(NSWindow* window)
{
    Class platform = NSClassFromString(PlatformTooltipPanelClass);
    return window != nil && platform != Nil && [window isKindOfClass:platform];
}

NSWindow* FindShownPlatformTooltipPanel()
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if ([window isVisible] && IsPlatformTooltipPanel(window))
            return window;
    }
    return nil;
}

// The text the panel draws, or nil.
NSAttributedString* ShownText(NSWindow* panel)
{
    id view = [panel contentView];
    Ivar variable = view != nil ? class_getInstanceVariable(object_getClass(view), PlatformTooltipTextVariable) : nullptr;
    if (variable == nullptr || ![view respondsToSelector:@selector(setText:)])
        return nil;
    return CastObjCObject(object_getIvar(view, variable), [NSAttributedString class]);
}

bool Shows(NSWindow* panel, const std::string& text)
{
    NSAttributedString* shown = ShownText(panel);
    const char* drawn = shown != nil ? [[shown string] UTF8String] : nullptr;
    return drawn != nullptr && !text.empty() && text == drawn;
}

// The view the window hands a move at that point of it to.
NSView* ViewUnderPointer(NSView* view, NSPoint inWindow)
{
    NSView* root = view;
    while ([root superview] != nil)
        root = [root superview];
    return [root hitTest:[root convertPoint:inWindow fromView:nil]];
}

// GNUstep's tooltip machinery takes the moves inside a tooltip area, and the one that leaves it: the
// view under the pointer gets each new place of the pointer as the move the window would have
// given it. One pointer, so the place passed on last is the module's, whichever area saw it.
NSWindow* followedWindow = nil; // compared, never messaged
NSPoint followedPoint = NSMakePoint(NAN, NAN);

void PassMoveOn(NSView* view, NSPoint inWindow)
{
    NSWindow* window = [view window];
    if (window == nil || (window == followedWindow && NSEqualPoints(inWindow, followedPoint)))
        return;
    followedWindow = window;
    followedPoint = inWindow;
    // A held button makes drags, which the platform delivers itself.
    if (![window acceptsMouseMovedEvents] || [NSEvent pressedMouseButtons] != 0
        || OSXGUIUtils::IsPointerButtonDown(OSXGUIUtils::GetXDisplay()))
        return;
    NSView* under = ViewUnderPointer(view, inWindow);
    if (under == nil)
        return;
    NSEvent* current = [NSApp currentEvent];
    NSEvent* move = [NSEvent mouseEventWithType:NSMouseMoved
                                       location:inWindow
                                  modifierFlags:current != nil ? [current modifierFlags] : 0
                                      timestamp:current != nil ? [current timestamp] : 0.0
                                   windowNumber:[window windowNumber]
                                        context:nil
                                    eventNumber:0
                                     clickCount:0
                                       pressure:0.0f];
    const CRetainScope keep(under);
    [under mouseMoved:move];
}

// The tooltip whose text the platform asked for last, the one its single panel shows (main thread
// only): another tooltip that answered the same text earlier must not take the panel over.
CTooltipBase* lastAnswered = nullptr;
// This module's class of taken-over panels, once made.
Class takenOverClass = Nil;

CTooltipBase* TooltipOf(id owner)
{
    return static_cast<CTooltipBase*>(GetObjCPointerVariable(owner, TooltipVariable));
}

template <class F>
F Inherited(id self, SEL selector)
{
    struct objc_super start = {self, class_getSuperclass(takenOverClass)};
    return CastObjCFunction<F>(objc_msg_lookup_super(&start, selector));
}

} // namespace

// The platform's calls and the platform's panel, with access to the tooltip.
struct COSXTooltipPlatform
{
    static id StringForToolTip(id, SEL, id view, NSInteger, NSPoint point, void* userData)
    {
        if (userData == nullptr)
            return nil;
        return static_cast<id>(static_cast<CTooltipBase*>(userData)->GetTextAt(view, point.x, point.y));
    }

    static void MouseEntered(id self, SEL, NSEvent* event)
    {
        if (CTooltipBase* tooltip = TooltipOf(self))
            tooltip->OnPointerEntered([event locationInWindow].x, [event locationInWindow].y);
    }

    static void MouseExited(id self, SEL, NSEvent* event)
    {
        if (CTooltipBase* tooltip = TooltipOf(self))
            tooltip->OnPointerExited([event locationInWindow].x, [event locationInWindow].y);
    }

    static void FollowPointer(id self, SEL, NSTimer*)
    {
        if (CTooltipBase* tooltip = TooltipOf(self))
            tooltip->FollowPointer();
    }

    static void ShowChangedText(id self, SEL)
    {
        if (CTooltipBase* tooltip = TooltipOf(self))
            tooltip->ShowChangedText();
    }

    // A window moves, draws or closes: the platform's panel of the text answered last is taken over
    // before it shows, and given back as it closes.
    static void PlatformWindowChanged(id self, SEL, NSNotification* notification)
    {
        CTooltipBase* tooltip = TooltipOf(self);
        NSWindow* panel = CastObjCObject([notification object], [NSWindow class]);
        if (tooltip == nullptr || tooltip != lastAnswered || !IsPlatformTooltipPanel(panel))
            return;
        if ([[notification name] isEqualToString:NSWindowWillCloseNotification])
        {
            // Another panel may close after this tooltip's text was answered (the pointer jumped
            // here from another area): the watch goes on for this one's.
            GiveBack(panel);
            if (Shows(panel, tooltip->m_answered))
                tooltip->StopWatchingPanel();
        }
        else if (Shows(panel, tooltip->m_answered))
        {
            TakeOver(panel);
        }
    }

    static void AddOwnerMembers(Class cls)
    {
        AddObjCMethod(cls, @selector(view:stringForToolTip:point:userData:), &StringForToolTip);
        AddObjCMethod(cls, @selector(mouseEntered:), &MouseEntered);
        AddObjCMethod(cls, @selector(mouseExited:), &MouseExited);
        AddObjCMethod(cls, @selector(followPointer:), &FollowPointer);
        AddObjCMethod(cls, @selector(showChangedText), &ShowChangedText);
        AddObjCMethod(cls, @selector(platformWindowChanged:), &PlatformWindowChanged);
        AddObjCPointerVariable(cls, TooltipVariable, "^{CTooltipBase=}");
    }

    // The frame the panel gets in place of the one asked for: sized to its text, next to the
    // covered area. Unchanged for a panel being put away or showing another text.
    static NSRect PanelFrame(NSWindow* panel, NSRect asked)
    {
        CTooltipBase* tooltip = lastAnswered;
        NSAttributedString* shown = ShownText(panel);
        if (tooltip == nullptr || NSWidth(asked) <= 1.0 || NSHeight(asked) <= 1.0 || !Shows(panel, tooltip->m_answered))
            return asked;
        const Core::C2DRectangle area = AreaOnScreen(*tooltip);
        if (area.width <= 0 || area.height <= 0)
            return asked;
        const NSSize text = [shown size];
        const Core::C2DPoint size(static_cast<int>(std::ceil(text.width + PanelTextRoom + PanelTextMargin)),
                                  static_cast<int>(std::ceil(text.height + PanelTextRoom)));
        const Core::C2DRectangle placed = PlaceClearOf(area, size, tooltip->GetKeptAreas(),
                                                       OSXGUIUtils::GetMainScreenBounds(), PanelAreaGap);
        return OSXGUIUtils::RectToScreen(OSXGUIUtils::GetMainScreen(), placed);
    }

    static void PanelSetFrame(id self, SEL selector, NSRect frame, BOOL display)
    {
        Inherited<void (*)(id, SEL, NSRect, BOOL)>(self, selector)(self, selector, PanelFrame(self, frame), display);
    }

    static void PanelSetFrameOrigin(id self, SEL, NSPoint origin)
    {
        const NSSize size = [self frame].size;
        [self setFrame:NSMakeRect(origin.x, origin.y, size.width, size.height) display:[self isVisible]];
    }

    // Coming up: where the pointer rests now is where the covered widget must be hit (and not
    // pressed since the pointer came), and the text is the value's of this moment.
    static void PanelOrderWindow(id self, SEL selector, NSWindowOrderingMode place, NSInteger relativeTo)
    {
        CTooltipBase* tooltip = lastAnswered;
        const bool comingUp = place != NSWindowOut && ![self isVisible] && tooltip != nullptr && Shows(self, tooltip->m_answered);
        if (comingUp)
        {
            if (tooltip->m_pressed || !tooltip->IsPointerOnCoveredWidget())
                return;
            const char* now = tooltip->m_text->GetValue();
            if (now != nullptr && tooltip->m_answered != now)
                SetText(self, *tooltip, now);
            [self setFrame:[self frame] display:NO];
        }
        Inherited<void (*)(id, SEL, NSWindowOrderingMode, NSInteger)>(self, selector)(self, selector, place, relativeTo);
        // Sized anew before it was mapped: drawn at that size.
        if (comingUp)
            [self display];
    }

    static void AddPanelMembers(Class cls)
    {
        AddObjCMethod(cls, @selector(setFrame:display:), &PanelSetFrame);
        AddObjCMethod(cls, @selector(setFrameOrigin:), &PanelSetFrameOrigin);
        AddObjCMethod(cls, @selector(orderWindow:relativeTo:), &PanelOrderWindow);
    }

    static void TakeOver(NSWindow* panel)
    {
        Class platform = NSClassFromString(PlatformTooltipPanelClass);
        if (object_getClass(panel) != platform)
            return; // taken over already (here or by another module)
        if (takenOverClass == Nil)
            takenOverClass = GetOrCreateObjCClass(TakenOverPanelClass, platform, false, &AddPanelMembers);
        if (takenOverClass == Nil)
            return;
        SetObjCObjectClass(panel, takenOverClass);
        if ([panel isVisible])
            [panel setFrame:[panel frame] display:YES];
    }

    static void GiveBack(NSWindow* panel)
    {
        if (takenOverClass != Nil && object_getClass(panel) == takenOverClass)
            SetObjCObjectClass(panel, class_getSuperclass(takenOverClass));
    }

    // The text the panel draws, in the style it has (the caller sizes and places the panel anew).
    static bool SetText(NSWindow* panel, CTooltipBase& tooltip, const char* text)
    {
        NSAttributedString* shown = ShownText(panel);
        NSString* string = shown != nil ? [NSString stringWithUTF8String:(text != nullptr ? text : "")] : nil;
        if (string == nil)
            return false;
        NSDictionary* attributes = [shown length] > 0 ? [shown attributesAtIndex:0 effectiveRange:nullptr] : nil;
        NSAttributedString* changed = [[[NSAttributedString alloc] initWithString:string attributes:attributes] autorelease];
        [[panel contentView] performSelector:@selector(setText:) withObject:changed];
        tooltip.m_answered = [string UTF8String];
        return true;
    }

    // The tooltip's area in the toolkit's screen coordinates; an empty rectangle when it is in no
    // window.
    static Core::C2DRectangle AreaOnScreen(CTooltipBase& tooltip)
    {
        NSView* view = AsView(tooltip.GetAreaView());
        NSWindow* window = [view window];
        if (window == nil)
            return Core::C2DRectangle();
        NSRect area = [view convertRect:OSXGUIUtils::RectToView(view, tooltip.GetArea()) toView:nil];
        area.origin = [window convertBaseToScreen:area.origin];
        return OSXGUIUtils::RectFromScreen(OSXGUIUtils::GetMainScreen(), area);
    }
};

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text)
    : m_text(text),
      m_font(new Graphics::CFont),
      m_textListener(this, &CTooltipBase::OnTextChanged),
      m_sizeListener(this, &CTooltipBase::OnSizeChanged),
      m_pressListener(this, &CTooltipBase::OnCoveredWidgetEvent)
{
    Class cls = GetOrCreateObjCClass("CTooltipBase_COSXTooltipOwner", Nil, false, &COSXTooltipPlatform::AddOwnerMembers);
    id owner = CreateObjCInstance(cls);
    SetObjCPointerVariable(owner, TooltipVariable, this);
    m_owner = owner;
    m_text->GetValueChangedEvent().AddListener(&m_textListener);
}

CTooltipBase::~CTooltipBase()
{
    m_text->GetValueChangedEvent().RemoveListener(&m_textListener);
    delete m_font;
    Detach();
    SetObjCPointerVariable(static_cast<id>(m_owner), TooltipVariable, nullptr);
    OSXGUIUtils::ReleaseTarget(m_owner);
}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
    delete m_font;
    m_font = font.Clone();
}

void* CTooltipBase::GetAreaView()
{
    if (m_widget != nullptr)
        return m_widget->GetNativeHandle();
    IWidget* host = m_lightWidget != nullptr ? m_lightWidget->GetHost() : nullptr;
    return host != nullptr ? host->GetNativeHandle() : nullptr;
}

Core::C2DRectangle CTooltipBase::GetArea()
{
    if (m_widget != nullptr)
    {
        const Core::C2DPoint size = m_widget->GetSize();
        return Core::C2DRectangle(0, 0, size.x, size.y);
    }
    return m_lightWidget != nullptr ? GetVisibleRectInHost(*m_lightWidget) : Core::C2DRectangle();
}

void CTooltipBase::RemoveArea()
{
    StopFollowingPointer();
    if (m_tag == -1)
        return;
    NSView* view = static_cast<NSView*>(m_areaView);
    [view removeToolTip:m_tag];
    if (m_trackingTag != 0)
        [view removeTrackingRect:m_trackingTag];
    [view release];
    m_areaView = nullptr;
    m_tag = -1;
    m_trackingTag = 0;
}

void CTooltipBase::AddArea()
{
    NSView* view = AsView(GetAreaView());
    if (view == nil)
        return;
    const NSRect area = OSXGUIUtils::RectToView(view, GetArea());
    m_tag = [view addToolTipRect:area owner:static_cast<id>(m_owner) userData:this];
    m_trackingTag = [view addTrackingRect:area owner:static_cast<id>(m_owner) userData:nullptr assumeInside:NO];
    m_areaView = [view retain];
}

void CTooltipBase::Detach()
{
    // The platform would leave the panel up, with a text nobody updates any more.
    if (NSWindow* panel = static_cast<NSWindow*>(FindShownPanel()))
        [panel orderOut:nil];
    StopWatchingPanel();
    m_answered.clear();
    if (lastAnswered == this)
        lastAnswered = nullptr;
    RemoveArea();
    if (m_widget != nullptr)
    {
        m_widget->GetSizeChangedEvent().RemoveListener(&m_sizeListener);
        m_widget->GetNativeEventProvider().RemoveListener(&m_pressListener);
    }
    if (m_lightWidget != nullptr)
    {
        m_lightWidget->GetSizeChangedEvent().RemoveListener(&m_sizeListener);
        m_lightWidget->GetNativeEventProvider().RemoveListener(&m_pressListener);
    }
    m_widget = nullptr;
    m_lightWidget = nullptr;
    m_pressed = false;
}

bool CTooltipBase::CreateInNativeView(IWidget& widget)
{
    Detach();
    m_widget = &widget;
    AddArea();
    widget.GetSizeChangedEvent().AddListener(&m_sizeListener);
    widget.GetNativeEventProvider().AddListener(&m_pressListener);
    return true;
}

bool CTooltipBase::Create(IWidgetBase& parent)
{
    Detach();
    auto* light = dynamic_cast<ILightWidget*>(&parent);
    if (light == nullptr)
        return false;
    m_lightWidget = light;
    const bool hosted = light->GetHost() != nullptr;
    if (hosted)
        AddArea();
    light->GetSizeChangedEvent().AddListener(&m_sizeListener);
    light->GetNativeEventProvider().AddListener(&m_pressListener);
    return hosted;
}

bool CTooltipBase::CreateInWindow(IWindow& window)
{
    IWidget* content = window.GetContentWidget();
    return content != nullptr && CreateInNativeView(*content);
}

void CTooltipBase::OnSizeChanged()
{
    RemoveArea();
    AddArea();
}

std::vector<Core::C2DRectangle> CTooltipBase::GetKeptAreas()
{
    if (m_lightWidget == nullptr || m_keepVisible == nullptr)
        return std::vector<Core::C2DRectangle>();
    return FindInTreeOnScreen(*m_lightWidget, m_keepVisible);
}

void* CTooltipBase::FindShownPanel() const
{
    // Only the panel that shows this tooltip's text, as it was answered.
    if (lastAnswered != this)
        return nil;
    NSWindow* panel = FindShownPlatformTooltipPanel();
    return panel != nil && Shows(panel, m_answered) ? panel : nil;
}

void CTooltipBase::OnCoveredWidgetEvent(const IEvent& event)
{
    NSEvent* native = CastObjCObject(event.GetNativeEvent().GetNSEvent(), [NSEvent class]);
    if (native == nil)
        return;
    const NSEventType type = [native type];
    if (type != NSLeftMouseDown && type != NSRightMouseDown && type != NSOtherMouseDown)
        return;
    // The user works with the control now: the tooltip would lie over what the press opens (the
    // menu) or come up late, after it has closed.
    m_pressed = true;
    if (NSWindow* panel = static_cast<NSWindow*>(FindShownPanel()))
        [panel orderOut:nil];
}

void CTooltipBase::OnTextChanged()
{
    NSWindow* panel = static_cast<NSWindow*>(FindShownPanel());
    if (panel == nil || !COSXTooltipPlatform::SetText(panel, *this, m_text->GetValue()))
        return;
    // Sized and drawn anew together once the change is complete: the screen never shows the panel
    // at the size of one text with the other in it (a value grown wider runs to the edge, or one
    // grown narrower is cut), and a tooltip that goes meanwhile (its widget's skin closing, which
    // changes the text first) shows nothing of it.
    [static_cast<id>(m_owner) performSelector:@selector(showChangedText) withObject:nil afterDelay:0.0];
}

void CTooltipBase::ShowChangedText()
{
    NSWindow* panel = static_cast<NSWindow*>(FindShownPanel());
    if (panel == nil)
        return;
    [panel setFrame:COSXTooltipPlatform::PanelFrame(panel, [panel frame]) display:NO];
    [[panel contentView] setNeedsDisplay:YES];
    [panel display];
}

bool CTooltipBase::CoversPoint(const Core::C2DPoint& point, bool hit)
{
    if (m_widget != nullptr)
        return m_widget->HitTest(point);
    if (m_lightWidget == nullptr)
        return false;
    const Core::C2DPoint origin = m_lightWidget->GetPositionInNativeView();
    const Core::C2DPoint size = m_lightWidget->GetSize();
    if (!point.IsInside(Core::C2DRectangle(origin.x, origin.y, size.x, size.y)))
        return false;
    return !hit || m_lightWidget->HitTest(Core::C2DPoint(point.x - origin.x, point.y - origin.y));
}

bool CTooltipBase::IsPointerOnCoveredWidget()
{
    NSView* view = AsView(GetAreaView());
    NSWindow* window = [view window];
    if (window == nil)
        return false;
    const NSPoint inView = [view convertPoint:[window mouseLocationOutsideOfEventStream] fromView:nil];
    return CoversPoint(OSXGUIUtils::PointFromView(view, inView), true);
}

void* CTooltipBase::GetTextAt(void* view, double x, double y)
{
    // The platform asks as the pointer enters the area: where a light widget lies, the pointer may
    // still come to rest on a part of it that is hit, which is looked at when the tooltip comes up.
    if (!CoversPoint(OSXGUIUtils::PointFromView(view, NSMakePoint(x, y)), false))
        return nil;
    const char* text = m_text->GetValue();
    // Bytes that are not UTF-8 give no string, and so no tooltip.
    NSString* string = [[NSString alloc] initWithUTF8String:(text != nullptr ? text : "")];
    m_answered = string != nil && text != nullptr ? text : "";
    m_pressed = false;
    if (string != nil)
        WatchPanel();
    return [string autorelease];
}

void CTooltipBase::WatchPanel()
{
    if (lastAnswered != nullptr && lastAnswered != this)
        lastAnswered->StopWatchingPanel();
    lastAnswered = this;
    if (m_watching)
        return;
    NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
    for (NSString* name : {NSWindowWillMoveNotification, NSWindowDidUpdateNotification, NSWindowWillCloseNotification})
        [center addObserver:static_cast<id>(m_owner) selector:@selector(platformWindowChanged:) name:name object:nil];
    m_watching = true;
}

void CTooltipBase::StopWatchingPanel()
{
    if (!m_watching)
        return;
    [[NSNotificationCenter defaultCenter] removeObserver:static_cast<id>(m_owner)];
    m_watching = false;
}

void CTooltipBase::OnPointerEntered(double x, double y)
{
    NSView* view = AsView(m_areaView);
    if ([view window] == nil)
        return;
    // The move that entered came from inside another area when it jumped here, and reached no
    // view; from here on the pointer is looked at.
    PassMoveOn(view, NSMakePoint(x, y));
    if (m_followTimer == nullptr)
        m_followTimer = [NSTimer scheduledTimerWithTimeInterval:FollowInterval
                                                         target:static_cast<id>(m_owner)
                                                       selector:@selector(followPointer:)
                                                       userInfo:nil
                                                        repeats:YES];
}

void CTooltipBase::OnPointerExited(double x, double y)
{
    m_pressed = false;
    StopFollowingPointer();
    if (NSView* view = AsView(m_areaView))
        PassMoveOn(view, NSMakePoint(x, y));
}

void CTooltipBase::FollowPointer()
{
    NSView* view = AsView(m_areaView);
    NSWindow* window = [view window];
    if (window == nil)
    {
        StopFollowingPointer();
        return;
    }
    const NSPoint pointer = [window mouseLocationOutsideOfEventStream];
    PassMoveOn(view, pointer);
    // Gone without the platform telling (out of the window at once): as if it had left the area.
    if (!NSPointInRect([view convertPoint:pointer fromView:nil], OSXGUIUtils::RectToView(view, GetArea())))
        StopFollowingPointer();
}

void CTooltipBase::StopFollowingPointer()
{
    if (m_followTimer == nullptr)
        return;
    [static_cast<NSTimer*>(m_followTimer) invalidate];
    m_followTimer = nullptr;
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
