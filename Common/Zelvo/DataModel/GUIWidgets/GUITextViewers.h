#pragma once

// Light widgets that show a value of the model as one line of text:
// - CGUIParamTextWidget: a parameter's value through its text formatter ("{text_value} {unit}"),
//   read-only and deaf to the mouse, in the system's text colours;
// - CGUIStringViewer: a string object's text, read-only;
// - CGUIStringEditableViewer: a string object's text that a left click edits in the string's
//   fine-edit dialog, opened at the pointer (a new click replaces the dialog, the widget's death
//   closes it), and that the right button resets to the string's default text in one gesture.
// The skin reaches each widget's viewer or control (to connect it by id, to style the formatter)
// and its text drawer (font, colours, format, auto size). GUI thread only.

#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Controls/StringViewer.h"
#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zelvo/GUI/InputTargets.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/Graphics/TextDrawer.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    explicit CGUIParamTextWidget(TIConstCaptureObject<float, Objects::IConstParamInfo>& param);
    ~CGUIParamTextWidget() override;

    Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

class CGUIStringViewer : public GUI::CLightWidget
{
public:
    // transparent: the text's background is not painted.
    CGUIStringViewer(Controls::TIConstCaptureString& string, bool transparent);
    ~CGUIStringViewer() override;

    Controls::CStringViewer& GetViewer() { return m_viewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    // transparent: the text's background is not painted.
    CGUIStringEditableViewer(Controls::TICaptureString& string, bool transparent);
    ~CGUIStringEditableViewer() override;

    Controls::CStringControl& GetControl() { return m_control; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    using GUI::CLightWidget::GetGraphics;
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseEvents; }

    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        explicit CMouseEvents(CGUIStringEditableViewer& widget) : CMouseTarget(nullptr), m_widget(widget) {}

        void OnLeftClick(const GUI::IMouseEvent& event) override;
        // Not passed on.
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        bool IsDialogOpen() const { return m_dialog.IsOpen(); }

    private:
        CGUIStringEditableViewer& m_widget;
        CFineEditDialogHolder m_dialog;
    };

    CMouseEvents& GetMouseEvents() { return m_mouseEvents; }

private:
    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_drawer;
    CMouseEvents m_mouseEvents;
};

// Whether the widget shows a parameter's value as text (a value readout, or a field that types
// it): what a tooltip or a value dialog must not cover.
bool IsValueReadout(GUI::ILightWidget& widget);
// Whether the widget shows text a user reads: a value readout, a label or a heading (fixed or
// from a string). A tooltip covers none.
bool IsReadText(GUI::ILightWidget& widget);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
