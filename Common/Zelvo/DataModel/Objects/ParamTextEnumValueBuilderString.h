#pragma once

// The value names of an enumeration parameter held as a string object: the skin engine makes one
// for every parameter a skin declares with "enum_values" and publishes it, so that the names can
// change at run time. Every new text ("Off;On") becomes the description's formatter: the names
// split at ';', numbered from the description's minimum (rounded as the lookup rounds values),
// and the description notifies its info-changed event, so every viewer re-formats.
//
// The description uses the string's formatter without owning it. The description must outlive
// the string; when the string goes first, the description is given a copy of the formatter it
// owns, so it keeps showing the names.

#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    // The description is not touched until the first text is stored.
    explicit CParamTextEnumValueBuilderString(IParamInfo& description);
    ~CParamTextEnumValueBuilderString() override;

    void StoreValue(const char* text) override;

    // The number of the first name for a minimum: minimum + 0.5 truncated toward zero, or the
    // smallest int for a NaN or a result beyond the int range.
    static int FirstValueOf(float minimum);

private:
    CEnumToText valueNames;
    IParamInfo* description;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
