/*
 * Guards a held command with a flag whose changes are announced to listeners.
 */
#include "Zelvo/DataModel/Objects/Action.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

CAction::CAction(Core::ICommand* command, int ownership)
    : command(command, ownership)
{
}

void CAction::SetEnabled(bool enable)
{
    if (enabled == enable)
        return;
    enabled = enable;
    // Notified after the flag is stored, so listeners calling IsEnabled read the new state.
    enabledChanged.Notify();
}

void CAction::Execute()
{
    if (enabled && command.GetObject() != nullptr)
        command->Execute();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
