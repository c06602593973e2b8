/*
 * Lists a parameter's positions in a popup menu and writes the chosen one back. Execute gets a
 * menu from the registered factory, fills it by way of a private entry parameter and its text
 * viewer, and waits for the choice. The user control wraps the button's mouse and keyboard targets
 * and adds the reset. SetPopupMenuFactory must have run before Execute can show a menu.
 */
#include "Zelvo/DataModel/GUIWidgets/MenuButtons.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/DataModel/GUIWidgets/PopupMenu.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <algorithm>
#include <memory>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

namespace {

IPopupMenuFactory*& RegisteredFactory()
{
    // Local to the function, so it is ready even when a factory is registered during static
    // initialisation. The factory is not deleted here.
    static IPopupMenuFactory* factory = nullptr;
    return factory;
}

// Entry i of n stands for position i / (n - 1); a single entry for position 0.
float EntryPosition(int index, int count)
{
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

} // namespace

void SetPopupMenuFactory(IPopupMenuFactory* factory)
{
    RegisteredFactory() = factory;
}

IPopupMenu* CreatePopupMenu()
{
    IPopupMenuFactory* factory = RegisteredFactory();
    return factory != nullptr ? factory->CreatePopupMenu() : nullptr;
}

CDropDownListButtonAction::CDropDownListButtonAction(Controls::TICaptureParam& param)
    : m_control(param), m_textViewer(m_entryParam)
{
}

void CDropDownListButtonAction::Execute()
{
    GUI::IWidget* host = m_widget != nullptr ? m_widget->GetHost() : nullptr;
    if (host == nullptr)
        return;
    const std::unique_ptr<IPopupMenu> menu(CreatePopupMenu());
    const int positions = m_control.GetPositionCount();
    if (menu == nullptr || positions <= 0)
        return;
    // A float parameter may have any number of positions: the menu shows at most the bound.
    const int entries = std::min(positions, MaxMenuEntries);
    // The entry parameter takes over the real one's description, so texts can be made without
    // touching the real value.
    if (const Objects::IConstParamInfo* info = m_control.GetParamInfo())
        m_entryParam.GetParamInfo().CopyFrom(*info);
    for (int i = 0; i < entries; ++i)
    {
        // The value must be set before the viewer's text is read below. With 1000 positions there
        // are 256 entries, and entry 1 stands for position 1 / 255.
        m_entryParam.SetValue(m_control.PositionToValue(EntryPosition(i, entries)));
        auto* entry = new Objects::CAction(nullptr, 0);
        entry->GetActionInfo().SetName(m_textViewer.GetValue());
        menu->AddActionItem(entry, true);
    }
    const float last = static_cast<float>(entries - 1);
    // Checks the entry nearest to the current position: 0.5 among 5 entries gives 0.5 * 4, entry
    // 2.
    menu->CheckItem(CoreUtilities::TruncateToInt(Objects::NearestWhole(m_control.GetPosition() * last)), true);
    // The parameter hears of the gesture only when the choice changes it.
    m_control.BeginCaptureOnChange();
    Core::C2DPoint corner(m_widget->GetSize().x, 0);
    GUI::LocalToScreen(*m_widget, corner);
    const int chosen = menu->TrackPopup(*host, corner);
    // An index outside the entries leaves the parameter alone, yet EndCapture still runs to close
    // the capture begun above.
    if (chosen >= 0 && chosen < entries)
        m_control.SetPosition(EntryPosition(chosen, entries));
    m_control.EndCapture();
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* mouseTarget,
                                                             GUI::IKeyboardTarget* keyboardTarget,
                                                             Controls::IParamControl& control)
    : CMouseTarget(mouseTarget), CKeyboardTarget(keyboardTarget), m_control(control)
{
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightClick(event);
    Reset();
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::eKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D'))
        Reset();
    CKeyboardTarget::OnKeyDown(event);
}

void CSkinParamDropDownUserControl::Reset()
{
    m_control.BeginCaptureOnChange();
    m_control.ResetToDefault();
    m_control.EndCapture();
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    // Must name the same keys as OnKeyDown; the wrapped target decides on the others.
    if (event.GetKeyCode() == GUI::eKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D'))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
