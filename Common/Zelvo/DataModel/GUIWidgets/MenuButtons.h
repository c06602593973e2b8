#pragma once

// The menu buttons: action buttons (ActionButtons.h) whose action pops up a menu with one entry
// per position of a parameter, the current one checked, and sets the parameter to the entry
// chosen; the choice is one edit gesture, which reaches the parameter only when the choice changes
// it (not for a menu dismissed or the checked entry chosen). Entry texts are the parameter's own
// texts of each position's value, through a text viewer the skin can format. A right click, "d"
// or "D" resets the parameter to its default in one gesture, likewise. A parameter without positions
// shows no menu; a menu holds at most MaxMenuEntries entries, spread over the whole range when
// the parameter has more positions. GUI thread only.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ActionButtons.h"
#include "Zelvo/DataModel/Objects/ActionInfo.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

const int MaxMenuEntries = 256;

// Always enabled.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
    explicit CDropDownListButtonAction(Controls::TICaptureParam& param);

    // The widget whose host shows the menu, at its top-right corner; set once the widget exists.
    void SetWidget(GUI::ILightWidget& widget) { m_widget = &widget; }

    const Objects::IConstActionInfo& GetInfo() const override { return m_info; }
    Objects::IConstActionInfo& GetInfo() override { return m_info; }
    bool IsEnabled() const override { return CEnable::IsEnabled(); }
    Core::IEventProvider& GetEnabledEventProvider() override { return CEnable::GetEnabledEventProvider(); }
    // The menu, modal: returns once the user chose or dismissed it.
    void Execute() override;

    Controls::CParamControl& GetControl() { return m_control; }
    Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }

private:
    Objects::CActionInfo m_info;
    Objects::CCaptureParam m_entryParam; // gives each entry its text
    GUI::ILightWidget* m_widget = nullptr;
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_textViewer;
};

// On top of the action button's user control, which gets every event after this one.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CSkinParamDropDownUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget,
                                  Controls::IParamControl& control);

    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

private:
    void Reset();

    Controls::IParamControl& m_control;
};

// The action lives in the first base, so it is built before the button that runs it and
// destroyed after it.
template <class TActionButton>
class TParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>, public TActionButton
{
public:
    explicit TParamDropDownList(Controls::TICaptureParam& param)
        : Core::TRefHolder<CDropDownListButtonAction>(param), TActionButton(held),
          m_userControl(&TActionButton::GetUserControl(), &TActionButton::GetUserControl(), held.GetControl())
    {
        held.SetWidget(*this);
    }

    CDropDownListButtonAction& GetDropDownAction() { return held; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }

private:
    CSkinParamDropDownUserControl m_userControl;
};

typedef TParamDropDownList<CGUIImageActionButton> CGUIImageParamDropDownList;
typedef TParamDropDownList<CGUIInvisibleActionButton> CGUIInvisibleParamDropDownList;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
