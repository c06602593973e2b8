#pragma once

// Numbers as a user types them, into a value field or on a command line, read alike wherever one is
// typed: blanks, one sign, decimal digits with a decimal point or a decimal comma, an exponent
// ("-6", "+2.5", ".5", "1e3"). A comma is the decimal mark only where it can mean nothing else:
// after a plain whole number and before the digits that end the number ("2,5", "-0,75", "0,125");
// where it could group thousands ("1,000", "12,500", "1,000,000", "1,234.5") or has no digits after
// it ("2,") the number ends before it. Neither hexadecimal ("0x10" is 0 followed by "x10") nor the
// words "inf" and "nan" are numbers a user types. A number beyond double's range (however many
// digits) reads as an infinity of its sign, one too small for it as a zero. The process locale
// plays no part.

namespace Zelvo {
namespace CoreUtilities {

// The number text begins with, blanks before it skipped: the characters it takes (blanks included),
// or 0 when text (null included) begins with none, value untouched then.
int ReadTypedNumber(const char* text, double& value);

// The whole text is one such number, followed by nothing but blanks and, when unit is neither null
// nor empty, perhaps the unit: in any case of its ASCII letters, with or without a blank before it
// ("12 dB", "12dB", "12 db"). False, value untouched, for anything else ("12 dBx", "12 %" where the
// unit is "dB", "3 4", "7abc").
bool ParseTypedNumber(const char* text, const char* unit, double& value);

} // namespace CoreUtilities
} // namespace Zelvo
