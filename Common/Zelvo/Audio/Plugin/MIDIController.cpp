#include "Zelvo/Audio/Plugin/MIDIController.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

CMIDIController::CMIDIController(int inputCount, int outputCount)
    : inputCCSettings(inputCount > 0 ? inputCount : 0)
    , outputCCSettings(outputCount > 0 ? outputCount : 0)
    , automationSettings(outputCount > 0 ? outputCount : 0)
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
