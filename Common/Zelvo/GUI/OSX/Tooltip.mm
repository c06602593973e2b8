#include "Zelvo/GUI/OSX/Tooltip.h"

#include "Zelvo/GUI/FloatingPlacement.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

const char* const TooltipVariable = "m_CallbackDataMember";
// Room the tooltip panel gets beside the text it is sized to, and its gap to the covered area.
const CGFloat TooltipTextMargin = 6.0;
const int TooltipAreaGap = 2;

// GNUstep shows the text in a panel of its own, sized to the text alone while the text is drawn
// with a margin (the last letters are cut: "Und" for "Undo"), and opened below the pointer, over
// what lies under the covered widget (a knob's value text). Once the panel is up, it gets the room
// the text needs and moves next to the covered area where it covers no kept area (the value
// readouts; FloatingPlacement.h). The panel comes up a while after the text was answered (up to
// the platform's tooltip delay) and may be placed again: it is looked for during three seconds,
// then kept where it belongs for half a second. The panel draws the text it was given when it came
// up: a change of the value while it shows is written into it. Other platforms have no such panel:
// nothing is found, nothing changes.
const char* const PlatformTooltipPanelClass = "GSTTPanel";
const char* const PlatformTooltipTextVariable = "_text";
const NSTimeInterval PlacementInterval = 0.02;
const int SearchChecks = 150;
const int KeepChecks = 25;

NSWindow* FindShownPlatformTooltipPanel()
{
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
    {
        NSWindow* window = [windows objectAtIndex:i];
        if ([window isVisible] && std::strcmp(object_getClassName(window), PlatformTooltipPanelClass) == 0)
            return window;
    }
    return nil;
}

// The text the shown panel draws, or nil.
NSAttributedString* ShownText(NSWindow* panel)
{
    id view = [panel contentView];
    Ivar variable = view != nil ? class_getInstanceVariable(object_getClass(view), PlatformTooltipTextVariable) : nullptr;
    if (variable == nullptr || ![view respondsToSelector:@selector(setText:)])
        return nil;
    return CastObjCObject(object_getIvar(view, variable), [NSAttributedString class]);
}

// Where the panel goes and the checks left; the area and the kept areas are in the toolkit's
// screen coordinates, the placed frame in Cocoa's.
struct STooltipPlacement
{
    Core::C2DRectangle area;
    NSRect placed;
    bool found;
    int checksLeft;
};

// The placement and the kept areas, handed from one check to the next.
id PlacementData(const STooltipPlacement& placement, const std::vector<Core::C2DRectangle>& kept)
{
    NSMutableArray* data = [NSMutableArray arrayWithCapacity:kept.size() + 1];
    [data addObject:[NSValue valueWithBytes:&placement objCType:@encode(STooltipPlacement)]];
    for (const Core::C2DRectangle& rectangle : kept)
        [data addObject:[NSValue valueWithBytes:&rectangle objCType:@encode(Core::C2DRectangle)]];
    return data;
}

bool ReadPlacementData(id object, STooltipPlacement& placement, std::vector<Core::C2DRectangle>& kept)
{
    NSArray* data = CastObjCObject(object, [NSArray class]);
    if (data == nil || [data count] == 0)
        return false;
    [[data objectAtIndex:0] getValue:&placement];
    for (NSUInteger i = 1; i < [data count]; ++i)
    {
        Core::C2DRectangle rectangle;
        [[data objectAtIndex:i] getValue:&rectangle];
        kept.push_back(rectangle);
    }
    return true;
}

// A panel frame of that size beside the area, clear of the kept areas, in Cocoa's coordinates.
NSRect PlaceBeside(NSSize size, const Core::C2DRectangle& area, const std::vector<Core::C2DRectangle>& kept)
{
    const Core::C2DPoint boxSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    return OSXGUIUtils::RectToScreen(OSXGUIUtils::GetMainScreen(),
                                     PlaceClearOf(area, boxSize, kept, OSXGUIUtils::GetMainScreenBounds(), TooltipAreaGap));
}

