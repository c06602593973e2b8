#pragma once

// How the skin GUI builder sees the two things it fills while it reads a skin.
//
// ISkinUI is one loaded skin: its skin model and the registries of everything the element
// handlers built (native and light widgets, top-level layout cells, table rows, font files, the
// commands that bind widgets back to placeholder objects when the skin goes), and the skin's edit
// state: it counts the gestures of the controls registered as capture objects and reports one
// begin and one end for the whole skin. Unload cuts everything from the model and from its
// parents; the owner then destroys it (CGUISkinData::Clear).
//
// ISkinWindow is the window a skin is built into, as the root element's handler configures it:
// texts read from the root element, which messages the parse report shows, the refresh priority,
// the background, the opacity and whether a skin is loaded.
//
// Main (GUI) thread only.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace Graphics {
class I2DGraphics;
}
namespace GUI {
class CLightWidget;
}
namespace Layout {
class ILayoutCell;
class ITableLayoutRow;
} // namespace Layout

namespace SkinEngine {

class ISkinModel;

class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect
{
public:
    // The path of a font file the skin loaded for itself, released when the skin is cleared.
    virtual void AddFontFile(const char* path) = 0;
    // The skin owns what it is given from here on (table rows excepted).
    virtual void AddWidget(GUI::IChildCreate* widget) = 0;
    virtual void AddLightWidget(GUI::CLightWidget* widget) = 0;
    // A cell added directly to the skin's root group.
    virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
    virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
    // Run once when the skin is unloaded: binds a widget back to a placeholder object.
    virtual void AddUnlinkCommand(Core::ICommand* command) = 0;
    // A control whose edit gestures count as gestures of the skin; not owned, and it must be
    // removed (or the skin cleared) before it goes. May be added more than once.
    virtual void AddCaptureObject(Core::IConstCapture* object) = 0;
    virtual void RemoveCaptureObject(Core::IConstCapture* object) = 0;
    // 0 none, 1 normal, 2 high.
    virtual int GetRefreshPriority() const = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual ISkinModel* GetModel() = 0;
};

class ISkinWindow : public virtual GUI::ICreatableWidget
{
public:
    // Copies of the texts; null empties them.
    virtual void SetAuthor(const char* text) = 0;
    virtual void SetComment(const char* text) = 0;
    virtual void SetName(const char* text) = 0;
    virtual void SetLanguageVersion(const char* text) = 0;
    virtual void SetEngineVersion(const char* text) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual ISkinUI* GetSkinUI() = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsLoaded() = 0;
    virtual Core::IEventProvider* GetLoadedChangedEvent() = 0;
    // The window owns the background from here on.
    virtual void SetGraphics(Graphics::I2DGraphics* graphics) = 0;
    // SetOpacity and GetOpacity (of IObject) are the window's opacity here.
};

} // namespace SkinEngine
} // namespace Zelvo
