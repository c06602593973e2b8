#pragma once

// How a parameter value and a widget's normalized position (0 to 1: a knob's angle, a slider's
// travel, a point of a curve view) map to each other. A viewer configuration is bound to one
// parameter description at a time and adds, on top of the description's range:
//   - a scale: linear, or logarithmic between minimum and maximum;
//   - a response curve (ParamValueCurve.h), or any pair of functions the caller keeps alive;
//   - reversal (position 0 shows the maximum);
//   - a number of positions (steps); -1 is continuous. Integers, booleans and triggers are
//     limited to their natural count (an integer 0 to 4 has 5 positions, a boolean 2);
//   - a zoom (at least 1) and an offset: with zoom z and offset o in [0, 1] the positions 0 to 1
//     show the window of the full range that starts at o (z - 1) / z and is 1 / z wide. With
//     zoom positions on, the steps cover the full range (zooming spreads them); with it off, the
//     full range gets (count - 1) z + 1 steps so that the visible window keeps count positions.
//
// The configuration follows changes of its description (re-limiting the count, refreshing the
// cached limits) and notifies configuration-changed after any change that moves positions.
// Reverse, zoom and offset notify their own event first, then configuration-changed. Events are
// notified synchronously; the object belongs to the GUI thread and takes no lock.
//
// Binding to a null description is not allowed.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Reverse.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

class IParamViewerConfig : public virtual IReverse
{
public:
    virtual const Objects::IConstParamInfo* GetParamInfo() const = 0;
    virtual void SetValueCurve(int curve) = 0;
    // The caller keeps both functions alive while they are set.
    virtual void SetValueCurveFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() const = 0;
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool IsZoomPositions() const = 0;
    virtual void SetPositionCount(int count) = 0;
    // The number of positions over the full range (see zoom positions); negative when continuous.
    virtual int GetPositionCount() const = 0;
    // The number of positions inside the visible window; -1 when continuous.
    virtual float GetVisiblePositionCount() const = 0;
    // Back to the description's natural count.
    virtual void ResetPositionCount() = 0;
    virtual float GetDefaultPosition(bool clip) const = 0;
    // The positions of the lower and the upper end of the range as shown (reversal included).
    virtual float GetMinPosition(bool clip) const = 0;
    virtual float GetMaxPosition(bool clip) const = 0;
    // With clip, the position is limited to [0, 1] (a NaN gives 0).
    virtual float ValueToPosition(bool clip, float value) const = 0;
    // The value snapped to the positions and, by the description's kind, to whole numbers
    // (integers) or to the range ends (booleans, triggers), as Objects/ParamSteps.h reads them.
    virtual float PositionToValue(float position) const = 0;
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() = 0;
    virtual Core::IEventProvider& GetParamInfoChangedEvent() = 0;
};

class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    // Continuous, linear, not reversed, zoom 1, offset 0, zoom positions on, then bound to info.
    explicit CParamViewerConfig(Objects::IConstParamInfo& info);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
    ~CParamViewerConfig() override;

    // Re-binds to another description, then notifies configuration-changed and
    // description-changed.
    void SetParamInfo(Objects::IConstParamInfo& info);

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChanged; }

    const Objects::IConstParamInfo* GetParamInfo() const override { return info; }
    void SetValueCurve(int curve) override;
    void SetValueCurveFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) override;
    void SetLogScale(bool logScale) override;
    void SetZoom(float zoom) override;
    float GetZoom() const override { return zoom; }
    void SetOffset(float offset) override;
    float GetOffset() const override { return offset; }
    void SetZoomPositions(bool zoomPositions) override;
    bool IsZoomPositions() const override { return zoomPositions; }
    void SetPositionCount(int count) override;
    int GetPositionCount() const override;
    float GetVisiblePositionCount() const override;
    void ResetPositionCount() override;
    float GetDefaultPosition(bool clip) const override;
    float GetMinPosition(bool clip) const override;
    float GetMaxPosition(bool clip) const override;
    float ValueToPosition(bool clip, float value) const override;
    float PositionToValue(float position) const override;
    // The same without the snapping to the positions: where a value between two positions lies
    // (not clipped), and the value of a position between two (still whole for integers, an end for
    // booleans and triggers).
    float ValueToExactPosition(float value) const;
    float ExactPositionToValue(float position) const;
    Core::IEventProvider& GetConfigChangedEvent() override { return configChanged; }
    Core::IEventProvider& GetZoomChangedEvent() override { return zoomChanged; }
    Core::IEventProvider& GetOffsetChangedEvent() override { return offsetChanged; }
    Core::IEventProvider& GetParamInfoChangedEvent() override { return paramInfoChanged; }

    // Stores a count limited by the description's kind (0 stored as 1, negatives as -1) and
    // notifies nothing; for callers that restore a count they changed themselves.
    virtual void ApplyPositionCount(int count);

protected:
    void NotifyConfigChanged() const { configChanged.Notify(); }

private:
    // Re-limits the count and refreshes the cached limits after any change of the description.
    void OnParamInfoChanged();
    int NaturalPositionCount() const;
    float NormalizedValue(float value) const;
    // The value's position over the full range, before the zoom and without snapping.
    float FullRangePosition(float value) const;
    float ToValue(float position, bool snap) const;

    int positionCount;
    bool reverse;
    bool logScale;
    Objects::IConstParamInfo* info;
    Core::CEventProvider reverseChanged;
    Core::CEventProvider zoomChanged;
    Core::CEventProvider offsetChanged;
    Core::CEventProvider configChanged;
    Core::CEventProvider paramInfoChanged;
    const Math::IFunction* forward;
    const Math::IFunction* inverse;
    float zoom;
    float offset;
    float cachedMin;
    float cachedMax;
    // 1 / (max - min), or 0 for an empty range.
    float inverseRange;
    // 1 / ln(max / min), or 0 when min is 0 or the ratio is 1.
    float inverseLogRatio;
    float ratio;
    // (zoom - 1) * offset
    float shift;
    float inverseZoom;
    Core::TCommand<CParamViewerConfig> infoListener;
    bool zoomPositions;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
