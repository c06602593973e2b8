#pragma once

// A parameter bound to a native check box or drop-down list, for the settings panes that build
// them directly. Both work through their own parameter control, in positions 0..1, and follow the
// parameter: the box is checked above position 0.5 (0.5 itself is not), the list shows entry
// round((N - 1) x position). A click on the box writes, in one gesture, the current position and
// then 1 or 0 as the box now shows; choosing entry i of N writes position i / (N - 1), and the
// only entry of a one-entry list stands for position 0. A creator that adds entries after
// construction calls Invalidate once they are in. Main thread only. The header is plain C++.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/GUI/OSX/Buttons.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    // The parameter is not owned and outlives the box.
    explicit CGUISysParamCheckBox(Controls::TICaptureParam& param);
    ~CGUISysParamCheckBox() override;

    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_box(box) {}
        void OnClick() override;

    private:
        CGUISysParamCheckBox& m_box;
    };

    Controls::CParamControl& GetControl() { return m_control; }
    GUI::IButtonEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    // Shows the parameter's state, then redraws.
    void Invalidate() override;

private:
    Controls::CParamControl m_control;
    Core::TCommand<CGUISysParamCheckBox> m_refresh;
    CGUISysParamCheckBoxEventsHandler m_eventsHandler;
};

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    // The parameter is not owned and outlives the list.
    explicit CGUISysParamDropDownList(Controls::TICaptureParam& param);
    ~CGUISysParamDropDownList() override;

    class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler
    {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}
        void OnBeginSelection() override;
        // Writes and ends the gesture; the end that follows finds it ended.
        void OnSelection(int index) override;
        void OnEndSelection() override;

    private:
        CGUISysParamDropDownList& m_list;
    };

    Controls::CParamControl& GetControl() { return m_control; }
    IDropDownListEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    // Selects the entry of the parameter's position, then redraws.
    void Invalidate() override;

private:
    Controls::CParamControl m_control;
    CGUISysParamDropDownListEventsHandler m_eventsHandler;
    Core::TCommand<CGUISysParamDropDownList> m_refresh;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
