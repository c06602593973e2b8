#pragma once

// An action: a named command that widgets run and that can be switched off. A button bound to an
// action runs it on click, a menu item shows its name; the skin model exposes the plug-in GUI's
// actions and those built from skin elements. Running a disabled action, or one without a
// command, does nothing, and running fires no event. Actions live on the GUI thread; commands
// that must run elsewhere post themselves.
//
// IConstEnable reports the enabled state (its event fires on each switch); Execute runs the
// action.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/Objects/ActionInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    virtual const IConstActionInfo& GetInfo() const = 0;
    virtual IConstActionInfo& GetInfo() = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

class CAction : public virtual IAction
{
public:
    // Enabled, with a blank description that the owner names afterwards; command may be null.
    // ownership 1: the action deletes the command when it dies.
    CAction(Core::ICommand* command, int ownership);
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnabledEventProvider() override { return enabledChanged; }
    // Notifies only on a change.
    void SetEnabled(bool enable) override;
    void Execute() override;

    const IConstActionInfo& GetInfo() const override { return info; }
    IConstActionInfo& GetInfo() override { return info; }
    // For the owner, who names the action and gives it a picture.
    CActionInfo& GetActionInfo() { return info; }

private:
    CActionInfo info;
    Core::TOwnership<Core::ICommand> command;
    Core::CEventProvider enabledChanged;
    bool enabled = true;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
