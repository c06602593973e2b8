/*
 * Builds parameter description collections and numbered channel names for filter constructors.
 */
#include "Zelvo/Audio/DSP/FilterDescriptions.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

CParamsInfoCollection MakeParamsInfo(std::initializer_list<DataModel::Objects::CParamInfo> descriptions)
{
    CParamsInfoCollection collection;
    // The storage gets its full size first, because the loop assigns to existing elements by
    // index; an empty list gives an empty collection.
    collection.GetStorage().SetSize(static_cast<int>(descriptions.size()), true);
    int i = 0;
    for (const DataModel::Objects::CParamInfo& description : descriptions)
        collection.GetStorage()[i++] = description;
    return collection;
}

Core::CCharString ChannelName(const char* name, const char* separator, int channel)
{
    Core::CCharString text(name);
    Core::CCharString number;
    CoreUtilities::IntToString(channel, number, true);
    text.Append(separator);
    text.Append(number);
    // Only the closing bracket is fixed; the opening one must come with the separator.
    text.Append(")");
    return text;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
