#pragma once

// The skin's two read-only parameter displays, neither mouse sensitive nor taking input:
//   - CGUIImageParamLinearMeter: a bar filled up to the parameter's position, with an optional
//     thumb (LinearMeterGraphics.h); image 0 while disabled, 1 otherwise;
//   - CGUIImageParamMeter: a film strip whose frame follows the parameter's position; strip 0
//     while disabled, 1 otherwise.
// Both start on the parameter they are given (the skin model's placeholder); the skin connects
// their viewer to the real one later. GUI thread only.

#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/GUIWidgets/FilmStripParamGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/LinearMeterGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/LightWidget.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamLinearMeter(Controls::TIConstCaptureParam& param);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics;
};

// Two strip slots for each frame count, of which the inactive (0) and active (1) states use the
// first two.
class CGUIImageParamMeterGraphics : public CParamFilmStripGraphics
{
public:
    using CParamFilmStripGraphics::CParamFilmStripGraphics;

protected:
    int GetSlotCount(int frames) const override { return 2 * frames; }
};

class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamMeter(Controls::TIConstCaptureParam& param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CInactiveWidgetState& GetState() { return m_state; }
    CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state;
    CGUIImageParamMeterGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
