// The skin elements whose widgets are native controls bound to the model: "TOOLTIP" and
// "PARAM_TOOLTIP" attach a tooltip to the enclosing widget, "TEXT_EDIT_BOX" and
// "PARAM_TEXT_EDIT_BOX" place native edit boxes. They are registered with the vocabulary at load,
// from the skin window's library, so that the pure builder links without the OS X layer.

#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysTooltips.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

namespace Zelvo {
namespace SkinEngine {

namespace {

typedef CSkinUIElementsHandler H;

const bool skinUIEditElementsRegistered = [] {
    H::RegisterOptionalElement("TOOLTIP", &H::OnTooltip);
    H::RegisterOptionalElement("PARAM_TOOLTIP", &H::OnParamTooltip);
    H::RegisterOptionalElement("TEXT_EDIT_BOX", &H::OnTextEditBox);
    H::RegisterOptionalElement("PARAM_TEXT_EDIT_BOX", &H::OnParamTextEditBox);
    return true;
}();

} // namespace

bool CSkinUIElementsHandler::OnTooltip(const Containers::IConstNamedAttributes& attributes)
{
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    if (attributes.GetValue("string_id") != nullptr)
    {
        auto* bound = new DataModel::GUIWidgets::CGUISysStringTooltip(GetModelBuilder().GetModel().GetNotFoundString(),
                                                                      false);
        ConnectConstString(bound->GetViewer(), attributes, "");
        tooltip = bound;
    }
    else
    {
        // The platform's tooltips have no balloon style ("tip_style").
        auto* fixed = new GUI::Widgets::CTooltip;
        if (const char* text = attributes.GetValue("text"))
            fixed->SetText(text);
        tooltip = fixed;
    }
    GetSkinUI().AddWidget(tooltip);
    ApplyTooltipStyle(*tooltip, attributes);
    tooltip->SetKeptVisible(&DataModel::GUIWidgets::IsReadText);
    OpenWindowInParent(*tooltip);
    return true;
}

bool CSkinUIElementsHandler::OnParamTooltip(const Containers::IConstNamedAttributes& attributes)
{
    auto* tooltip = new DataModel::GUIWidgets::CGUISysParamTooltip(GetModelBuilder().GetModel().GetNotFoundParam(), false);
    ConnectParam(tooltip->GetViewer(), attributes);
    GetSkinUI().AddWidget(tooltip);
    ApplyTooltipStyle(*tooltip, attributes);
    tooltip->SetKeptVisible(&DataModel::GUIWidgets::IsReadText);
    const bool formatted = GetModelBuilder().ReadValueFormat(tooltip->GetViewer().GetValueToText(), attributes);
    OpenWindowInParent(*tooltip);
    return formatted;
}

bool CSkinUIElementsHandler::OnTextEditBox(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(GetModelBuilder().GetModel().GetNotFoundString());
    ConnectString(box->GetStringControl(), attributes, "");
    const bool placed = ApplyEditBoxAttributes(box, attributes);
    GetSkinUI().AddCaptureObject(&box->GetStringControl());
    return placed;
}

bool CSkinUIElementsHandler::OnParamTextEditBox(const Containers::IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(GetModelBuilder().GetModel().GetNotFoundParam());
    ConnectPrefixedParam(box->GetTextControl(), attributes, "");
    const bool formatted = GetModelBuilder().ReadValueFormat(box->GetTextControl().GetValueToText(), attributes);
    const bool placed = ApplyEditBoxAttributes(box, attributes);
    GetSkinUI().AddCaptureObject(&box->GetTextControl());
    return formatted && placed;
}

} // namespace SkinEngine
} // namespace Zelvo
