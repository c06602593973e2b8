#pragma once

// Number and text helpers of the host. Numbers are read and written without the process locale
// (std::from_chars and std::to_chars), whatever a loaded bundle does to it; texts that come from a
// bundle are quoted with their control characters escaped before they reach the terminal.

#include <cstdint>
#include <string>

namespace TesselHost {

// The whole text must be a number; a leading '+' is allowed.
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
// "text" with '"', '\' and bytes below 0x20 or of 0x7F escaped; null gives (null).
std::string Quote(const char* text);
// A file's path as messages name it: as given, or "" (no file name) when it is empty.
std::string NameFile(const std::string& path);

} // namespace TesselHost
