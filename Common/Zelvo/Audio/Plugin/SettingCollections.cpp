#include "Zelvo/Audio/Plugin/SettingCollections.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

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
        to.SetChannel(from.GetChannel());
        to.SetEnabled(from.IsEnabled());
        to.SetNumber(from.GetNumber());
        to.SetCurve(from.GetCurve());
        to.SetMax(from.GetMax());
        to.SetMin(from.GetMin());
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
        const auto take = [&any](bool isEdited, const auto& set) {
            if (isEdited)
                set();
            any = any || isEdited;
        };
        take(after.GetChannel() != before.GetChannel(), [&] { to.SetChannel(after.GetChannel()); });
        take(after.IsEnabled() != before.IsEnabled(), [&] { to.SetEnabled(after.IsEnabled()); });
        take(after.GetNumber() != before.GetNumber(), [&] { to.SetNumber(after.GetNumber()); });
        take(after.GetCurve() != before.GetCurve(), [&] { to.SetCurve(after.GetCurve()); });
        take(after.GetMax() != before.GetMax(), [&] { to.SetMax(after.GetMax()); });
        take(after.GetMin() != before.GetMin(), [&] { to.SetMin(after.GetMin()); });
    }
    return any;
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
