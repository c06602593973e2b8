/*
 * Maps parameter values to widget positions and back. A value is normalized over the range,
 * linearly or by logarithm, then passes the inverse curve, the reversal, the snap to the position
 * count, and zoom and shift; ToValue undoes these steps in the opposite order. Both directions use
 * numbers cached from the description and the zoom settings, so whatever changes those must
 * recompute them before configuration-changed fires.
 */
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/DataModel/Objects/ParamSteps.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"

#include <cmath>

namespace Zelvo {
namespace DataModel {
namespace Controls {

using CoreUtilities::TruncateToInt;
using Objects::IConstParamInfo;

namespace {

// Snaps a normalized position to the nearest of steps + 1 evenly spaced positions, by the rule
// every reader of a stepped value follows (beyond the ends too); computed on doubles so that any
// input, a NaN included, stays defined.
double SnapToSteps(float position, int steps)
{
    // With 4 steps, 0.3 gives 1.2, which rounds to 1 and returns 0.25. The steps must not be zero;
    // both callers check this first.
    return Objects::NearestWhole(static_cast<double>(static_cast<float>(steps) * position)) / steps;
}

bool IsFloatKind(int type)
{
    return type == Objects::eParamTypeFloat;
}

} // namespace

CParamViewerConfig::CParamViewerConfig(IConstParamInfo& boundInfo)
    : positionCount(-1),
      reverse(false),
      logScale(false),
      info(&boundInfo),
      forward(nullptr),
      inverse(nullptr),
      zoom(1.0f),
      offset(0.0f),
      cachedMin(0.0f),
      cachedMax(0.0f),
      inverseRange(0.0f),
      inverseLogRatio(0.0f),
      ratio(0.0f),
      shift(0.0f),
      inverseZoom(1.0f),
      infoListener(this, &CParamViewerConfig::OnParamInfoChanged),
      zoomPositions(true)
{
    Objects::GetParamValueCurveFunctions(Objects::eParamValueCurveLinear, forward, inverse);
    info->GetInfoChangedEvent().AddListener(&infoListener);
    // Nobody listens yet, so the notifications of the first binding reach no one.
    OnParamInfoChanged();
}

CParamViewerConfig::~CParamViewerConfig()
{
    info->GetInfoChangedEvent().RemoveListener(&infoListener);
}

void CParamViewerConfig::SetParamInfo(IConstParamInfo& newInfo)
{
    info->GetInfoChangedEvent().RemoveListener(&infoListener);
    info = &newInfo;
    info->GetInfoChangedEvent().AddListener(&infoListener);
    // Configuration-changed fires inside this call, ahead of param-info-changed, so listeners of
    // either find the cached numbers already matching the new description.
    OnParamInfoChanged();
    paramInfoChanged.Notify();
}

void CParamViewerConfig::OnParamInfoChanged()
{
    const int natural = NaturalPositionCount();
    int count = positionCount;
    // A count of -1 (continuous) takes the natural count of the type, and a larger one is lowered
    // to it. For an integer from 0 to 10 the natural count is 11, so 20 becomes 11 while 5 stays.
    if (count == -1)
        count = natural;
    else if (natural != -1 && natural < count)
        count = natural;
    ApplyPositionCount(count);

    cachedMin = info->GetMin();
    cachedMax = info->GetMax();
    const float range = cachedMax - cachedMin;
    // An empty range gets a factor of 0 instead of a division by zero, so each finite value
    // normalizes to 0.
    inverseRange = range != 0.0f ? 1.0f / range : 0.0f;
    inverseLogRatio = 0.0f;
    // With a zero minimum the ratio keeps its last value; log scale then maps everything to 0.
    if (cachedMin != 0.0f)
    {
        ratio = cachedMax / cachedMin;
        // A ratio of 1 is left out because its logarithm is 0. For 20 to 20000 the ratio is 1000,
        // and a value of 200 normalizes to log(10) / log(1000), one third.
        if (ratio != 1.0f)
            inverseLogRatio = 1.0f / std::log(ratio);
    }
    configChanged.Notify();
}

int CParamViewerConfig::NaturalPositionCount() const
{
    switch (info->GetType())
    {
    case Objects::eParamTypeInteger:
        // Both ends count: 1 to 16 gives 16 positions.
        return TruncateToInt(info->GetMax() + 1.0f - info->GetMin());
    case Objects::eParamTypeBoolean:
    case Objects::eParamTypeTrigger:
        return 2;
    default:
        return -1;
    }
}

// Stores the count without notifying; the callers do that. For types other than float, a negative
// count or one above the natural count becomes the natural one, so an integer or a switch cannot
// get more positions than it has values. A count of 0 is stored as 1.
void CParamViewerConfig::ApplyPositionCount(int count)
{
    if (!IsFloatKind(info->GetType()))
    {
        const int natural = NaturalPositionCount();
        if (count > natural || count < 0)
            count = natural;
    }
    if (count == positionCount)
        return;
    if (count == 0)
        positionCount = 1;
    else if (count < 0)
        positionCount = -1;
    else
        positionCount = count;
}

void CParamViewerConfig::SetPositionCount(int count)
{
    const int before = positionCount;
    ApplyPositionCount(count);
    // Compares what was stored, not what was asked for: a request for 50 on an integer already at
    // its limit of 11 stays silent.
    if (positionCount != before)
        configChanged.Notify();
}

void CParamViewerConfig::ResetPositionCount()
{
    SetPositionCount(NaturalPositionCount());
}

int CParamViewerConfig::GetPositionCount() const
{
    if (zoomPositions)
        return positionCount;
    // The steps grow with the zoom so that the visible window keeps its number of them: 11
    // positions at zoom 2 become 10 * 2 + 1 = 21 over the full range.
    return TruncateToInt(static_cast<float>(positionCount - 1) * zoom + 1.0f);
}

float CParamViewerConfig::GetVisiblePositionCount() const
{
    if (positionCount < 0)
        return -1.0f;
    // Counts what fits in the window and may be fractional. At zoom 2, 11 positions give 10 * 0.5
    // + 1 = 6 when the count does not follow the zoom, and 11 when it does.
    return static_cast<float>(GetPositionCount() - 1) * inverseZoom + 1.0f;
}

void CParamViewerConfig::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
        return;
    reverse = newReverse;
    reverseChanged.Notify();
    configChanged.Notify();
}

void CParamViewerConfig::SetLogScale(bool newLogScale)
{
    if (newLogScale == logScale)
        return;
    logScale = newLogScale;
    configChanged.Notify();
}

void CParamViewerConfig::SetZoomPositions(bool newZoomPositions)
{
    if (newZoomPositions == zoomPositions)
        return;
    zoomPositions = newZoomPositions;
    configChanged.Notify();
}

void CParamViewerConfig::SetZoom(float newZoom)
{
    // Compared before the lower limit applies: asking for 0.5 at zoom 1 still notifies.
    if (!(newZoom < zoom || newZoom > zoom))
        return;
    zoom = newZoom >= 1.0f ? newZoom : 1.0f;
    // Offset 0 puts the window at the low end of the full range and 1 at the high end. Zoom 4 with
    // offset 0.5 gives a shift of 1.5, so the window covers 0.375 to 0.625.
    shift = (zoom - 1.0f) * offset;
    inverseZoom = 1.0f / zoom;
    zoomChanged.Notify();
    configChanged.Notify();
}

void CParamViewerConfig::SetOffset(float newOffset)
{
    if (!(newOffset < offset || newOffset > offset))
        return;
    offset = newOffset;
    shift = (zoom - 1.0f) * offset;
    offsetChanged.Notify();
    configChanged.Notify();
}

void CParamViewerConfig::SetValueCurve(int curve)
{
    Objects::GetParamValueCurveFunctions(curve, forward, inverse);
    configChanged.Notify();
}

// The pointers are kept and both mappings call through them unchecked, so neither may be null and
// both functions must outlive their use here. They have to be inverses of each other for a
// position to survive the round trip.
void CParamViewerConfig::SetValueCurveFunctions(const Math::IFunction* newForward, const Math::IFunction* newInverse)
{
    forward = newForward;
    inverse = newInverse;
    configChanged.Notify();
}

float CParamViewerConfig::GetDefaultPosition(bool clip) const
{
    return ValueToPosition(clip, info->GetDefault());
}

float CParamViewerConfig::GetMinPosition(bool clip) const
{
    // Reversal puts the maximum value at the low end, so this stays the low end of the positions
    // either way.
    return ValueToPosition(clip, reverse ? info->GetMax() : info->GetMin());
}

float CParamViewerConfig::GetMaxPosition(bool clip) const
{
    return ValueToPosition(clip, reverse ? info->GetMin() : info->GetMax());
}

float CParamViewerConfig::NormalizedValue(float value) const
{
    if (!logScale)
        return (value - cachedMin) * inverseRange;
    if (cachedMin == 0.0f)
        return 0.0f;
    return std::log(value / cachedMin) * inverseLogRatio;
}

float CParamViewerConfig::FullRangePosition(float value) const
{
    const float curved = inverse->Evaluate(NormalizedValue(value));
    return reverse ? 1.0f - curved : curved;
}

float CParamViewerConfig::ValueToPosition(bool clip, float value) const
{
    float position = FullRangePosition(value);
    if (positionCount != -1)
    {
        const int steps = GetPositionCount() - 1;
        // The snap comes before the zoom, so the steps divide the full range and not the window. A
        // single position has 0 steps, which SnapToSteps would divide by; the product is then 0
        // for each finite position.
        position = steps > 0 ? static_cast<float>(SnapToSteps(position, steps))
                             : static_cast<float>(Objects::NearestWhole(static_cast<double>(steps * position)));
    }
    position = position * zoom - shift;
    if (clip)
    {
        // The negated comparison also lets a NaN in, which then becomes 0 rather than 1.
        if (!(position < 1.0f))
            position = std::isnan(position) ? 0.0f : 1.0f;
        else if (!(position > 0.0f))
            position = 0.0f;
    }
    return position;
}

// Neither snapped nor clipped, so a value between two positions keeps its distance from them and
// one outside the window lies below 0 or above 1.
float CParamViewerConfig::ValueToExactPosition(float value) const
{
    return FullRangePosition(value) * zoom - shift;
}

float CParamViewerConfig::PositionToValue(float position) const
{
    return ToValue(position, true);
}

float CParamViewerConfig::ExactPositionToValue(float position) const
{
    return ToValue(position, false);
}

float CParamViewerConfig::ToValue(float position, bool snap) const
{
    // Undoes position * zoom - shift. At zoom 4 and shift 1.5, position 0.5 gives (0.5 + 1.5) / 4
    // = 0.5 of the full range.
    float normalized = (position + shift) * inverseZoom;
    const int count = GetPositionCount();
    if (snap && count > 1)
        normalized = static_cast<float>(SnapToSteps(normalized, count - 1));
    else if (count == 1)
        normalized = 0.0f;
    // The reversal comes before the forward curve because FullRangePosition applies it after the
    // inverse one. On a log scale from 20 to 20000, a curved value of one third gives 1000^(1/3) *
    // 20 = 200.
    const float curved = forward->Evaluate(reverse ? 1.0f - normalized : normalized);
    const float value = logScale ? std::pow(ratio, curved) * cachedMin : (cachedMax - cachedMin) * curved + cachedMin;

    // The kind is read now: the description may have changed it since the last notification.
    const IConstParamInfo& current = *info;
    // A stepped kind lands on a step as every reader takes it, the middle of a switch's range on;
    // a kind of its own is rounded alike.
    if (Objects::IsSteppedType(current.GetType()))
        return Objects::SteppedValue(current, value);
    if (current.GetType() == Objects::eParamTypeFloat)
        return value;
    return static_cast<float>(Objects::NearestWhole(value));
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
