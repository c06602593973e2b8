#pragma once

// Many filter cascades, each with its own input, run one sample at a time side by side in the
// lanes of vector registers: lane l holds cascade l's sections, section j of every lane sits in
// one group of vectors. Each lane computes exactly what the cascade's own ProcessSample computes
// (the same products summed in the same order and flushed the same way), so the results are the
// same bit for bit. A cascade with fewer stages than the longest one passes its output through
// identity sections (b0 = 1, every other coefficient 0), and its first-order stage runs as a
// section with b2 = a2 = 0: with finite values both give exactly the cascade's own output (a
// signed zero they may differ in is flushed to +0 like every stage output).
//
// A run over a block: Load takes each lane's cascade (coefficients and state), Step runs one
// sample through every lane, Store writes the states back; the cascades are not used in between.
// Four lanes make one vector: with AVX2 one register, otherwise two SSE2 registers, the same
// arithmetic either way. Room is allocated at construction; nothing else allocates.

#include "Zelvo/Audio/DSP/FiltersCascade.h"

#include <cstring>
#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

class CSectionLanes
{
public:
    static constexpr int kWidth = 4;
    typedef TFiltersCascade<float> CCascade;

    // Room for laneCapacity lanes of up to stageCapacity stages (sections plus first-order stage).
    CSectionLanes(int laneCapacity, int stageCapacity);

    // Lanes 0 .. laneCount - 1 to be loaded, every lane as deep as the deepest cascade it will
    // take (stages: sections plus the first-order stage). Returns false when there is no room.
    bool Configure(int laneCount, int stages);
    int GetLaneCount() const { return laneCount; }
    // The values Step reads and writes, one per lane, padded to whole vectors.
    double* GetValues() { return values.data(); }

    void Load(int lane, const CCascade& cascade);
    void Store(int lane, CCascade& cascade) const;

    // Every lane's value through its cascade, in place. Written as one function, without vector
    // arguments or results, so that it takes the instruction set of the function it is inlined in.
    __attribute__((always_inline)) void Step()
    {
        for (int v = 0; v < vectorCount; ++v)
        {
            double* const lane = &values[static_cast<std::size_t>(v * kWidth)];
            CVector x;
            std::memcpy(&x, lane, sizeof x);
            CPacked* section = &sections[static_cast<std::size_t>(v)];
            for (int j = 0; j < stageCount; ++j, section += vectorCount)
            {
                CPacked& s = *section;
                const CVector sum = ((((s.x2 * s.b2) + (s.x1 * s.b1)) + (s.y1 * s.a1)) + (s.y2 * s.a2)) + x * s.b0;
                // FlushStageOutput in each lane: below 2^-1021 in magnitude (signed zeros too) gives +0.
                const CVectorBits bits = (CVectorBits)sum;
                const CVectorBits tiny = (CVector)(bits & 0x7FFFFFFFFFFFFFFFLL) < 0x1p-1021;
                const CVector y = (CVector)(bits & ~tiny);
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                x = y;
            }
            std::memcpy(lane, &x, sizeof x);
        }
    }

private:
    typedef double CVector __attribute__((vector_size(32)));
    typedef long long CVectorBits __attribute__((vector_size(32)));

    // Aligned for AVX2 loads also where the default target aligns such vectors to 16 bytes only.
    struct alignas(32) CPacked
    {
        CVector b0, b1, b2, a1, a2;
        CVector x1, x2, y1, y2;
    };

    CPacked& Section(int stage, int lane)
    {
        return sections[static_cast<std::size_t>(stage * vectorCount + lane / kWidth)];
    }
    const CPacked& Section(int stage, int lane) const
    {
        return sections[static_cast<std::size_t>(stage * vectorCount + lane / kWidth)];
    }

    int laneCapacity;
    int stageCapacity;
    int laneCount = 0;
    int vectorCount = 0;
    int stageCount = 0;
    // Stage j of vector v at j * vectorCount + v.
    std::vector<CPacked> sections;
    std::vector<double> values;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
