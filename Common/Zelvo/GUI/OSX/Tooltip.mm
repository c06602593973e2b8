#include "Zelvo/GUI/OSX/Tooltip.h"

#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

const char* const TooltipVariable = "m_CallbackDataMember";

NSView* AsView(void* view)
{
    return static_cast<NSView*>(CastObjCObject(view, [NSView class]));
}

id StringForToolTip(id self, SEL, id view, NSInteger, NSPoint point, void* userData)
{
    (void)self;
    if (userData == nullptr)
        return nil;
    return static_cast<id>(static_cast<CTooltipBase*>(userData)->GetTextAt(view, point.x, point.y));
}

void AddOwnerMembers(Class cls)
{
    AddObjCMethod(cls, @selector(view:stringForToolTip:point:userData:), &StringForToolTip);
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
