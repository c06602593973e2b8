#pragma once

// What a plug-in did wrong while the host ran it (a packet it should not have posted, a buffer
// it wrote past, an automation call for an unknown parameter): kept for the caller to report, the
// first messages in full and the rest counted, so that a plug-in repeating a fault every sample
// cannot fill the host's memory. Problems may be added from any thread.

#include <mutex>
#include <string>
#include <vector>

namespace TesselHost {

class CProblemLog
{
public:
    static const size_t MaxKept = 20;

    void Add(const std::string& problem)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (problems.size() < MaxKept)
            problems.push_back(problem);
        ++count;
    }

    bool IsEmpty() const { return Count() == 0; }
    size_t Count() const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return count;
    }
    std::vector<std::string> Kept() const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return problems;
    }

    void Clear()
    {
        const std::lock_guard<std::mutex> guard(lock);
        problems.clear();
        count = 0;
    }

private:
    mutable std::mutex lock;
    std::vector<std::string> problems;
    size_t count = 0;
};

} // namespace TesselHost
