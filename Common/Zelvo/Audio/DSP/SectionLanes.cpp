/*
 * Moves filter coefficients and states between separate cascades and a layout where four lanes
 * share a group of vectors. Configure must come first, since it sets the vector count by which
 * Section finds a stage and so decides where Load, Store and ClearLane read and write. Load then
 * fills a lane, the run code in the header advances its states, and Store hands those states back.
 * Lane and firstStage are used as indices unchecked, so callers must keep them within the
 * configured counts.
 */
#include "Zelvo/Audio/DSP/SectionLanes.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

// Negative sizes become 0. Lane counts round up to whole vectors: 6 lanes and 3 stages give 2 * 3
// = 6 groups, and rows of 2 + 1 vectors, 16 * 3 * 4 = 192 doubles.
CSectionLanes::CSectionLanes(int lanes, int stages)
    : laneCapacity(lanes > 0 ? lanes : 0), stageCapacity(stages > 0 ? stages : 0),
      sections(static_cast<std::size_t>(((laneCapacity + kWidth - 1) / kWidth) * stageCapacity)),
      values(static_cast<std::size_t>(kRows * ((laneCapacity + kWidth - 1) / kWidth + 1) * kWidth), 0.0)
{
}

bool CSectionLanes::Configure(int lanes, int stages)
{
    // A refused request returns before anything changes, so the earlier layout and its states stay
    // usable.
    if (lanes < 0 || lanes > laneCapacity || stages < 0 || stages > stageCapacity)
        return false;
    laneCount = lanes;
    vectorCount = (lanes + kWidth - 1) / kWidth;
    stageCount = stages;
    rowLength = vectorCount * kWidth;
    rowStride = rowLength + kWidth;
    // Lanes beyond the count pass zeros through identity sections; the others wait for Load.
    for (int j = 0; j < stageCount; ++j)
        for (int l = 0; l < rowLength; ++l)
        {
            CPacked& s = Section(j, l);
            const int i = l % kWidth;
            // With b0 at 0 as well, a lane not yet loaded puts out silence.
            s.b0[i] = l < laneCount ? 0.0 : 1.0;
            s.b1[i] = s.b2[i] = s.a1[i] = s.a2[i] = 0.0;
            s.x1[i] = s.x2[i] = s.y1[i] = s.y2[i] = 0.0;
        }
    std::fill(values.begin(), values.begin() + kRows * rowStride, 0.0);
    return true;
}

void CSectionLanes::Load(int lane, const CCascade& cascade, int firstStage)
{
    const int i = lane % kWidth;
    const int count = cascade.GetSectionCount();
    for (int j = 0; j < stageCount - firstStage; ++j)
    {
        CPacked& p = Section(firstStage + j, lane);
        if (j < count)
        {
            const CCascade::CSection& s = cascade.GetSection(j);
            p.b0[i] = s.b0;
            p.b1[i] = s.b1;
            p.b2[i] = s.b2;
            p.a1[i] = s.a1;
            p.a2[i] = s.a2;
            p.x1[i] = s.x1;
            p.x2[i] = s.x2;
            p.y1[i] = s.y1;
            p.y2[i] = s.y2;
        }
        else if (j == count && cascade.HasOddStage())
        {
            const CCascade::CFirstOrderStage& s = cascade.GetFirstOrderStage();
            p.b0[i] = s.b0;
            p.b1[i] = s.b1;
            p.a1[i] = s.a1;
            // Zero b2 and a2 keep the second-order history out of the sum, so a first-order stage
            // can share the vector arithmetic.
            p.b2[i] = p.a2[i] = 0.0;
            p.x1[i] = s.x1;
            p.y1[i] = s.y1;
            p.x2[i] = p.y2[i] = 0.0;
        }
        else
        {
            p.b0[i] = 1.0;
            p.b1[i] = p.b2[i] = p.a1[i] = p.a2[i] = 0.0;
            p.x1[i] = p.x2[i] = p.y1[i] = p.y2[i] = 0.0;
        }
    }
}

void CSectionLanes::Store(int lane, CCascade& cascade, int firstStage) const
{
    const int i = lane % kWidth;
    const int count = cascade.GetSectionCount();
    for (int j = 0; j < count && j < stageCount - firstStage; ++j)
    {
        const CPacked& p = Section(firstStage + j, lane);
        CCascade::CSection& s = cascade.GetSection(j);
        s.x1 = p.x1[i];
        s.x2 = p.x2[i];
        s.y1 = p.y1[i];
        s.y2 = p.y2[i];
    }
    // The first-order stage sits right after the sections, at index count, as Load placed it.
    // Coefficients are not copied back because a run changes only states.
    if (cascade.HasOddStage() && count < stageCount - firstStage)
    {
        const CPacked& p = Section(firstStage + count, lane);
        CCascade::CFirstOrderStage& s = cascade.GetFirstOrderStage();
        s.x1 = p.x1[i];
        s.y1 = p.y1[i];
    }
}

void CSectionLanes::ClearLane(int lane)
{
    // Coefficients stay, so the lane can go on filtering without another Load.
    const int i = lane % kWidth;
    for (int j = 0; j < stageCount; ++j)
    {
        CPacked& p = Section(j, lane);
        p.x1[i] = p.x2[i] = p.y1[i] = p.y2[i] = 0.0;
    }
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
