/*
 * Each request goes to the platform operations when a handle exists; otherwise the stored fields
 * answer or the request is dropped. Getters that read the platform window also refresh the stored
 * position, size or title, so those values outlive it. SetContentWidget hooks two commands to the
 * content widget's events: a size change leads through OnContentSizeChanged to SetSize, and a
 * destroy event leads to ReleaseContent. ReleaseContent is the one place that unhooks and deletes
 * content, and it serves replacement, the widget's own death and the window's destructor.
 */
#include "Zelvo/GUI/WindowRoot.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/WidgetRoot.h"

namespace Zelvo {
namespace GUI {

namespace {

// Named apart from the widget root's helper: the two files may be compiled in one batch.
IGUIPlatformOperations& WindowPlatform()
{
    return GetGUIPlatformOperations();
}

// a + b - c without overflow: sizes come from skins.
int AddDifference(int a, int b, int c)
{
    // A double holds the sum of three ints exactly, so only the final result has to fit. For
    // 2,000,000,000 + 500,000,000 - 400,000,000 the first sum exceeds an int, yet 2,100,000,000
    // comes out.
    return CoreUtilities::TruncateToInt(static_cast<double>(a) + static_cast<double>(b) - static_cast<double>(c));
}

} // namespace

CWindowRoot::CWindowRoot()
    : m_contentSizeCommand(this, &CWindowRoot::OnContentSizeChanged),
      m_contentDestroyedCommand(this, &CWindowRoot::OnContentDestroyed)
{
}

CWindowRoot::~CWindowRoot()
{
    // Listeners run while the handle, title and content are still in place.
    m_destroyEvent.Notify();
    m_handle = nullptr;
    // The buttons are dropped before ReleaseContent, which can delete the widget tree.
    m_defaultButtonManager.RemoveAllButtons();
    ReleaseContent();
}

void CWindowRoot::ApplyEnabled(bool enabled)
{
    WindowPlatform().SetWindowEnabled(m_handle, enabled);
}

void* CWindowRoot::GetNativeWindow()
{
    return m_handle != nullptr ? WindowPlatform().GetParentWindow(m_handle) : nullptr;
}

void CWindowRoot::ApplyVisible(bool visible)
{
    WindowPlatform().ShowWindow(m_handle, visible);
}

bool CWindowRoot::IsVisibleInTree()
{
    return m_handle != nullptr && WindowPlatform().IsWindowVisible(m_handle);
}

void CWindowRoot::ApplyPosition(const Core::C2DPoint& position)
{
    WindowPlatform().SetWindowPosition(m_handle, position);
}

void CWindowRoot::MoveBy(const Core::C2DPoint& offset)
{
    // m_position is left alone when a platform window moves; the next GetPosition picks up the
    // result.
    if (m_handle != nullptr)
        WindowPlatform().MoveWindowBy(m_handle, offset);
    else
        m_position += offset;
}

Core::C2DPoint CWindowRoot::GetPosition()
{
    if (m_handle != nullptr)
        m_position = WindowPlatform().GetWindowScreenPosition(m_handle);
    return m_position;
}

void CWindowRoot::BringToFront()
{
    if (m_handle != nullptr)
        WindowPlatform().ActivateWindow(m_handle);
}

bool CWindowRoot::IsTransparent()
{
    return m_handle == nullptr || !WindowPlatform().IsWindowFullyOpaque(m_handle);
}

void CWindowRoot::SetFocus(bool focus)
{
    if (m_handle == nullptr)
        return;
    // Giving up focus is passed on only when this window is the key window.
    if (focus)
        WindowPlatform().MakeWindowKey(m_handle);
    else if (WindowPlatform().IsWindowKey(m_handle))
        WindowPlatform().ResignWindowKey(m_handle);
}

bool CWindowRoot::HasFocus()
{
    return m_handle != nullptr && WindowPlatform().IsWindowKey(m_handle);
}

void CWindowRoot::SetOpacity(float opacity)
{
    // Clamping comes before the comparison, so 1.5 on a window already at 1 changes nothing and
    // fires no event.
    const float clamped = ClampOpacity(opacity);
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    if (m_handle != nullptr)
        WindowPlatform().SetWindowAlpha(m_handle, clamped);
    // Fires with or without a platform window, after the new value is stored and applied.
    m_opacityChanged.Notify();
}

void CWindowRoot::ShowOnTop()
{
    if (m_handle != nullptr)
        WindowPlatform().SetWindowOnTopAndActivate(m_handle);
}

void CWindowRoot::SetTitle(const char* title)
{
    // Null becomes an empty title.
    m_title.Assign(title != nullptr ? title : "");
    if (m_handle != nullptr)
        WindowPlatform().SetWindowTitle(m_handle, m_title.GetString());
}

const char* CWindowRoot::GetTitle()
{
    if (m_handle != nullptr)
        m_title = WindowPlatform().GetWindowTitle(m_handle);
    // The text belongs to m_title, so it may change with the next GetTitle or SetTitle.
    return m_title.GetString();
}

// Setting the same widget again updates the ownership and hands its view to the platform window
// once more, without adding the listeners twice. Null releases the old widget and stops there.
void CWindowRoot::SetContentWidget(IWidget* widget, int ownership)
{
    if (widget == m_content)
    {
        m_contentOwnership = ownership;
    }
    else
    {
        ReleaseContent();
        m_content = widget;
        m_contentOwnership = ownership;
    }
    if (widget == nullptr)
        return;
    if (m_handle != nullptr)
        WindowPlatform().SetWindowContentView(m_handle, widget->GetNativeHandle());
    if (m_contentSizeEvent != nullptr)
        return; // already followed
    m_contentSizeEvent = &widget->GetSizeChangedEvent();
    m_contentSizeEvent->AddListener(&m_contentSizeCommand);
    // GetDestroyEvent is reached through CWidgetRoot, so any other kind of widget is followed by
    // size alone and m_contentDestroyEvent stays null.
    if (CWidgetRoot* root = dynamic_cast<CWidgetRoot*>(widget))
    {
        m_contentDestroyEvent = &root->GetDestroyEvent();
        m_contentDestroyEvent->AddListener(&m_contentDestroyedCommand);
    }
}

void CWindowRoot::ReleaseContent()
{
    // The stored event pointers are used instead of asking m_content, which may already be partly
    // destroyed when this runs from its destroy event.
    if (m_contentSizeEvent != nullptr)
        m_contentSizeEvent->RemoveListener(&m_contentSizeCommand);
    if (m_contentDestroyEvent != nullptr)
        m_contentDestroyEvent->RemoveListener(&m_contentDestroyedCommand);
    m_contentSizeEvent = m_contentDestroyEvent = nullptr;
    // The fields are cleared before the delete, so code that runs during the widget's destructor
    // finds no content here and cannot release it a second time.
    IWidget* content = m_content;
    const int ownership = m_contentOwnership;
    m_content = nullptr;
    m_contentOwnership = 0;
    if (ownership == 1)
        delete content;
}

void CWindowRoot::OnContentDestroyed()
{
    // The widget is being deleted: forget it, whoever owned it.
    m_contentOwnership = 0;
    ReleaseContent();
}

void CWindowRoot::OnContentSizeChanged()
{
    IWidget* content = m_content;
    if (content == nullptr)
        return;
    const Core::C2DRectangle client = GetClientRect();
    const Core::C2DPoint contentSize = content->GetSize();
    const Core::C2DPoint frame = GetSize();
    // The frame keeps its border and title bar: a 400 x 322 frame with a 400 x 300 client area and
    // content of 500 x 350 becomes 500 x 372. Without a platform window frame and client are both
    // (0, 0), so the content size itself is stored.
    SetSize(Core::C2DPoint(AddDifference(frame.x, contentSize.x, client.width),
                           AddDifference(frame.y, contentSize.y, client.height)));
}

void CWindowRoot::SetSize(const Core::C2DPoint& size)
{
    m_size = size;
    // GetSize reads the live frame here, so an equal size causes no platform call.
    if (m_handle != nullptr && GetSize() != size)
        WindowPlatform().SetWindowSize(m_handle, size);
}

Core::C2DPoint CWindowRoot::GetSize() const
{
    if (m_handle == nullptr)
        return Core::C2DPoint();
    m_size = WindowPlatform().GetWindowSize(m_handle);
    return m_size;
}

void CWindowRoot::DestroyNative()
{
    if (m_handle != nullptr)
        WindowPlatform().CloseWindow(m_handle);
    // A second call does nothing, and GetSize answers (0, 0) from here on.
    m_handle = nullptr;
}

Core::C2DPoint CWindowRoot::GetClientSize()
{
    const Core::C2DRectangle client = GetClientRect();
    return Core::C2DPoint(client.width, client.height);
}

Core::C2DRectangle CWindowRoot::GetClientRect()
{
    return m_handle != nullptr ? WindowPlatform().GetWindowContentRect(m_handle) : Core::C2DRectangle();
}

} // namespace GUI
} // namespace Zelvo
