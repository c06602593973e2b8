#pragma once

// What one model load shares with the item factories of its collections: the bound on the
// objects they create together.

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

namespace Zelvo {
namespace SkinEngine {

class CModelBuildBudget
{
public:
    explicit CModelBuildBudget(Core::IMessageLog* log) : log(log) {}

    // Counts one object; false once the bound is reached (reported once per build).
    bool Charge();
    // The whole bound again, for a new load.
    void Restart();
    // Brackets a build: the outermost one starts with the whole bound.
    void BeginBuild();
    void EndBuild() { --builds; }
    bool IsBuilding() const { return builds > 0; }
    // Where refusals go while the loading factory lives; null: nowhere.
    void SetMessageLog(Core::IMessageLog* messageLog) { log = messageLog; }
    void Report(const char* message);

private:
    Core::IMessageLog* log;
    int remaining = SkinLimits::kMaxModelObjects;
    int builds = 0;
    bool reported = false;
};

} // namespace SkinEngine
} // namespace Zelvo
