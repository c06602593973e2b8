#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"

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

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                 const Core::C2DPoint& screenPoint)
{
    m_dialog.reset();
    if (IFineEditDialogOpener* opener = GetFineEditDialogOpener())
        m_dialog.reset(opener->Open(control, widget.GetNativeWindow(), screenPoint));
}

void CFineEditDialogHolder::Open(GUI::ILightWidget& widget, Controls::TICaptureString& string,
                                 const Core::C2DPoint& screenPoint)
{
    m_dialog.reset();
    if (IFineEditDialogOpener* opener = GetFineEditDialogOpener())
        m_dialog.reset(opener->OpenString(string, widget.GetNativeWindow(), screenPoint));
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
