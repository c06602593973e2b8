#pragma once

// A parameter's value as text, edited like the image knob (drag, wheel, keys, reset, fine-edit
// dialog; ParamKnob.h) and drawn in a text colour per widget state. The colours are black until
// set; the widget starts in the system text colour, which the state's colour replaces at the next
// state change or colour setting. The widget takes the size of its text drawer whenever the
// drawer re-measures. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/TextDrawer.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The text and the state are borrowed and outlive the graphics.
    CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<int>& state);
    ~CTextControlGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    // The drawer's size and the own size.
    void SetSize(const Core::C2DPoint& size) override;

    // The colour of a widget state (PushableWidget::EStateValue); out-of-range indexes are ignored.
    void SetStateTextColor(int state, const Graphics::CColor& color);
    Graphics::CColor GetStateTextColor(int state) const { return m_colors[state]; }
    Graphics::CTextDrawer& GetDrawer() { return m_drawer; }

private:
    void ApplyStateColor();
    void ForwardRedraw(const Core::C2DRectangle& area) { GetRedrawEvent().Notify(area); }
    void AdoptDrawerSize() { SetSize(m_drawer.GetSize()); }

    Graphics::CTextDrawer m_drawer;
    Graphics::CColor m_colors[PushableWidget::eStateCount];
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_redrawForwarder;
    Core::TCommand<CTextControlGraphics> m_stateListener;
    Core::TCommand<CTextControlGraphics> m_sizeListener;
    Core::TIConstValue<int>& m_state;
};

class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    // transparent: the text's background is not painted.
    CGUIParamTextControl(Controls::TICaptureParam& param, bool transparent);
    ~CGUIParamTextControl() override;

    // Pixels of drag (and of one key step on a continuous parameter) for the whole travel.
    void SetPixelRange(int pixels);
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    Controls::CParamControl& GetControl() { return m_control; }
    Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    CPushableWidgetState& GetState() { return m_state; }
    CTextControlGraphics& GetTextGraphics() { return m_graphics; }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_viewer;
    CPushableWidgetState m_state;
    CTextControlGraphics m_graphics;
    CParamKnobMouseControl m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
