#pragma once

// Native tooltips that show a value of the model over the widget they cover: a parameter's value
// through its text formatter ("{text_value} {unit}", numbers "%.1f", or "%.0f" for booleans,
// integers and stepped parameters) or a string's text. The text is read whenever the system asks
// for it, so the tooltip shows the value of that moment; points where the covered widget is not
// hit show none. The balloon flag of the skin is accepted and not used on this platform. The
// creator reaches the embedded viewer to connect it by id and to style the formatter. Main
// thread only. The header is plain C++.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Controls/StringViewer.h"
#include "Zelvo/GUI/OSX/Tooltip.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>, public GUI::Widgets::CTooltipBase
{
public:
    // The parameter is not owned and outlives the tooltip.
    CGUISysParamTooltip(TIConstCaptureObject<float, Objects::IConstParamInfo>& param, bool balloon);

    Controls::CParamTextViewer& GetViewer() { return held; }
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase
{
public:
    // The string is not owned and outlives the tooltip.
    CGUISysStringTooltip(Controls::TIConstCaptureString& string, bool balloon);

    Controls::CStringViewer& GetViewer() { return held; }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
