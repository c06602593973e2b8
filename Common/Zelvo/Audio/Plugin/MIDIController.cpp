#include "Zelvo/Audio/Plugin/MIDIController.h"

#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

CMIDIController::CMIDIController(int inputCount, int outputCount)
    : inputCCSettings(inputCount > 0 ? inputCount : 0)
    , outputCCSettings(outputCount > 0 ? outputCount : 0)
    , automationSettings(outputCount > 0 ? outputCount : 0)
{
    // The curve functions are made on first use: here, so that the audio thread's first control
    // change finds them made.
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    DataModel::Objects::GetParamValueCurveFunctions(DataModel::Objects::eParamValueCurveLinear, forward, inverse);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
