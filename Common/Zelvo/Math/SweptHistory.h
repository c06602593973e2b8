#pragma once

#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Serialization/DataStreams.h"

// The time side of a swept history (CSweptValues, CSweptCurvesFunction): a
// circular buffer of strictly increasing times whose capacity is a power of
// two, so that every index is brought into range with a mask, and the search
// that finds the two points bracketing a time offset from the newest point.
// The owner keeps one value slot per time slot, indexed the same way.
//
// Index arithmetic is done on plain integers and masked at each access.
// Counts and indices read from a stream are brought within the buffer, so a
// stored history can never make a read leave the buffer or search for long.

namespace Zelvo {
namespace Math {

class CSweptHistory
{
public:
    typedef Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CFloatVector;

    // The largest capacity: one more doubling would not fit an int.
    static const int MaxCapacity = 1 << 30;

    // Where a read at a time offset lands.
    struct SLocation
    {
        enum EKind { Default, Newest, Between } kind;
        int newest; // slot of the newest point, for Newest
        int older;  // for Between: the value is (value[newer] - value[older]) * weight + value[older]
        int newer;
        float weight;
    };

    CSweptHistory();

    // n itself when it is a power of two of at least 2, else the power of two
    // above n's highest bit (0 gives 1, 1 gives 2, a negative n 1); -1 for a
    // capacity above MaxCapacity.
    static int RoundCapacity(int n);

    // Empties the history and sizes the times to capacity slots (set to 0).
    void Reset(int capacity);

    // Sizes an owner's slots to capacity, each holding empty. The old slots
    // are freed first so that growing copies none of them.
    template <class V, class T>
    static void ResetSlots(V& slots, int capacity, const T& empty)
    {
        slots.SetSize(0, true);
        slots.SetSize(capacity, true);
        for (int i = 0; i < capacity; ++i)
            slots[i] = empty;
    }
    // The state of a history that must get a capacity before points are added.
    void Clear();

    int GetCapacity() const { return times.GetCount(); }

    // The slot the new point goes to, or -1 when time does not follow the
    // newest time (NaN included) and nothing changes.
    int Append(float time);

    SLocation Locate(float t) const;

    float GetDuration() const { return duration; }
    void SetDuration(float value) { duration = value; }

    // "times", "currentIndex", "mask", "pointsCount", "duration" and
    // "pointsPerSecond", in this order; all are attempted.
    bool SerializeTimes(Serialization::IWriteDataStream& stream) const;
    // Reads what SerializeTimes writes; a missing entry keeps its value.
    bool DeSerializeTimes(const Serialization::IReadDataStream& stream);
    // After a read: true when slotCount value slots, the times read and the
    // mask agree on a capacity of at least 2 that is a power of two; then the
    // newest index and the point count are brought within the buffer.
    bool Validate(int slotCount);

private:
    CFloatVector times;
    int currentIndex;
    int mask;
    int pointsCount;
    float duration;
    float pointsPerSecond;
};

} // namespace Math
} // namespace Zelvo
