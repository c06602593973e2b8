#pragma once

// A progress bar on the standard error stream for long renders: redrawn in place whenever the
// shown percentage changes, ended with a line break.

#include <cstdio>

namespace TesselHost {

class CProgressBar
{
public:
    CProgressBar(long long total, bool shown) : total(total > 0 ? total : 1), shown(shown) {}
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;
    ~CProgressBar() { Finish(); }

    void Update(long long done);
    void Finish();

private:
    long long total;
    bool shown;
    int lastPercent = -1;
};

} // namespace TesselHost
