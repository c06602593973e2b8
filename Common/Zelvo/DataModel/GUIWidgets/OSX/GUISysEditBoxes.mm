#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::TICaptureParam& param)
    : TRefHolder<Controls::CParamTextControl>(param), CTextEditBoxBase(&held)
{
    SetChangeOnType(false);
}

CGUISysStringEditBox::CGUISysStringEditBox(Controls::TICaptureString& string)
    : TRefHolder<Controls::CStringControl>(string), CTextEditBoxBase(&held)
{
    SetChangeOnType(true);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
