#pragma once

// Which button of a window is its default button (the one Return clicks). A button made default
// once is watched from then on: whenever its focus changes (gained or lost) it becomes the
// default again, so the last watched button whose focus changed is the default. The window that
// owns the manager sets its stored default button again when its platform window is created.
//
// Buttons may die before the manager: a button that is a widget root is forgotten when its
// destroy event fires (a dead default button leaves no default). Any other button must be
// removed, with RemoveAllButtons, before it dies. Main thread only.

#include "Zelvo/Core/Commands.h"

#include <list>
#include <memory>

namespace Zelvo {
namespace Core {
class CEventProvider;
}

namespace GUI {

class IButton;

class CDefaultButtonManager
{
public:
    CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
    // As RemoveAllButtons.
    virtual ~CDefaultButtonManager();

    // A button: watched from now on (once), the previous default told SetDefault(false), the new
    // one SetDefault(true). Null only forgets the default button; no button is told.
    void SetDefaultButton(IButton* button);
    IButton* GetDefaultButton() const { return m_defaultButton; }
    // Stops watching every button; the default button stays.
    void RemoveAllButtons();

    // Makes its button the default when the button's focus changes.
    class CButtonFocusCommand : public Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(manager), m_button(button) {}
        void Execute() override { m_manager.SetDefaultButton(&m_button); }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };

private:
    struct CWatchedButton;

    void Watch(IButton& button);
    // The button's destroy event fired: stop watching it without calling it.
    void Forget(IButton* button);
    void Unwatch(CWatchedButton& watched);

    IButton* m_defaultButton = nullptr;
    std::list<std::unique_ptr<CWatchedButton>> m_watched;
};

} // namespace GUI
} // namespace Zelvo
