#include "Zelvo/DataModel/Objects/ParamValueToText.h"

#include <cmath>
#include <cstring>

namespace Zelvo {
namespace DataModel {
namespace Objects {

using Core::CCharString;

namespace {

// Skips at most two digits; false when a third follows.
bool SkipShortNumber(const char*& p)
{
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
        if (++digits > 2)
            return false;
    return true;
}

// p is just past a "%" that does not start "%%"; on success p is at the conversion character.
bool SkipConversionSpec(const char*& p)
{
    while (*p != 0 && std::strchr("-+ #0", *p) != nullptr)
        ++p;
    if (!SkipShortNumber(p))
        return false;
    if (*p == '.')
    {
        ++p;
        if (!SkipShortNumber(p))
            return false;
    }
    if (*p == 'l')
        ++p;
    return *p != 0 && std::strchr("fFeEgGaA", *p) != nullptr;
}

const char* SafeFormatOrFallback(const char* format)
{
    return IsSafeNumberFormat(format) ? format : FallbackNumberFormat();
}

// The SI prefix of a positive finite value, with the factor that brings the value to it; null
// when the value gets none. The decade e is truncated toward zero and so is e / 3, so the
// prefixes start at 1000 upward and at 0.001 downward (0.002 gets none).
const char* SIPrefix(float value, float& factor)
{
    static const char* const prefixes[] = {"n", "\xB5", "m", nullptr, "k", "M", "G", "T"};
    const int decade = static_cast<int>(std::log10(value));
    const int step = decade / 3;
    if (step < -3 || step > 4 || step == 0)
        return nullptr;
    factor = std::pow(10.0f, static_cast<float>(-3 * step));
    return prefixes[step + 3];
}

// Appends value written by format, a safe number format; Format writes in the classic locale and
// takes whatever length the result has.
void AppendFormatted(CCharString& out, const char* format, double value)
{
    CCharString number;
    number.Format(format, value);
    out.Append(number);
}

} // namespace

bool IsSafeNumberFormat(const char* format)
{
    if (format == nullptr)
        return true;
    int conversions = 0;
    for (const char* p = format; *p != 0; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        if (++conversions > 1 || !SkipConversionSpec(p))
            return false;
    }
    return true;
}

const char* FallbackNumberFormat()
{
    return "%.2f";
}

float RoundToSignificantDigits(int digits, float value)
{
    if (digits < 1 || value == 0.0f || !std::isfinite(value))
        return value;
    if (value < 0.0f)
        return -RoundToSignificantDigits(digits, -value);
    const double v = value;
    const int integerDigits = static_cast<int>(std::log10(v) + 1.0);
    // In double: digits - integerDigits may lie beyond the int range.
    const double scale = std::pow(10.0, static_cast<double>(digits) - integerDigits);
    const double rounded = std::floor(v * scale + 0.5) / scale;
    return std::isfinite(rounded) ? static_cast<float>(rounded) : value;
}

CParamValueToText::CParamValueToText(const char* numberFormat, bool valueSuffix, const char* textTemplate)
    : textTemplate(textTemplate), numberFormat(SafeFormatOrFallback(numberFormat)), valueSuffix(valueSuffix),
      significantDigits(-1)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), textTemplate(other.textTemplate), numberFormat(other.numberFormat),
      valueSuffix(other.valueSuffix), significantDigits(other.significantDigits)
{
}

void CParamValueToText::SetNumberFormat(const char* format, Core::IMessageLog* log)
{
    const bool safe = IsSafeNumberFormat(format);
    if (!safe && log != nullptr)
    {
        CCharString message("Invalid number format \"");
        message.Append(format);
        message.Append("\", \"");
        message.Append(FallbackNumberFormat());
        message.Append("\" is used instead.");
        log->AddMessage(Core::IMessageLog::eWarning, message.GetString(), 0);
    }
    const char* safeFormat = safe ? format : FallbackNumberFormat();
    if (numberFormat == safeFormat)
        return;
    numberFormat.Assign(safeFormat);
    changed.Notify();
}

void CParamValueToText::SetTextTemplate(const char* text)
{
    if (textTemplate == text)
        return;
    textTemplate.Assign(text);
    changed.Notify();
}

void CParamValueToText::SetValueSuffix(bool suffix)
{
    if (valueSuffix == suffix)
        return;
    valueSuffix = suffix;
    changed.Notify();
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    if (significantDigits == digits)
        return;
    significantDigits = digits;
    changed.Notify();
}

void CParamValueToText::ValueToText(char*& text, float value) const
{
    text = nullptr;
    const char* const source = textTemplate.GetString();
    CCharString result;
    CCharString placeholder;
    // Every template character is consumed once: copied from the mark, or replaced as part of
    // a placeholder or of a "{{" pair.
    int mark = 0;
    for (int open = textTemplate.Find('{', 0); open >= 0; open = textTemplate.Find('{', mark))
    {
        result.Append(source + mark, open - mark, false);
        mark = open;
        if (source[open + 1] == '{')
        {
            result.Append("{");
            mark = open + 2;
            continue;
        }
        const int close = textTemplate.Find('}', open);
        if (close < 0)
            break;
        textTemplate.GetSubString(open, close, placeholder);
        if (!AppendPlaceholder(result, placeholder, value))
            result.Append(placeholder);
        mark = close + 1;
    }
    result.Append(source + mark);
    text = result.Duplicate();
}

bool CParamValueToText::AppendPlaceholder(CCharString& out, const CCharString& placeholder, float value) const
{
    if (placeholder != "{value}")
        return false;
    AppendNumber(out, value);
    return true;
}

void CParamValueToText::AppendNumber(CCharString& out, float value) const
{
    if (significantDigits >= 1)
        value = RoundToSignificantDigits(significantDigits, value);
    const char* prefix = nullptr;
    float factor = 1.0f;
    if (valueSuffix && value > 0.0f && std::isfinite(value))
        prefix = SIPrefix(value, factor);
    if (prefix != nullptr)
        value *= factor;
    AppendFormatted(out, numberFormat.GetString(), static_cast<double>(value));
    out.Append(prefix);
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
