/*
 * Redraws one line on the error stream as work advances, at most once for each new percentage, and
 * ends that line when the work stops.
 */
#include "Host/ProgressBar.h"

#include <string>

namespace TesselHost {

void CProgressBar::Update(long long done)
{
    if (!shown)
        return;
    // The constructor keeps total at 1 or more, so the division is defined; the clamp keeps the
    // percentage from 0 to 100, and 37 % fills 14 of the 40 places.
    const long long clamped = done < 0 ? 0 : (done > total ? total : done);
    const int percent = static_cast<int>(clamped * 100 / total);
    // lastPercent starts at -1, so the first call draws even at 0 %.
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    const int width = 40;
    const int filled = percent * width / 100;
    const std::string bar = std::string(filled, '#') + std::string(width - filled, '.');
    std::fprintf(stderr, "\rRendering [%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
}

void CProgressBar::Finish()
{
    if (shown && lastPercent >= 0)
        std::fputc('\n', stderr);
    shown = false;
}

} // namespace TesselHost
