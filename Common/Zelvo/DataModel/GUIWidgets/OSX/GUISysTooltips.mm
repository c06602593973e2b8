#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysTooltips.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamTooltip::CGUISysParamTooltip(TIConstCaptureObject<float, Objects::IConstParamInfo>& param, bool)
    : TRefHolder<Controls::CParamTextViewer>(param), CTooltipBase(&held)
{
}

CGUISysStringTooltip::CGUISysStringTooltip(Controls::TIConstCaptureString& string, bool)
    : TRefHolder<Controls::CStringViewer>(string), CTooltipBase(&held)
{
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
