#pragma once

// The seam through which widgets open a fine-edit dialog, the small window in which the user types
// a parameter's value (a knob's double click or E key) or a string's text (a click on an editable
// text). The dialogs belong to the native-widget layer, which registers its opener while it
// loads; until then nothing opens. A control keeps the one dialog it opened and destroys it before
// it opens another or when it dies, so a dialog must end any gesture it began when it is
// destroyed. A dialog goes beside its widget (or the point it was asked for) where it covers no
// value readout of the widget's tree, within the widget's window and the screen
// (FloatingPlacement.h). GUI thread only.

#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/StringViewer.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace GUI {
class ILightWidget;
}

namespace DataModel {
namespace GUIWidgets {

class IFineEditDialog
{
public:
    virtual ~IFineEditDialog() {}
};

// Where a dialog goes, in screen coordinates: beside the area (a widget's rectangle, or an empty
// one at a point), clear of the areas to keep visible.
struct SFineEditPlace
{
    Core::C2DRectangle area;
    std::vector<Core::C2DRectangle> keepVisible;
};

class IFineEditDialogOpener
{
public:
    // A dialog editing the control, shown at the place over the host window (null when the widget
    // has none); null when it could not be opened. The caller owns the dialog.
    virtual IFineEditDialog* Open(Controls::IParamControl& control, void* hostWindow, const SFineEditPlace& place) = 0;
    // The same for a string's text.
    virtual IFineEditDialog* OpenString(Controls::TICaptureString& string, void* hostWindow,
                                        const SFineEditPlace& place) = 0;
    virtual ~IFineEditDialogOpener() {}
};

// Null takes the opener away. The opener lives as long as the module.
void SetFineEditDialogOpener(IFineEditDialogOpener* opener);
IFineEditDialogOpener* GetFineEditDialogOpener();

// The dialog one control or string opened, for the widget that hosts the control.
class CFineEditDialogHolder
{
public:
    // Destroys the dialog opened before, then opens one beside the widget.
    void Open(GUI::ILightWidget& widget, Controls::IParamControl& control);
    // The same beside a screen point (a point of a large widget).
    void Open(GUI::ILightWidget& widget, Controls::IParamControl& control, const Core::C2DPoint& screenPoint);
    void Open(GUI::ILightWidget& widget, Controls::TICaptureString& string, const Core::C2DPoint& screenPoint);
    bool IsOpen() const { return m_dialog != nullptr; }

private:
    void Open(GUI::ILightWidget& widget, Controls::IParamControl& control, const Core::C2DRectangle& area);

    std::unique_ptr<IFineEditDialog> m_dialog;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
