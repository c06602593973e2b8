/*
 * Implements the common widget behaviour over an opaque native view handle and the registered
 * platform operations. While the handle is set the view is the authority: position and size are
 * read from it, and the members only keep the last values. Without a handle those members answer,
 * so a widget can be moved and sized with no view. Parents and children are not stored but found
 * through the view hierarchy and turned into widgets by AdaptView.
 */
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
    // A new iterator stands at the end; a GoTo call must come before GetCurrent, which
    // dereferences the current widget unchecked.
    explicit CWidgetIterator(IWidget& parent) : m_parent(parent) {}

    bool IsEnd() const override { return m_current == nullptr; }
    void GoToEnd() override { m_current = nullptr; }
    void GoToFirst() override { Fetch(0); }
    void GoToNext() override { Fetch(m_index + 1); }
    void GoToLast() override { Fetch(Platform().GetChildViewCount(m_parent.GetNativeHandle()) - 1); }
    void GoToPrevious() override
    {
        // Stepping back from the end lands on the last child; stepping back from the first asks
        // for index -1, which Fetch turns into the end.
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
        // This also covers GoToLast on a parent without children, where the count 0 gives index
        // -1.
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
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 1.
    // So 1.5 gives 1 and -0.2 gives 0.
    if (!(opacity <= 1.0f))
        return 1.0f;
    return opacity < 0.0f ? 0.0f : opacity;
}

CWidgetRoot::CWidgetRoot() = default;

CWidgetRoot::~CWidgetRoot()
{
    // Listeners are told while the handle is still set. The view is not taken out of its parent
    // here; DestroyNative does that.
    m_destroyEvent.Notify();
    m_handle = nullptr;
    delete m_cursor;
}

void CWidgetRoot::ApplyEnabled(bool enabled)
{
    // Needs no null check, since the operations do nothing for a null handle; ApplyVisible and
    // ApplyPosition rely on this too.
    Platform().SetViewEnabled(m_handle, enabled);
}

void* CWidgetRoot::GetNativeWindow()
{
    return m_handle != nullptr ? Platform().GetViewWindow(m_handle) : nullptr;
}

void CWidgetRoot::ApplyVisible(bool visible)
{
    Platform().SetViewVisible(m_handle, visible);
}

bool CWidgetRoot::IsVisibleInTree()
{
    // A widget without a view counts as visible, which is why Invalidate tests the handle
    // separately.
    return m_handle == nullptr || Platform().IsViewVisible(m_handle);
}

void CWidgetRoot::ApplyPosition(const Core::C2DPoint& position)
{
    Platform().SetViewPosition(m_handle, position);
}

void CWidgetRoot::MoveBy(const Core::C2DPoint& offset)
{
    if (m_handle != nullptr)
    {
        if (offset != Core::C2DPoint())
            Platform().MoveViewBy(m_handle, offset);
    }
    else
    {
        m_position += offset;
    }
}

Core::C2DPoint CWidgetRoot::GetPosition()
{
    if (m_handle != nullptr)
        m_position = Platform().GetViewPosition(m_handle);
    return m_position;
}

void CWidgetRoot::BringToFront()
{
    if (m_handle != nullptr)
        Platform().BringViewToFront(m_handle);
}

bool CWidgetRoot::IsTransparent()
{
    return m_handle == nullptr || !Platform().IsViewOpaque(m_handle);
}

void CWidgetRoot::SetFocus(bool focus)
{
    if (m_handle == nullptr)
        return;
    // Resigning leaves the window without a first responder, so it is done only when this view
    // holds the focus, not another one.
    if (focus)
        Platform().SetViewFocus(m_handle);
    else if (HasFocus())
        Platform().ResignViewFocus(m_handle);
}

bool CWidgetRoot::HasFocus()
{
    return m_handle != nullptr && Platform().ViewHasFocus(m_handle);
}

void CWidgetRoot::SetOpacity(float opacity)
{
    const float clamped = ClampOpacity(opacity);
    // Compared after clamping: setting 1.5 on a widget already at 1 neither redraws nor notifies.
    // Listeners run last and so read the new value.
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    Invalidate();
    m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point)
{
    return m_handle != nullptr && Platform().ViewHitTest(m_handle, point);
}

void CWidgetRoot::Invalidate()
{
    if (m_handle != nullptr && IsVisibleInTree())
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
    if (m_handle == nullptr)
        return nullptr;
    void* parentView = Platform().GetParentView(m_handle);
    return parentView != nullptr ? Platform().AdaptView(parentView) : nullptr;
}

void CWidgetRoot::SetParent(IWidget& parent)
{
    if (m_handle != nullptr)
        Platform().SetViewParent(m_handle, parent.GetNativeHandle());
}

Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator()
{
    // The caller owns the iterator, which refers to this widget and must not outlive it.
    return new CWidgetIterator(*this);
}

void CWidgetRoot::PlaceRelativeTo(IWidget& sibling)
{
    if (m_handle != nullptr)
        Platform().PlaceViewAbove(m_handle, sibling.GetNativeHandle());
}

Core::C2DPoint CWidgetRoot::GetNativePosition()
{
    // Position in the parent view when there is a view; otherwise GetScreenPosition falls back to
    // the stored position.
    return m_handle != nullptr ? Platform().GetViewPosition(m_handle) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition()
{
    return m_handle != nullptr ? Platform().GetViewScreenPosition(m_handle) : m_position;
}

void CWidgetRoot::DestroyNative()
{
    if (m_handle != nullptr)
        Platform().RemoveView(m_handle);
    // From here on the getters answer from the stored position and size.
    m_handle = nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DPoint& size)
{
    m_size = size;
    // The view is resized only when its size differs. If it settles on another size, the next
    // GetSize takes that over.
    if (m_handle != nullptr && Platform().GetNativeViewSize(m_handle) != size)
        Platform().SetNativeViewSize(m_handle, size);
}

Core::C2DPoint CWidgetRoot::GetSize() const
{
    if (m_handle != nullptr)
        m_size = Platform().GetNativeViewSize(m_handle);
    return m_size;
}

Core::C2DPoint CWidgetRoot::GetClientSize()
{
    // The client area is the whole view, with no non-client part, so GetClientRect starts at (0,
    // 0).
    return m_handle != nullptr ? Platform().GetNativeViewSize(m_handle) : m_size;
}

Core::C2DRectangle CWidgetRoot::GetClientRect()
{
    return Core::C2DRectangle(Core::C2DPoint(), GetClientSize());
}

} // namespace GUI
} // namespace Zelvo
