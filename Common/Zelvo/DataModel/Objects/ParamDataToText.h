#pragma once

// A value formatter whose template can also show the data of a parameter description:
// "{unit}", "{name}", "{comment}" (the description text), "{min}", "{max}", "{default}" (by the
// number format) and "{text_value}" (the value by the description's own formatter, so that an
// enumeration shows its value's name), besides "{value}". Text viewers and text links keep one
// and hand it the description of the parameter they show whenever that changes.

#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CParamDataToText : public CParamValueToText
{
public:
    // The shown description starts as a default one: a float with empty texts and limits 0.
    CParamDataToText(const char* numberFormat, bool valueSuffix, const char* textTemplate);
    // The formatter settings only: the copy shows a default description until it is given one.
    CParamDataToText(const CParamDataToText& other);

    IParamValueToText* Clone() const override { return new CParamDataToText(*this); }

    // Copies info (the shown description notifies its own info-changed event), then notifies
    // the formatter's changed event.
    void SetParamInfo(const IConstParamInfo& info);
    const IConstParamInfo& GetParamInfo() const { return paramInfo; }

protected:
    bool AppendPlaceholder(Core::CCharString& out, const Core::CCharString& placeholder, float value) const override;

private:
    CParamInfo paramInfo;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
