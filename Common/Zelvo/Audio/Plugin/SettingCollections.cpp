/*
 * Walks parallel lists of settings by index, either to copy them whole or to carry over what
 * changed between two snapshots. The edit functions compare an opened snapshot with an edited one
 * and only write to the destination, so values it received meanwhile survive wherever the
 * snapshots agree. Nothing is kept between calls, and no list is resized.
 */
#include "Zelvo/Audio/Plugin/SettingCollections.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// GetAt does not check its index, so this bound keeps both lists in range. With counts of 3 and 5,
// elements 0 to 2 are visited and the last two of the longer list are left alone.
int CommonCount(const Containers::IConstCount& a, const Containers::IConstCount& b)
{
    return a.GetCount() < b.GetCount() ? a.GetCount() : b.GetCount();
}

} // namespace

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination)
{
    const int count = CommonCount(source, destination);
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting& from = source.GetAt(i);
        IMIDICCSetting& to = destination.GetAt(i);
        ForEachMIDICCSettingField([&](auto get, auto set) { (to.*set)((from.*get)()); });
    }
}

void CopyAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source,
                            Containers::IVector<IAutomationSetting>& destination)
{
    const int count = CommonCount(source, destination);
    for (int i = 0; i < count; ++i)
        destination.GetAt(i).SetEnabled(source.GetAt(i).IsEnabled());
}

bool CopyEditedMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& opened,
                              const Containers::IConstVector<IMIDICCSetting>& edited,
                              Containers::IVector<IMIDICCSetting>& destination)
{
    bool any = false;
    const int count = std::min({opened.GetCount(), edited.GetCount(), destination.GetCount()});
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting& before = opened.GetAt(i);
        const IMIDICCSetting& after = edited.GetAt(i);
        IMIDICCSetting& to = destination.GetAt(i);
        // The destination's own value plays no part in the decision: a field opened at 7, edited
        // to 9 and holding 20 in the destination becomes 9, while one opened and edited at 7 keeps
        // the 20.
        ForEachMIDICCSettingField([&](auto get, auto set) {
            // This return leaves only the lambda, so the remaining fields of the same setting are
            // still compared.
            if ((after.*get)() == (before.*get)())
                return;
            (to.*set)((after.*get)());
            // Set even when the destination already held the edited value, since the result
            // reports edits, not changes to the destination.
            any = true;
        });
    }
    return any;
}

bool AnyMIDICCSettingEdited(const Containers::IConstVector<IMIDICCSetting>& opened,
                            const Containers::IConstVector<IMIDICCSetting>& edited)
{
    // Elements past the shorter list are not compared, so lists that differ only in length count
    // as unedited.
    const int count = CommonCount(opened, edited);
    for (int i = 0; i < count; ++i)
        if (!AreMIDICCSettingsEqual(opened.GetAt(i), edited.GetAt(i)))
            return true;
    return false;
}

bool AnyAutomationSettingEdited(const Containers::IConstVector<IAutomationSetting>& opened,
                                const Containers::IConstVector<IAutomationSetting>& edited)
{
    const int count = CommonCount(opened, edited);
    for (int i = 0; i < count; ++i)
        if (opened.GetAt(i).IsEnabled() != edited.GetAt(i).IsEnabled())
            return true;
    return false;
}

bool CopyEditedAutomationSettings(const Containers::IConstVector<IAutomationSetting>& opened,
                                  const Containers::IConstVector<IAutomationSetting>& edited,
                                  Containers::IVector<IAutomationSetting>& destination)
{
    bool any = false;
    const int count = std::min({opened.GetCount(), edited.GetCount(), destination.GetCount()});
    for (int i = 0; i < count; ++i)
        if (edited.GetAt(i).IsEnabled() != opened.GetAt(i).IsEnabled())
        {
            destination.GetAt(i).SetEnabled(edited.GetAt(i).IsEnabled());
            any = true;
        }
    return any;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
