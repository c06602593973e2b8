#pragma once

// The dynamic symbol table of a shared library as readelf shows it, for tests that check what a
// bundle exports.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace ZelvoTest {

// One line per symbol of "readelf --dyn-syms --wide".
inline std::vector<std::string> DynamicSymbolLines(const std::string& readelf, const std::string& path)
{
    std::vector<std::string> lines;
    const std::string command = readelf + " --dyn-syms --wide '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        lines.push_back(buffer);
    pclose(pipe);
    return lines;
}

// The names of the symbols the lines show as defined and global (or weak): what the file exports.
inline std::vector<std::string> ExportedNames(const std::vector<std::string>& lines)
{
    std::vector<std::string> exported;
    for (const std::string& line : lines)
    {
        // Columns: Num: Value Size Type Bind Vis Ndx Name.
        std::istringstream fields(line);
        std::string num, value, size, type, bind, visibility, section, name;
        if (fields >> num >> value >> size >> type >> bind >> visibility >> section >> name)
            if ((bind == "GLOBAL" || bind == "WEAK") && section != "UND")
                exported.push_back(name);
    }
    return exported;
}

} // namespace ZelvoTest
