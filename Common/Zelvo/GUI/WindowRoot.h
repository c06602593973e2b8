#pragma once

// The platform-neutral root of every window. Like the widget root it keeps the window's state in
// its own fields, so that a window can be configured before its platform window exists; it owns
// the window's event providers, its title, its content widget and its default-button manager,
// and it makes the window follow the size of its content widget: the client area always takes
// the content widget's size, whatever the height of the title bar.
//
// Without a platform window each platform request is skipped: GetSize and GetClientSize answer
// (0, 0), GetPosition the stored position. The OS X layer derives from it, creates the platform
// window from the stored position, size, visibility, title and opacity, sets and clears the
// handle, fires the size, focus and native destroyed events and supplies the timer provider, the
// thread invoker and the default handling. Main thread only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/GUI/DefaultButtonManager.h"
#include "Zelvo/GUI/NativeRoot.h"

namespace Zelvo {
namespace GUI {

class CWindowRoot : public TNativeRoot<IWindow>
{
public:
    CWindowRoot();
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;
    // Fires the destroy event first; the platform window is not touched. Deletes the content
    // widget when owned.
    ~CWindowRoot() override;

    // The parent window.
    void* GetNativeWindow() override;
    // On screen.
    bool IsVisibleInTree() override;
    void MoveBy(const Core::C2DPoint& offset) override;
    // The top-left corner on screen.
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    // The alpha value is not exactly 1.
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    void SetOpacity(float opacity) override;

    void ShowOnTop() override;
    void SetTitle(const char* title) override;
    const char* GetTitle() override;
    IWidget* GetContentWidget() override { return m_content; }
    // The previous widget is released (deleted when owned); the new one becomes the content view
    // of the platform window, and the window follows its size from now on. A widget the window
    // does not own may die first: a widget root is forgotten when its destroy event fires.
    void SetContentWidget(IWidget* widget, int ownership) override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtonManager; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    bool IsCloseOnEscape() const { return m_closeOnEscape; }

    // The frame size, stored as the size to create the window with; applied to an existing
    // window with its top edge kept in place.
    void SetSize(const Core::C2DPoint& size) override;
    // The platform window's frame size; (0, 0) before it exists.
    Core::C2DPoint GetSize() const override;
    // Closes the platform window and forgets it.
    void DestroyNative() override;
    Core::C2DPoint GetClientSize() override;
    // The client area on screen.
    Core::C2DRectangle GetClientRect() override;

protected:
    void ApplyEnabled(bool enabled) override;
    void ApplyVisible(bool visible) override;
    void ApplyPosition(const Core::C2DPoint& position) override;
    // What the platform window is created with.
    Core::C2DPoint GetCreationSize() const { return m_size; }
    Core::C2DPoint GetCreationPosition() const { return m_position; }

private:
    // The content widget's size changed: grow or shrink the frame by the difference between the
    // widget and the client area.
    void OnContentSizeChanged();
    void OnContentDestroyed();
    // Stops listening to the content widget, then deletes it when owned.
    void ReleaseContent();

    Core::CCharString m_title;
    IWidget* m_content = nullptr;
    int m_contentOwnership = 0; // 1: the window deletes the content widget
    // Taken while the content widget is whole, so that it can be left from inside its destructor.
    Core::CEventProvider* m_contentSizeEvent = nullptr;
    Core::CEventProvider* m_contentDestroyEvent = nullptr;
    Core::TCommand<CWindowRoot> m_contentSizeCommand;
    Core::TCommand<CWindowRoot> m_contentDestroyedCommand;
    CDefaultButtonManager m_defaultButtonManager;
    bool m_closeOnEscape = false;
};

} // namespace GUI
} // namespace Zelvo
