/*
 * Fills a text template with a parameter's own data, on top of the placeholders the base formatter
 * knows. AppendPlaceholder asks the base class first and tries its own names only when that
 * declines, reading them from the private copy that SetParamInfo replaces. A later change in the
 * source description therefore shows only after another SetParamInfo.
 */
#include "Zelvo/DataModel/Objects/ParamDataToText.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

using Core::CCharString;

CParamDataToText::CParamDataToText(const char* numberFormat, bool valueSuffix, const char* textTemplate)
    : CParamValueToText(numberFormat, valueSuffix, textTemplate)
{
}

CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(), CParamValueToText(other)
{
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
    paramInfo.CopyFrom(info);
    NotifyChanged();
}

bool CParamDataToText::AppendPlaceholder(CCharString& out, const CCharString& placeholder, float value) const
{
    if (CParamValueToText::AppendPlaceholder(out, placeholder, value))
        return true;
    if (placeholder == "{unit}")
        out.Append(paramInfo.GetUnit());
    else if (placeholder == "{min}")
        AppendNumber(out, paramInfo.GetMin());
    else if (placeholder == "{max}")
        AppendNumber(out, paramInfo.GetMax());
    else if (placeholder == "{default}")
        AppendNumber(out, paramInfo.GetDefault());
    else if (placeholder == "{comment}")
        out.Append(paramInfo.GetDescription());
    else if (placeholder == "{name}")
        out.Append(paramInfo.GetName());
    else if (placeholder == "{text_value}")
    {
        // The formatter hands back an array through text that this call must free, so it is
        // appended first and released with delete[] afterwards.
        char* text = nullptr;
        paramInfo.GetValueToText()->ValueToText(text, value);
        out.Append(text);
        delete[] text;
    }
    else
        return false;
    return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
