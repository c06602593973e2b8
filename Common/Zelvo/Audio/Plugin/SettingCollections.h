#pragma once

// The collections in which the MIDI controller, the global defaults and the settings dialog keep
// one setting per parameter, and the copies between them. A copy goes element by element through
// the destination's setters, over the smaller of the two counts, so the destination keeps its
// size, its elements and their listeners, and each element notifies only what really changed.

#include "Zelvo/Audio/Plugin/AutomationSetting.h"
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/CoreUtilities/Collections.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> CMIDICCSettings;
typedef CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting> CAutomationSettings;

// Every field (ForEachMIDICCSettingField), in its order.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination);

void CopyAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source,
                            Containers::IVector<IAutomationSetting>& destination);

// Whether a copy of settings was edited since it was taken (opened, then edited): any field of any
// setting, over the smaller of the two counts.
bool AnyMIDICCSettingEdited(const Containers::IConstVector<IMIDICCSetting>& opened,
                            const Containers::IConstVector<IMIDICCSetting>& edited);
bool AnyAutomationSettingEdited(const Containers::IConstVector<IAutomationSetting>& opened,
                                const Containers::IConstVector<IAutomationSetting>& edited);

// What was edited in a copy of settings since it was taken (opened, then edited), field by field
// in ForEachMIDICCSettingField's order, written over other settings (destination); every field that was
// not edited keeps what the destination holds, also within an edited row. True when any field was
// edited. Over the smallest of the three counts.
bool CopyEditedMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& opened,
                              const Containers::IConstVector<IMIDICCSetting>& edited,
                              Containers::IVector<IMIDICCSetting>& destination);
bool CopyEditedAutomationSettings(const Containers::IConstVector<IAutomationSetting>& opened,
                                  const Containers::IConstVector<IAutomationSetting>& edited,
                                  Containers::IVector<IAutomationSetting>& destination);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