// The tooltip whose text the platform asked for last, the one its single panel shows (main thread
// only): another tooltip that answered the same text earlier must not take the panel over.
const CTooltipBase* lastAnswered = nullptr;

void SchedulePlacement(id owner, const STooltipPlacement& placement, const std::vector<Core::C2DRectangle>& kept)
{
    [owner performSelector:@selector(placeShownTooltip:) withObject:PlacementData(placement, kept) afterDelay:PlacementInterval];
}

void PlaceShownTooltip(id self, SEL, id data)
{
    // The panel shows the tooltip the platform asked last: the placement of one asked before it
    // (still looking for a panel that came and went unseen) would take the new one over.
    if (static_cast<const void*>(lastAnswered) != GetObjCPointerVariable(self, TooltipVariable))
        return;
    STooltipPlacement placement = {};
    std::vector<Core::C2DRectangle> kept;
    if (!ReadPlacementData(data, placement, kept))
        return;
    if (NSWindow* panel = FindShownPlatformTooltipPanel())
    {
        if (!placement.found)
        {
            NSSize size = [panel frame].size;
            size.width += TooltipTextMargin;
            placement.placed = PlaceBeside(size, placement.area, kept);
            placement.found = true;
            placement.checksLeft = KeepChecks;
        }
        if (!NSEqualRects([panel frame], placement.placed))
            [panel setFrame:placement.placed display:YES];
    }
    else if (placement.found)
        return; // the panel went away
    if (--placement.checksLeft > 0)
        SchedulePlacement(self, placement, kept);
}

// The tooltip's area in the toolkit's screen coordinates; an empty rectangle when it is in no
// window.
Core::C2DRectangle AreaOnScreen(CTooltipBase& tooltip)
{
    NSView* view = AsView(tooltip.GetAreaView());
    NSWindow* window = [view window];
    if (window == nil)
        return Core::C2DRectangle();
    NSRect area = [view convertRect:OSXGUIUtils::RectToView(view, tooltip.GetArea()) toView:nil];
    area.origin = [window convertBaseToScreen:area.origin];
    return OSXGUIUtils::RectFromScreen(OSXGUIUtils::GetMainScreen(), area);
}

id StringForToolTip(id self, SEL, id view, NSInteger, NSPoint point, void* userData)
{
    if (userData == nullptr)
        return nil;
    CTooltipBase* tooltip = static_cast<CTooltipBase*>(userData);
    id text = static_cast<id>(tooltip->GetTextAt(view, point.x, point.y));
    if (text != nil)
    {
        [NSObject cancelPreviousPerformRequestsWithTarget:self];
        const STooltipPlacement placement = {AreaOnScreen(*tooltip), NSZeroRect, false, SearchChecks};
        [self performSelector:@selector(placeShownTooltip:)
                   withObject:PlacementData(placement, tooltip->GetKeptAreas())
                   afterDelay:0.0];
    }
    return text;
}

void AddOwnerMembers(Class cls)
{
    AddObjCMethod(cls, @selector(view:stringForToolTip:point:userData:), &StringForToolTip);
    AddObjCMethod(cls, @selector(placeShownTooltip:), &PlaceShownTooltip);
    AddObjCPointerVariable(cls, TooltipVariable, "^{CTooltipBase=}");
}

} // namespace

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text)
    : m_text(text),
      m_font(new Graphics::CFont),
      m_textListener(this, &CTooltipBase::OnTextChanged),
      m_sizeListener(this, &CTooltipBase::OnSizeChanged)
{
    Class cls = GetOrCreateObjCClass("CTooltipBase_COSXTooltipOwner", Nil, false, &AddOwnerMembers);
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
    if (m_tag == -1)
        return;
    NSView* view = static_cast<NSView*>(m_areaView);
    [view removeToolTip:m_tag];
    [view release];
    m_areaView = nullptr;
    m_tag = -1;
}

void CTooltipBase::AddArea()
{
    NSView* view = AsView(GetAreaView());
    if (view == nil)
        return;
    const NSRect area = OSXGUIUtils::RectToView(view, GetArea());
    m_tag = [view addToolTipRect:area owner:static_cast<id>(m_owner) userData:this];
    m_areaView = [view retain];
}

