#pragma once

// What a plug-in did wrong while the host ran it (a packet it should not have posted, a buffer
// it wrote past, an automation call for an unknown parameter): kept for the caller to report, the
// first messages in full and the rest counted, so that a plug-in repeating a fault every sample
// cannot fill the host's memory.

#include <string>
#include <vector>

namespace TesselHost {

class CProblemLog
{
public:
    static const size_t MaxKept = 20;

    void Add(const std::string& problem)
    {
        if (problems.size() < MaxKept)
            problems.push_back(problem);
        ++count;
    }

    bool IsEmpty() const { return count == 0; }
    size_t Count() const { return count; }
    const std::vector<std::string>& Kept() const { return problems; }

    void Clear()
    {
        problems.clear();
        count = 0;
    }

private:
    std::vector<std::string> problems;
    size_t count = 0;
};

} // namespace TesselHost
