#pragma once

// The environment of a child process a test starts: this process's own, with the test's
// "NAME=VALUE" entries replacing or adding to it, and the pointer list exec takes.

#include <unistd.h> // environ

#include <string>
#include <vector>

namespace TestSupport {

class CChildEnvironment
{
public:
    explicit CChildEnvironment(const std::vector<std::string>& own) : variables(own)
    {
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string variable(*entry);
            const std::string name = variable.substr(0, variable.find('=') + 1);
            bool replaced = false;
            for (const std::string& given : own)
                replaced = replaced || given.compare(0, name.size(), name) == 0;
            if (!replaced)
                variables.push_back(variable);
        }
        for (std::string& variable : variables)
            pointers.push_back(variable.data());
        pointers.push_back(nullptr);
    }
    CChildEnvironment(const CChildEnvironment&) = delete;
    CChildEnvironment& operator=(const CChildEnvironment&) = delete;

    char* const* Get() const { return pointers.data(); }

private:
    std::vector<std::string> variables;
    std::vector<char*> pointers;
};

} // namespace TestSupport
