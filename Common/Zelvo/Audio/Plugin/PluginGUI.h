#pragma once

// The plug-in GUI as the plug-in layer sees it: an object the internals own, connect to the
// instance and delete, whose own state is the "GUI" entry of the saved state. The host's editor
// opens it in a native parent view (a Cocoa view), shows and hides it, reads its size and follows
// that size through its size-changed event. Main thread only.
//
// CHeadlessPluginGUI is a GUI without a window and without state of its own: it keeps the
// connections it was given, writes and reads nothing, opens no view and has the size (0, 0). It
// serves where no editor exists (tests, hosts that never open one). The products' editor is the
// skin-based CAudioPluginSkinGUI (Audio/Plugin/GUI).

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/System/IdleListener.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IPluginGUI : public System::IIdleListener, public virtual Serialization::ISerializable
{
public:
    // The record is the internals'; the GUI copies what it keeps. Null drops every reference
    // taken from an earlier record.
    virtual void Connect(const IPluginGUIConnections* connections) = 0;

    // Creates the GUI's view in the parent view, or moves the existing view there; true when a
    // parent was given.
    virtual bool Open(void* parentView) = 0;
    // Stops following its own size and destroys its view.
    virtual void Close() = 0;
    virtual void SetVisible(bool visible) = 0;
    // Places and sizes the view inside its parent.
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual void Redraw() = 0;
    // Width and height in pixels.
    virtual Core::C2DPoint GetSize() = 0;
    // A text of the GUI; "" when it has none.
    virtual const char* GetText() = 0;
    // The GUI's native view; null while it is not open.
    virtual void* GetNativeHandle() = 0;
    // Notified after the size changed.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    // Notified after the GUI's part of the saved state changed.
    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    // The opacity of the editor's window, 0 to 1.
    virtual float GetOpacity() = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
};

class CHeadlessPluginGUI : public virtual IPluginGUI
{
public:
    CHeadlessPluginGUI() = default;
    CHeadlessPluginGUI(const CHeadlessPluginGUI&) = delete;
    CHeadlessPluginGUI& operator=(const CHeadlessPluginGUI&) = delete;

    void Connect(const IPluginGUIConnections* connections) override;
    // Writes nothing; true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads nothing; true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void OnIdle() override {}
    // No view: false, and the size stays (0, 0).
    bool Open(void*) override { return false; }
    void Close() override {}
    void SetVisible(bool) override {}
    void SetRect(int, int, int, int) override {}
    void Redraw() override {}
    Core::C2DPoint GetSize() override { return Core::C2DPoint(); }
    const char* GetText() override { return ""; }
    void* GetNativeHandle() override { return nullptr; }
    Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
    Core::IEventProvider& GetStateChangedEvent() override { return stateChanged; }
    // Fully opaque, and never changes.
    float GetOpacity() override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged; }

    // Every entry null while not connected.
    const IPluginGUIConnections& GetConnections() const { return connections; }

private:
    CGUIConnections connections;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider stateChanged;
    Core::CEventProvider opacityChanged;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
