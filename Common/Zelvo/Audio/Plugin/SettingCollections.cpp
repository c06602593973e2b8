#include "Zelvo/Audio/Plugin/SettingCollections.h"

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

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
