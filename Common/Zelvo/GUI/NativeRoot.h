#pragma once

// What the widget root and the window root share: the handle of the platform object (a view or a
// window), the object's state kept in fields of its own, so that it can be set before the
// platform object exists and survives it, and the events that report its changes. A change of
// the enabled or visible flag, or of the position, is stored, then handed to the platform object
// when there is one; the root says how (ApplyEnabled, ApplyVisible, ApplyPosition). Main thread
// only.

#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace GUI {

// Interface is IWidget or IWindow.
template <class Interface>
class TNativeRoot : public virtual Interface, public virtual IWindowProc
{
public:
    TNativeRoot() = default;
    TNativeRoot(const TNativeRoot&) = delete;
    TNativeRoot& operator=(const TNativeRoot&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return m_enabledChanged; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (m_handle != nullptr)
            ApplyEnabled(enabled);
        m_enabledChanged.Notify();
    }

    bool IsVisible() const override { return m_visible; }
    Core::CEventProvider& GetVisibleChangedEvent() override { return m_visibleChanged; }
    void SetVisible(bool visible) override
    {
        if (visible == m_visible)
            return;
        m_visible = visible;
        if (m_handle != nullptr)
            ApplyVisible(visible);
        m_visibleChanged.Notify();
    }

    // Stored and, with a platform object at another position, applied to it.
    void SetPosition(const Core::C2DPoint& position) override
    {
        m_position = position;
        if (m_handle != nullptr && this->GetPosition() != position)
            ApplyPosition(position);
        m_position = position;
    }

    Core::CEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
    float GetOpacity() const override { return m_opacity; }
    Core::CEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
    CNativeEventProvider& GetNativeEventProvider() override { return m_nativeEvent; }

    void* GetNativeHandle() const override { return m_handle; }
    Core::CEventProvider& GetNativeDestroyedEvent() override { return m_nativeDestroyed; }
    bool HasNative() const override { return m_handle != nullptr; }
    Core::CEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    // The root fires it first in its destructor.
    Core::CEventProvider& GetDestroyEvent() { return m_destroyEvent; }

protected:
    void SetNativeHandle(void* handle) { m_handle = handle; }

    // The platform's part of a change, asked only while the platform object exists.
    virtual void ApplyEnabled(bool enabled) = 0;
    virtual void ApplyVisible(bool visible) = 0;
    virtual void ApplyPosition(const Core::C2DPoint& position) = 0;

    void* m_handle = nullptr;
    Core::CEventProvider m_destroyEvent;
    Core::CEventProvider m_nativeDestroyed;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enabledChanged;
    Core::CEventProvider m_visibleChanged;
    CNativeEventProvider m_nativeEvent;
    bool m_enabled = true;
    // GetSize is const for its callers but refreshes the stored size from the platform object.
    mutable Core::C2DPoint m_size;
    bool m_visible = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
};

} // namespace GUI
} // namespace Zelvo
