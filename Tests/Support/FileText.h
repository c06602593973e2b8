#pragma once

// A test's files written and read whole as bytes.

#include <fstream>
#include <iterator>
#include <string>

namespace Support {

// Writes the text as the file's whole content, making the file where it is missing.
inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes; empty where it cannot be read.
inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace Support
