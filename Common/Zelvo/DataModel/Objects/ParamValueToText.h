#pragma once

// Formatters that turn a parameter value into display text. Every parameter description owns
// one; the host adapter, text widgets and text links show values through it, and skins restyle
// it (number format, text template, SI-prefix suffix, significant digits).
//
// CParamValueToText formats the value with a printf number format for one double (such as
// "%.2f" or "%+.1f") and puts it into a text template in place of "{value}"; "{{" stands for a
// literal "{", and any other "{...}" is kept as it is. Number formats may come from skin files,
// so only a single floating-point conversion is accepted (see IsSafeNumberFormat); any other
// format is replaced by "%.2f". Numbers are always written in the classic "C" locale.
//
// ValueToText only reads the formatter, so several threads may format at once while no setter
// runs. It allocates and is meant for display, not for the audio thread.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/IMessageLog.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class IParamValueToText
{
public:
    // Stores a new text (never null) in text; the caller frees it with delete[].
    virtual void ValueToText(char*& text, float value) const = 0;
    // A new formatter of the same class and settings, owned by the caller.
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() {}
};

// True for texts with at most one conversion, of the form %[flags][width][.precision][l]
// followed by one of f F e E g G a A, where flags are "-+ #0" and width and precision have at
// most two digits; "%%" and any other character are literal text. A null text counts as empty.
bool IsSafeNumberFormat(const char* format);

// The number format that replaces one that is not safe.
const char* FallbackNumberFormat();

// value rounded to digits significant digits: floor(v * b + 0.5) / b with b = 10^(digits - n),
// n the integer part of log10(v) + 1, so values below 0.1 keep fewer digits than asked
// (3 digits: 0.012345 gives 0.012, 12345 gives 12300). The product's default values depend on
// this exact rounding. Negative values are rounded by magnitude; zero, values that are not
// finite and digits below 1 are returned unchanged, as is a value the rounding cannot
// represent.
float RoundToSignificantDigits(int digits, float value);

class CParamValueToText : public virtual IParamValueToText
{
public:
    // A format that is not safe is replaced by FallbackNumberFormat(). No significant-digit
    // rounding at first.
    CParamValueToText(const char* numberFormat, bool valueSuffix, const char* textTemplate);
    // The settings only; the copy's changed event starts without listeners.
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;

    void ValueToText(char*& text, float value) const override;
    IParamValueToText* Clone() const override { return new CParamValueToText(*this); }

    const char* GetNumberFormat() const { return numberFormat.GetString(); }
    const char* GetTextTemplate() const { return textTemplate.GetString(); }
    bool HasValueSuffix() const { return valueSuffix; }
    int GetSignificantDigits() const { return significantDigits; }

    // Each setter notifies the changed event when the setting changes, and only then. A number
    // format that is not safe is replaced by FallbackNumberFormat() and reported to log as a
    // warning when a log is given.
    void SetNumberFormat(const char* format, Core::IMessageLog* log = nullptr);
    void SetTextTemplate(const char* text);
    // With the suffix, positive finite values are scaled to an SI prefix written after the
    // number: "k", "M", "G", "T" for thousands to 10^12, "m", the byte 0xB5 (micro in ISO 8859-1)
    // and "n" for thousandths to 10^-9 (1500 in "%.1f" gives "1.5k").
    void SetValueSuffix(bool suffix);
    // Below 1: no rounding.
    void SetSignificantDigits(int digits);

    Core::IEventProvider& GetChangedEvent() { return changed; }

protected:
    // Appends the replacement of the placeholder (the text from "{" to "}" inclusive) and
    // returns true, or returns false for a placeholder this formatter does not know.
    virtual bool AppendPlaceholder(Core::CCharString& out, const Core::CCharString& placeholder, float value) const;
    // The value by the number format, after rounding and SI prefix.
    void AppendNumber(Core::CCharString& out, float value) const;
    void NotifyChanged() const { changed.Notify(); }

private:
    Core::CCharString textTemplate;
    Core::CCharString numberFormat;
    bool valueSuffix;
    Core::CEventProvider changed;
    int significantDigits;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
