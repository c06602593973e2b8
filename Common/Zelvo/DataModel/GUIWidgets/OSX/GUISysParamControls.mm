#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysParamControls.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::TICaptureParam& param)
    : m_control(param), m_refresh(this, &CGUISysParamCheckBox::Invalidate), m_eventsHandler(*this)
{
    m_control.GetPositionChangedEvent().AddListener(&m_refresh);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    m_control.GetPositionChangedEvent().RemoveListener(&m_refresh);
}

void CGUISysParamCheckBox::Invalidate()
{
    const bool checked = m_control.GetPosition() > 0.5f;
    if (checked != IsChecked())
        SetChecked(checked);
    CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick()
{
    Controls::CParamControl& control = m_box.m_control;
    control.BeginCapture();
    // The unchanged value first, so that the parameter's listeners see the gesture start with a
    // write.
    control.SetPosition(control.GetPosition());
    control.SetPosition(m_box.IsChecked() ? 1.0f : 0.0f);
    control.EndCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::TICaptureParam& param)
    : m_control(param), m_eventsHandler(*this), m_refresh(this, &CGUISysParamDropDownList::Invalidate)
{
    m_control.GetPositionChangedEvent().AddListener(&m_refresh);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    m_control.GetPositionChangedEvent().RemoveListener(&m_refresh);
}

void CGUISysParamDropDownList::Invalidate()
{
    const int count = GetItemCount();
    if (count > 0)
    {
        // The product in single precision, the rounding in double, so that 12 x 0.54 + 0.5 stays
        // below 7.
        const float scaled = static_cast<float>(count - 1) * m_control.GetPosition();
        SelectItem(static_cast<int>(static_cast<double>(scaled) + 0.5));
    }
    CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnBeginSelection()
{
    // The entry shown chosen again changes nothing: the parameter hears of no gesture then.
    m_list.m_control.BeginCaptureOnChange();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelection(int index)
{
    Controls::CParamControl& control = m_list.m_control;
    const int count = m_list.GetItemCount();
    if (count > 1)
        control.SetPosition(static_cast<float>(index) / static_cast<float>(count - 1));
    else if (count == 1)
        control.SetPosition(0.0f); // 0 / 0 would clamp to 1: the only entry is the first
    control.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnEndSelection()
{
    m_list.m_control.EndCapture();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