void CTooltipBase::Detach()
{
    // The platform would leave the panel up, with a text nobody updates any more.
    if (NSWindow* panel = static_cast<NSWindow*>(FindShownPanel()))
        [panel orderOut:nil];
    m_answered.clear();
    if (lastAnswered == this)
        lastAnswered = nullptr;
    RemoveArea();
    if (m_widget != nullptr)
        m_widget->GetSizeChangedEvent().RemoveListener(&m_sizeListener);
    if (m_lightWidget != nullptr)
        m_lightWidget->GetSizeChangedEvent().RemoveListener(&m_sizeListener);
    m_widget = nullptr;
    m_lightWidget = nullptr;
}

bool CTooltipBase::CreateInNativeView(IWidget& widget)
{
    Detach();
    m_widget = &widget;
    AddArea();
    widget.GetSizeChangedEvent().AddListener(&m_sizeListener);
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
    if (lastAnswered != this || m_answered.empty())
        return nil;
    NSWindow* panel = FindShownPlatformTooltipPanel();
    NSAttributedString* shown = panel != nil ? ShownText(panel) : nil;
    const char* text = shown != nil ? [[shown string] UTF8String] : nullptr;
    return text != nullptr && m_answered == text ? panel : nil;
}

void CTooltipBase::OnTextChanged()
{
    NSWindow* panel = static_cast<NSWindow*>(FindShownPanel());
    NSAttributedString* shown = panel != nil ? ShownText(panel) : nil;
    if (shown == nil)
        return;
    const char* text = m_text->GetValue();
    NSString* string = [NSString stringWithUTF8String:(text != nullptr ? text : "")];
    if (string == nil)
        return;
    NSDictionary* attributes = [shown length] > 0 ? [shown attributesAtIndex:0 effectiveRange:nullptr] : nil;
    NSAttributedString* changed = [[[NSAttributedString alloc] initWithString:string attributes:attributes] autorelease];
    NSSize size = [panel frame].size;
    size.width = std::max<CGFloat>(size.width + [changed size].width - [shown size].width, 1.0);
    [[panel contentView] performSelector:@selector(setText:) withObject:changed];
    m_answered = [string UTF8String];
    // Placed anew for its new width, and held there against the platform's own placing.
    const Core::C2DRectangle area = AreaOnScreen(*this);
    const std::vector<Core::C2DRectangle> kept = GetKeptAreas();
    const STooltipPlacement placement = {area, PlaceBeside(size, area, kept), true, KeepChecks};
    [panel setFrame:placement.placed display:NO];
    // Drawn once the change is complete: a tooltip that goes meanwhile (its widget's skin closing,
    // which changes the text first) shows nothing of it.
    [[panel contentView] setNeedsDisplay:YES];
    [panel performSelector:@selector(display) withObject:nil afterDelay:0.0];
    id owner = static_cast<id>(m_owner);
    [NSObject cancelPreviousPerformRequestsWithTarget:owner];
    SchedulePlacement(owner, placement, kept);
}

void* CTooltipBase::GetTextAt(void* view, double x, double y)
{
    const Core::C2DPoint point = OSXGUIUtils::PointFromView(view, NSMakePoint(x, y));
    bool show = false;
    if (m_widget != nullptr)
    {
        show = m_widget->HitTest(point);
    }
    else if (m_lightWidget != nullptr)
    {
        const Core::C2DPoint origin = m_lightWidget->GetPositionInNativeView();
        const Core::C2DPoint size = m_lightWidget->GetSize();
        if (point.IsInside(Core::C2DRectangle(origin.x, origin.y, size.x, size.y)))
            show = m_lightWidget->HitTest(Core::C2DPoint(point.x - origin.x, point.y - origin.y));
    }
    if (!show)
        return nil;
    const char* text = m_text->GetValue();
    // Bytes that are not UTF-8 give no string, and so no tooltip.
    NSString* string = [[NSString alloc] initWithUTF8String:(text != nullptr ? text : "")];
    m_answered = string != nil && text != nullptr ? text : "";
    if (string != nil)
        lastAnswered = this;
    return [string autorelease];
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
