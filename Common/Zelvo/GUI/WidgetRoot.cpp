#include "Zelvo/GUI/WidgetRoot.h"

#include "Zelvo/GUI/PlatformOperations.h"

namespace Zelvo {
namespace GUI {

namespace {

IGUIPlatformOperations& Platform()
{
    return GetGUIPlatformOperations();
}

// Walks the widgets of a widget's child views by index, asking the view afresh at every step.
class CWidgetIterator : public Containers::I2WaysIterator<IWidget>
{
public:
    explicit CWidgetIterator(IWidget& parent) : m_parent(parent) {}

    bool IsEnd() const override { return m_current == nullptr; }
    void GoToEnd() override { m_current = nullptr; }
    void GoToFirst() override { Fetch(0); }
    void GoToNext() override { Fetch(m_index + 1); }
    void GoToLast() override { Fetch(Platform().GetChildViewCount(m_parent.GetNativeHandle()) - 1); }
    void GoToPrevious() override
    {
        if (IsEnd())
            GoToLast();
        else
            Fetch(m_index - 1);
    }
    const IWidget& GetCurrent() const override { return *m_current; }
    IWidget& GetCurrent() override { return *m_current; }

private:
    void Fetch(int index)
    {
        m_index = index;
        m_current = nullptr;
        void* view = m_parent.GetNativeHandle();
        if (view == nullptr || index < 0 || index >= Platform().GetChildViewCount(view))
            return;
        m_current = Platform().AdaptView(Platform().GetChildView(view, index));
    }

    IWidget& m_parent;
    int m_index = -1;
    IWidget* m_current = nullptr;
};

} // namespace

float ClampOpacity(float opacity)
{
    if (!(opacity <= 1.0f))
        return 1.0f;
    return opacity < 0.0f ? 0.0f : opacity;
}

CWidgetRoot::CWidgetRoot() = default;

CWidgetRoot::~CWidgetRoot()
{
    m_destroyEvent.Notify();
    m_view = nullptr;
    delete m_cursor;
}

void CWidgetRoot::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_view != nullptr)
        Platform().SetViewEnabled(m_view, enabled);
    m_enabledChanged.Notify();
}

void* CWidgetRoot::GetNativeWindow()
{
    return m_view != nullptr ? Platform().GetViewWindow(m_view) : nullptr;
}

void CWidgetRoot::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_view != nullptr)
        Platform().SetViewVisible(m_view, visible);
    m_visibleChanged.Notify();
}

bool CWidgetRoot::IsVisibleInTree()
{
    return m_view == nullptr || Platform().IsViewVisible(m_view);
}

void CWidgetRoot::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (m_view != nullptr && GetPosition() != position)
        Platform().SetViewPosition(m_view, position);
    m_position = position;
}

void CWidgetRoot::MoveBy(const Core::C2DPoint& offset)
{
    if (m_view != nullptr)
    {
        if (offset != Core::C2DPoint())
            Platform().MoveViewBy(m_view, offset);
    }
    else
    {
        m_position += offset;
    }
}

Core::C2DPoint CWidgetRoot::GetPosition()
{
    if (m_view != nullptr)
        m_position = Platform().GetViewPosition(m_view);
    return m_position;
}

void CWidgetRoot::BringToFront()
{
    if (m_view != nullptr)
        Platform().BringViewToFront(m_view);
}

bool CWidgetRoot::IsTransparent()
{
    return m_view == nullptr || !Platform().IsViewOpaque(m_view);
}

void CWidgetRoot::SetFocus(bool focus)
{
    if (m_view == nullptr)
        return;
    if (focus)
        Platform().SetViewFocus(m_view);
    else if (HasFocus())
        Platform().ResignViewFocus(m_view);
}

bool CWidgetRoot::HasFocus()
{
    return m_view != nullptr && Platform().ViewHasFocus(m_view);
}

void CWidgetRoot::SetOpacity(float opacity)
{
    const float clamped = ClampOpacity(opacity);
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    Invalidate();
    m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point)
{
    return m_view != nullptr && Platform().ViewHitTest(m_view, point);
}

void CWidgetRoot::Invalidate()
{
    if (m_view != nullptr && IsVisibleInTree())
        InvalidateRect(GetClientRect());
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
    // Cloned before the held one goes: the caller may pass GetCursor().
    ICursor* clone = cursor != nullptr ? cursor->Clone() : nullptr;
    delete m_cursor;
    m_cursor = clone;
}

IWidget* CWidgetRoot::GetParent()
{
    if (m_view == nullptr)
        return nullptr;
    void* parentView = Platform().GetParentView(m_view);
    return parentView != nullptr ? Platform().AdaptView(parentView) : nullptr;
}

void CWidgetRoot::SetParent(IWidget& parent)
{
    if (m_view != nullptr)
        Platform().SetViewParent(m_view, parent.GetNativeHandle());
}

Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator()
{
    return new CWidgetIterator(*this);
}

void CWidgetRoot::PlaceRelativeTo(IWidget& sibling)
{
    if (m_view != nullptr)
        Platform().PlaceViewAbove(m_view, sibling.GetNativeHandle());
}

Core::C2DPoint CWidgetRoot::GetNativePosition()
{
    return m_view != nullptr ? Platform().GetViewPosition(m_view) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition()
{
    return m_view != nullptr ? Platform().GetViewScreenPosition(m_view) : m_position;
}

void CWidgetRoot::DestroyNative()
{
    if (m_view != nullptr)
        Platform().RemoveView(m_view);
    m_view = nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DPoint& size)
{
    m_size = size;
    if (m_view != nullptr && Platform().GetNativeViewSize(m_view) != size)
        Platform().SetNativeViewSize(m_view, size);
}

Core::C2DPoint CWidgetRoot::GetSize() const
{
    if (m_view != nullptr)
        m_size = Platform().GetNativeViewSize(m_view);
    return m_size;
}

Core::C2DPoint CWidgetRoot::GetClientSize()
{
    return m_view != nullptr ? Platform().GetNativeViewSize(m_view) : m_size;
}

Core::C2DRectangle CWidgetRoot::GetClientRect()
{
    return Core::C2DRectangle(Core::C2DPoint(), GetClientSize());
}

} // namespace GUI
} // namespace Zelvo
