#include "Zelvo/GUI/OSX/Tooltip.h"

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cstring>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

const char* const TooltipVariable = "m_CallbackDataMember";
// Room the tooltip panel gets beside the text it is sized to, and its gap to the covered area.
const CGFloat TooltipTextMargin = 6.0;
const CGFloat TooltipAreaGap = 2.0;

// GNUstep shows the text in a panel of its own, sized to the text alone while the text is drawn
// with a margin (the last letters are cut: "Und" for "Undo"), and opened below the pointer, over
// what lies under the covered widget (a knob's value text). Once the panel is up, it gets the room
// the text needs and moves above the covered area (below it where the screen ends). The panel comes
// up a while after the text was answered (up to the platform's tooltip delay) and may be placed
// again: it is looked for during three seconds, then kept where it belongs for half a second.
// Other platforms have no such panel: nothing is found, nothing changes.
const char* const PlatformTooltipPanelClass = "GSTTPanel";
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

// The covered area on the screen, where the panel goes once found, and the checks left.
struct STooltipPlacement
{
    NSRect area;
    NSRect placed;
    bool found;
    int checksLeft;
};

NSRect PlaceBeside(NSRect panel, NSRect area, NSRect screen)
{
    panel.size.width += TooltipTextMargin;
    panel.origin.y = NSMaxY(area) + TooltipAreaGap;
    if (NSMaxY(panel) > NSMaxY(screen))
        panel.origin.y = NSMinY(area) - TooltipAreaGap - NSHeight(panel);
    panel.origin.x = std::max(NSMinX(screen), std::min(panel.origin.x, NSMaxX(screen) - NSWidth(panel)));
    return panel;
}

void PlaceShownTooltip(id self, SEL selector, id placementData)
{
    STooltipPlacement placement = {};
    [placementData getValue:&placement];
    if (NSWindow* panel = FindShownPlatformTooltipPanel())
    {
        if (!placement.found)
        {
            NSScreen* shownOn = [panel screen] != nil ? [panel screen] : [NSScreen mainScreen];
            placement.placed = PlaceBeside([panel frame], placement.area, [shownOn frame]);
            placement.found = true;
            placement.checksLeft = KeepChecks;
        }
        if (!NSEqualRects([panel frame], placement.placed))
            [panel setFrame:placement.placed display:YES];
    }
    else if (placement.found)
        return; // the panel went away
    if (--placement.checksLeft > 0)
        [self performSelector:selector
                   withObject:[NSValue valueWithBytes:&placement objCType:@encode(STooltipPlacement)]
                   afterDelay:PlacementInterval];
}

// The tooltip's area in screen coordinates; an empty rectangle when it is in no window.
NSRect AreaOnScreen(CTooltipBase& tooltip)
{
    NSView* view = AsView(tooltip.GetAreaView());
    NSWindow* window = [view window];
    if (window == nil)
        return NSZeroRect;
    NSRect area = [view convertRect:OSXGUIUtils::RectToView(view, tooltip.GetArea()) toView:nil];
    area.origin = [window convertBaseToScreen:area.origin];
    return area;
}

id StringForToolTip(id self, SEL, id view, NSInteger, NSPoint point, void* userData)
{
    if (userData == nullptr)
        return nil;
    CTooltipBase* tooltip = static_cast<CTooltipBase*>(userData);
    id text = static_cast<id>(tooltip->GetTextAt(view, point.x, point.y));
    if (text != nil)
    {
        const STooltipPlacement placement = {AreaOnScreen(*tooltip), NSZeroRect, false, SearchChecks};
        [self performSelector:@selector(placeShownTooltip:)
                   withObject:[NSValue valueWithBytes:&placement objCType:@encode(STooltipPlacement)]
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
    return [string autorelease];
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
