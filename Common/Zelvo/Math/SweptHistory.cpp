/*
 * Finds, for a time relative to the newest, the two stored points on either side of it. Times sit
 * in a ring whose size is a power of two, so that & mask turns a running index, even a negative
 * one, into a slot. Reset must give the ring its size before Append accepts a time; Append updates
 * the average rate from which Locate starts its search. After DeSerializeTimes, Validate has to
 * run before the ring is used.
 */
#include "Zelvo/Math/SweptHistory.h"

#include "Zelvo/Serialization/Serializers.h"

#include <cstdint>

namespace Zelvo {
namespace Math {

namespace {
bool IsPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4.
    return n > 0 && (n & (n - 1)) == 0;
}

int SignificantBits(std::uint32_t n)
{
    int bits = 0;
    for (; n != 0; n >>= 1)
        ++bits;
    return bits;
}
} // namespace

CSweptHistory::CSweptHistory()
    : currentIndex(-1), mask(0), pointsCount(0), duration(0.0f), pointsPerSecond(0.0f)
{
}

int CSweptHistory::RoundCapacity(int n)
{
    if (n > MaxCapacity)
        return -1;
    if (n >= 2 && IsPowerOfTwo(n))
        return n;
    // Shifting by the bit count gives the next power of two: 5 has 3 bits and becomes 8, 1 becomes
    // 2, 0 becomes 1. A negative n has 32 bits, which the remainder turns into a shift of 0, so it
    // also gives 1.
    return 1 << (SignificantBits(static_cast<std::uint32_t>(n)) % 32);
}

void CSweptHistory::Reset(int capacity)
{
    ResetSlots(times, capacity, 0.0f);
    mask = capacity - 1;
    // The rate needs no reset: Locate reads it only from two points on, and Append has recomputed
    // it by then.
    currentIndex = -1;
    pointsCount = 0;
}

void CSweptHistory::Clear()
{
    times.SetSize(0, true);
    mask = 0;
    currentIndex = 0;
    pointsCount = 0;
}

int CSweptHistory::Append(float time)
{
    if (times.GetCount() == 0)
        return -1;
    // Negated so that a NaN is refused too; the test below catches one given as the first time.
    if (currentIndex != -1 && !(time > times[currentIndex & mask]))
        return -1;
    if (time != time)
        return -1;
    currentIndex = (currentIndex + 1) & mask;
    const int capacity = mask + 1;
    pointsCount = pointsCount + 1 < capacity ? pointsCount + 1 : capacity;
    times[currentIndex] = time;
    if (pointsCount > 1)
    {
        // With 4 slots full and currentIndex 0, the index is 0 - 4 + 1 = -3, and -3 & 3 is slot 1,
        // the next one to be overwritten.
        const float oldest = times[(currentIndex - pointsCount + 1) & mask];
        pointsPerSecond = static_cast<float>(pointsCount - 1) / (times[currentIndex] - oldest);
    }
    return currentIndex;
}

CSweptHistory::SLocation CSweptHistory::Locate(float t) const
{
    SLocation location = {SLocation::Default, 0, 0, 0, 0.0f};
    if (pointsCount == 0 || times.GetCount() == 0)
        return location;
    if (t >= 0.0f)
    {
        location.kind = SLocation::Newest;
        location.newest = currentIndex & mask;
        return location;
    }
    if (pointsCount == 1 || t != t)
        return location;

    const float target = t + times[currentIndex & mask];
    const int oldest = currentIndex - pointsCount + 1;

    // Start from the position the average rate predicts. The estimate is kept
    // between the oldest and the newest point before it becomes an index, so
    // a stored rate that is infinite, NaN or negative cannot overflow it.
    const double estimate = static_cast<double>(t * pointsPerSecond) + 0.5;
    // With times 10, 10.5, 11, 11.5 in slots 0 to 3 and t = -1.2, the rate is 2 and the estimate
    // -1.9, truncated to -1. So j starts at slot 2, and the target 10.3 moves it down to slot 0,
    // with weight 0.3 / 0.5 = 0.6.
    int j;
    if (!(estimate > static_cast<double>(oldest - currentIndex)))
        j = oldest;
    else if (estimate < 0.0)
        j = currentIndex + static_cast<int>(estimate);
    else
        j = currentIndex;

    while (j < currentIndex - 1 && target > times[j & mask])
        ++j;
    // A target equal to a stored time also steps down, so that point becomes the newer end with
    // weight 1. At or before the oldest time the default is answered.
    while (!(target > times[j & mask]))
    {
        --j;
        if (j < oldest)
            return location;
    }

    location.kind = SLocation::Between;
    location.older = j & mask;
    location.newer = (j + 1) & mask;
    location.weight = (target - times[location.older]) / (times[location.newer] - times[location.older]);
    return location;
}

bool CSweptHistory::SerializeTimes(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteObject("times", Serialization::TVectorSerializer<CFloatVector>(times, "time"));
    result = stream.WriteInt("currentIndex", currentIndex) && result;
    result = stream.WriteInt("mask", mask) && result;
    result = stream.WriteInt("pointsCount", pointsCount) && result;
    result = stream.WriteFloat("duration", duration) && result;
    result = stream.WriteFloat("pointsPerSecond", pointsPerSecond) && result;
    return result;
}

bool CSweptHistory::DeSerializeTimes(const Serialization::IReadDataStream& stream)
{
    times.SetSize(0, true);
    Serialization::TDynamicVectorDeSerializer<CFloatVector> timesReader(times, "time");
    bool result = stream.ReadObject("times", timesReader);
    result = stream.ReadInt("currentIndex", currentIndex) && result;
    result = stream.ReadInt("mask", mask) && result;
    result = stream.ReadInt("pointsCount", pointsCount) && result;
    result = stream.ReadFloat("duration", duration) && result;
    result = stream.ReadFloat("pointsPerSecond", pointsPerSecond) && result;
    return result;
}

bool CSweptHistory::Validate(int slotCount)
{
    const int capacity = times.GetCount();
    // Masking works only when these sizes agree, so a mismatch is refused, while a stray index or
    // count is clamped: with 8 slots, index 9 becomes 7.
    if (slotCount != capacity || capacity < 2 || capacity > MaxCapacity || !IsPowerOfTwo(capacity) || mask != capacity - 1)
        return false;
    if (currentIndex < -1 || currentIndex > mask)
        currentIndex = currentIndex < -1 ? -1 : mask;
    if (pointsCount < 0 || currentIndex == -1)
        pointsCount = 0;
    else if (pointsCount > capacity)
        pointsCount = capacity;
    return true;
}

} // namespace Math
} // namespace Zelvo
