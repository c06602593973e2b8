#pragma once

// The base of the user controls of the buttons and switches that a key holds down: the
// parameter button and the toggle switch (ParamButtons.h), the action buttons (ActionButtons.h).
// Only the left button holds one of them across a leave and a return: a key's release, or the
// loss of the focus its release would have gone to, lets go of whatever the key held. GUI thread
// only.

#include "Zelvo/GUI/InputTargets.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

// Each subclass names its hold keys; they push while down and let go at their release, wherever
// the pointer is then. An auto-focus widget gives the keyboard up with the pointer, so that
// release goes elsewhere: the loss of the focus while such a key is down lets go in its place, as
// a cancel (the stroke counts for nothing, as a left button let go outside, and as other toolkits
// treat a key press that loses the focus). Either way a push a leave interrupted is not taken up
// again at the next enter.
class CHoldKeysUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;

protected:
    CHoldKeysUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget);

    virtual bool IsHoldKey(const GUI::IKeyEvent& event) const = 0;
    // A hold key went down here and its release has not come (nor the loss of the focus).
    bool IsKeyHeld() const { return m_keyHeld; }
    // A hold key went down (again, when repeated).
    virtual void PushByKey() = 0;
    // A hold key's release (counts: as a left button release over the control), or the loss of
    // the focus while one is down (not counting: as a release outside); nothing is left for the
    // next enter to take up.
    virtual void LetGoByKey(bool counts) = 0;

private:
    // A hold key went down here and its release has not come.
    bool m_keyHeld = false;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
