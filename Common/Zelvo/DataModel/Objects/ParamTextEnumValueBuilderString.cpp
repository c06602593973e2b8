/*
 * Turns each stored text into numbered value names and lends them to the parameter description;
 * the base class stores the text first because the names are built from GetValue().
 */
#include "Zelvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include <climits>
#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo& info)
    : valueNames(nullptr, 0), description(&info)
{
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString()
{
    // Only a pointer to valueNames, which is about to die, is replaced by an owned clone; a
    // formatter set by someone else since then stays.
    if (description->GetValueToText() == static_cast<IParamValueToText*>(&valueNames))
        description->SetValueToText(valueNames.Clone(), 1);
}

int CParamTextEnumValueBuilderString::FirstValueOf(float minimum)
{
    const double first = std::trunc(static_cast<double>(minimum) + 0.5);
    if (first >= static_cast<double>(INT_MIN) && first <= static_cast<double>(INT_MAX))
        return static_cast<int>(first);
    return INT_MIN;
}

void CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
    CCaptureString::StoreValue(text);
    valueNames.SetNames(GetValue(), FirstValueOf(description->GetMin()));
    description->SetValueToText(&valueNames, 0);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
