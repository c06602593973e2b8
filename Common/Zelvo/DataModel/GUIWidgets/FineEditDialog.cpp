/*
 * Keeps the process of opening a fine-edit dialog in one place: a single registered opener creates
 * the dialogs, and each holder owns the one it asked for. The public Open overloads reduce their
 * place to a screen rectangle, add the value readouts found in the widget's tree, and hand both to
 * the opener together with the native window.
 */
#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"

#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

// A function-local static, so that an opener registering from its own static initialiser finds
// it constructed whatever the order of initialisation.
IFineEditDialogOpener*& RegisteredOpener()
{
    static IFineEditDialogOpener* opener = nullptr;
    return opener;
}

} // namespace

void SetFineEditDialogOpener(IFineEditDialogOpener* opener)
{
    RegisteredOpener() = opener;
}

IFineEditDialogOpener* GetFineEditDialogOpener()
{
    return RegisteredOpener();
}

namespace {

SFineEditPlace PlaceBeside(GUI::ILightWidget& widget, const Core::C2DRectangle& area)
{
    return SFineEditPlace{area, GUI::FindInTreeOnScreen(widget, &IsValueReadout)};
}

Core::C2DRectangle AtPoint(const Core::C2DPoint& point)
{
    // A zero-sized rectangle lets a point take the same path as a widget's area.
    return Core::C2DRectangle(point.x, point.y, 0, 0);
}

} // namespace

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                 const Core::C2DRectangle& area)
{
    // Must come first: passing the new dialog straight to reset would create it while the old one
    // still existed, with its gesture possibly open. Without an opener, or when the opener returns
    // null, the holder stays empty and IsOpen is false.
    m_dialog.reset();
    if (IFineEditDialogOpener* opener = GetFineEditDialogOpener())
        m_dialog.reset(opener->Open(control, widget.GetNativeWindow(), PlaceBeside(widget, area)));
}

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::IParamControl& control)
{
    Open(widget, control, GUI::GetScreenRect(widget));
}

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                 const Core::C2DPoint& screenPoint)
{
    Open(widget, control, AtPoint(screenPoint));
}

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::TICaptureString& string,
                                 const Core::C2DPoint& screenPoint)
{
    m_dialog.reset();
    if (IFineEditDialogOpener* opener = GetFineEditDialogOpener())
        m_dialog.reset(opener->OpenString(string, widget.GetNativeWindow(), PlaceBeside(widget, AtPoint(screenPoint))));
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
