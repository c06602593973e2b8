#include "Zelvo/DataModel/GUIWidgets/HoldKeysUserControl.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

CHoldKeysUserControl::CHoldKeysUserControl(GUI::IMouseTarget* mouseTarget, GUI::IKeyboardTarget* keyboardTarget)
    : CMouseTarget(mouseTarget), CKeyboardTarget(keyboardTarget)
{
}

void CHoldKeysUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsHoldKey(event))
    {
        m_keyHeld = true;
        PushByKey();
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CHoldKeysUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsHoldKey(event))
    {
        m_keyHeld = false;
        LetGoByKey(true);
    }
    CKeyboardTarget::OnKeyUp(event);
}

void CHoldKeysUserControl::OnFocusLost(const GUI::IEvent& event)
{
    // The pointer left and took the focus with it, or the window lost the keyboard: the key's
    // release will go elsewhere, and the stroke is cancelled.
    if (m_keyHeld)
    {
        m_keyHeld = false;
        LetGoByKey(false);
    }
    CKeyboardTarget::OnFocusLost(event);
}

bool CHoldKeysUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsHoldKey(event) || CKeyboardTarget::AcceptsKey(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
