#include "Zelvo/DataModel/Objects/EnumToText.h"

#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <climits>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Objects {

namespace {

const char* OutOfBoundsText()
{
    return "Out Of Bounds";
}

} // namespace

CEnumToText::CEnumToText(const char* list, int firstValue)
    : firstValue(firstValue)
{
    SetNames(list, firstValue);
}

void CEnumToText::SetNames(const char* list, int newFirstValue)
{
    const Core::CCharString source(list);
    Core::CStringTokenizer items(source, ';');
    int count = 0;
    for (items.First(); !items.IsEnd(); items.Next())
        ++count;
    names.SetSize(count, true);
    int index = 0;
    for (items.First(); !items.IsEnd(); items.Next())
        names[index++] = items.GetToken();
    firstValue = newFirstValue;
}

void CEnumToText::ValueToText(char*& text, float value) const
{
    // The conversion to int is defined only for values inside its range; the index is then
    // computed wide enough not to overflow.
    const double rounded = std::trunc(static_cast<double>(value) + 0.5);
    const char* name = OutOfBoundsText();
    if (rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX))
    {
        const long long index = static_cast<long long>(rounded) - firstValue;
        if (index >= 0 && index < names.GetCount())
            name = names[static_cast<int>(index)].GetString();
    }
    text = CoreUtilities::DuplicateText(name);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
