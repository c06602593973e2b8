#pragma once

// Number and text helpers of the host. Numbers are read and written without the process locale
// (std::from_chars and std::to_chars), whatever a loaded bundle does to it; texts that come from a
// bundle are quoted with their control characters escaped before they reach the terminal.

#include <cstdint>
#include <string>

namespace TesselHost {

// The decimal number text begins with: a sign, digits with a decimal point or a decimal comma, an
// exponent, or "inf", "infinity" or "nan" (any case). A comma right after a whole number is its
// decimal mark where it can mean nothing else, as a user types one ("2,5", "-0,75"); where it could
// group thousands ("1,000", "12,500") or has no digits after it, the number ends before it. A
// number beyond double's range reads as an infinity of its sign, one too small for it as a zero.
// Answers how many bytes the number takes (0 when text begins with none).
size_t ReadNumber(const std::string& text, double& value);
// The whole text must be a number as ReadNumber reads one.
bool ParseNumber(const std::string& text, double& value);
bool ParseInteger(const std::string& text, long long& value);
bool ParseUnsigned(const std::string& text, unsigned long long& value);
// A sample rate from 1 Hz to 768 kHz, the rates an instance is created at; false for any other text.
bool ParseSampleRate(const std::string& text, double& rate);
const double MinSampleRate = 1.0;
const double MaxSampleRate = 768000.0;

// At most six significant digits, no exponent for everyday magnitudes: "0.015625", "-24", "1e-40".
std::string FormatNumber(double value);
// 0x followed by at least digits hexadecimal digits.
std::string FormatHex(uint32_t value, int digits = 8);
// 'hvrd' (0x68767264).
std::string FormatFourCharCode(uint32_t code);
// "1 frame", "2 frames": a count with its noun, in the plural (by default the noun and "s") unless
// the count is 1.
std::string CountOf(long long count, const char* noun, const char* plural = nullptr);
// "text" with '"', '\' and bytes below 0x20, of 0x7F or outside well-formed UTF-8 escaped ("\xE9");
// null gives (null).
std::string Quote(const char* text);
// A text given on the command line as a message repeats it: quoted, and when it is longer than a
// message can show, its beginning and the length ("111111..." (131072 bytes)).
std::string QuoteGiven(const std::string& text);
// Whether the text is well-formed UTF-8.
bool IsUtf8(const std::string& text);
// A file's path as messages name it: as given, or "" (no file name) when it is empty.
std::string NameFile(const std::string& path);

} // namespace TesselHost
