/*
 * Remembers the default button and keeps a record of each button it watches. SetDefaultButton
 * watches the new button, then moves the default flag to it from the previous one. When a watched
 * button that has a destroy event goes, its command calls Forget, which drops the pointer and the
 * record. The records own the commands that the events call, so Unwatch has to come before a
 * record is freed.
 */
#include "Zelvo/GUI/DefaultButtonManager.h"

#include "Zelvo/GUI/IButton.h"
#include "Zelvo/GUI/WidgetRoot.h"

namespace Zelvo {
namespace GUI {

namespace {

// Tells the manager that its button is being destroyed.
class CButtonDestroyedCommand : public Core::ICommand
{
public:
    typedef void (CDefaultButtonManager::*CForget)(IButton*);

    CButtonDestroyedCommand(CDefaultButtonManager& manager, CForget forget, IButton& button)
        : m_manager(manager), m_forget(forget), m_button(button)
    {
    }
    // Forgetting deletes this command: nothing may follow the call.
    void Execute() override { (m_manager.*m_forget)(&m_button); }

private:
    CDefaultButtonManager& m_manager;
    CForget m_forget;
    IButton& m_button;
};

} // namespace

// The providers are taken while the button is whole, so that it can be unwatched from inside its
// destructor without a call on it.
struct CDefaultButtonManager::CWatchedButton
{
    // Serves as the key by which Watch and Forget find the record.
    IButton* button;
    Core::CEventProvider* focusEvent;
    Core::CEventProvider* destroyEvent; // null when the button offers none
    std::unique_ptr<CButtonFocusCommand> focusCommand;
    std::unique_ptr<Core::ICommand> destroyedCommand;
};

CDefaultButtonManager::CDefaultButtonManager() = default;

CDefaultButtonManager::~CDefaultButtonManager()
{
    RemoveAllButtons();
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (button == nullptr)
    {
        m_defaultButton = nullptr;
        return;
    }
    // Setting the present default again adds no second record, but its flag is turned off and then
    // on.
    Watch(*button);
    if (m_defaultButton != nullptr)
        m_defaultButton->SetDefault(false);
    button->SetDefault(true);
    m_defaultButton = button;
}

void CDefaultButtonManager::RemoveAllButtons()
{
    // Every command leaves its events before the clear below deletes it; otherwise the events
    // would keep pointers to deleted listeners.
    for (const std::unique_ptr<CWatchedButton>& watched : m_watched)
        Unwatch(*watched);
    m_watched.clear();
}

void CDefaultButtonManager::Watch(IButton& button)
{
    // One record per button: a second one would put another focus command on the same event.
    for (const std::unique_ptr<CWatchedButton>& watched : m_watched)
        if (watched->button == &button)
            return;
    std::unique_ptr<CWatchedButton> watched(new CWatchedButton{&button, &button.GetFocusChangedEvent(), nullptr,
                                                               std::unique_ptr<CButtonFocusCommand>(),
                                                               std::unique_ptr<Core::ICommand>()});
    watched->focusCommand.reset(new CButtonFocusCommand(*this, button));
    watched->focusEvent->AddListener(watched->focusCommand.get());
    // A button that is not a CWidgetRoot gives no sign when it is destroyed, so it must outlive
    // its record, whose focusEvent is still used by Unwatch.
    if (CWidgetRoot* root = dynamic_cast<CWidgetRoot*>(&button))
    {
        watched->destroyEvent = &root->GetDestroyEvent();
        watched->destroyedCommand.reset(new CButtonDestroyedCommand(*this, &CDefaultButtonManager::Forget, button));
        watched->destroyEvent->AddListener(watched->destroyedCommand.get());
    }
    m_watched.push_back(std::move(watched));
}

void CDefaultButtonManager::Forget(IButton* button)
{
    // Only the pointer is cleared, with no SetDefault(false), since the button is on its way out.
    if (m_defaultButton == button)
        m_defaultButton = nullptr;
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
        if ((*it)->button == button)
        {
            Unwatch(**it);
            m_watched.erase(it);
            // The erase has invalidated the iterator, and Watch admits no second record for the
            // same button, so the search ends here.
            return;
        }
}

void CDefaultButtonManager::Unwatch(CWatchedButton& watched)
{
    watched.focusEvent->RemoveListener(watched.focusCommand.get());
    // Watch sets destroyEvent and destroyedCommand together, so this one test covers both.
    if (watched.destroyEvent != nullptr)
        watched.destroyEvent->RemoveListener(watched.destroyedCommand.get());
}

} // namespace GUI
} // namespace Zelvo
