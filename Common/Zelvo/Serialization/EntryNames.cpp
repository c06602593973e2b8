/*
 * Builds the stream name of a list item by appending decimal digits to a prefix: "Item" and 3 give
 * "Item3".
 */
#include "Zelvo/Serialization/EntryNames.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace Serialization {

Core::CCharString MakeIndexedEntryName(const char* prefix, int index)
{
    Core::CCharString digits;
    CoreUtilities::IntToString(index, digits, true);
    Core::CCharString name(prefix);
    name.Append(digits, false);
    return name;
}

} // namespace Serialization
} // namespace Zelvo
