#pragma once

// A native widget whose view draws with OpenGL. It owns an OpenGL context, binds it to its view
// when the view is first focused for drawing (and again whenever the view was replaced), keeps
// the context's drawable in step with the view's frame, and on every draw request makes the
// context current, lets the subclass render a whole frame and swaps the buffers. The subclass
// sets up the GL state in InitGL, which runs with the context current whenever the context was
// bound again or the view changed size, and draws in RenderGL.
//
// The context is made when the view is created, from the first pixel format the system offers of
// multisampled with 4, then 2 samples, then plain double-buffered with a depth buffer. When none
// is offered there is no context: the view draws nothing and every GL step is skipped. The GL
// vendor, version and renderer strings are read when the context is first bound to the view
// (GNUstep makes no context current without a drawable); they are empty until then.
//
// Main thread only; the context is current only inside these operations. Plain C++ header.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace GUI {
namespace OpenGL {

class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase();
    ~COpenGLWidgetBase() override;

    // Set up viewport, projection and GL state; the context is current.
    virtual void InitGL() = 0;
    // Draw one frame; the context is current.
    virtual void RenderGL() = 0;

    // False without a context or before the context is bound to the view.
    bool MakeCurrent();
    void ClearCurrent();
    bool HasContext() const { return m_context != nullptr; }
    const char* GetVendor() const { return m_vendor.GetString(); }
    const char* GetVersion() const { return m_version.GetString(); }
    const char* GetRenderer() const { return m_renderer.GetString(); }

protected:
    bool DoCreateInNativeView(IWidget& parent) override;
    void* CreateNativeClass(void* superclass, const char* fullName) override;
    bool OnNativeCreate(const IWindowCreateEvent& event) override;
    void OnDraw(const Private::COSXNativeDrawEvent& event) override;
    void NotifyFrameChanged() override;
    void OnViewMovedToWindow(const Private::COSXNativeEvent& event) override;

private:
    friend struct COpenGLWidgetBaseMethods;

    void CreateContext();
    void DestroyContext();
    // With the context current.
    void ReadStrings();
    // After the view's own focus locking: binds the context to the view when it is not yet.
    void OnFocusLocked();

    void* m_context = nullptr; // owned NSOpenGLContext
    Core::CCharString m_vendor;
    Core::CCharString m_version;
    Core::CCharString m_renderer;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
