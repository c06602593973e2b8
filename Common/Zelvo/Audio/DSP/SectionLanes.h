#pragma once

// Many filter cascades, each with its own input, run side by side in the lanes of vector
// registers: lane l holds cascade l's sections, section j of every lane sits in one group of
// vectors. Each lane computes exactly what the cascade's own ProcessSample computes (the same
// products summed in the same order and flushed the same way), so the results are the same bit
// for bit. A cascade with fewer stages than the longest one passes its output through identity
// sections (b0 = 1, every other coefficient 0), and its first-order stage runs as a section with
// b2 = a2 = 0: with finite values both give exactly the cascade's own output (a signed zero they
// may differ in is flushed to +0 like every stage output).
//
// The lanes run a few samples at a time (a run of up to kRows samples): row t holds every lane's
// value at sample t, and Run takes all rows through every stage, in place. During a run a few
// vectors' states stay in registers while their stages go over the rows, so that the lanes cost
// arithmetic, not memory traffic; several stages go over the rows together when few vectors
// would leave the processor waiting on each recursion.
//
// Load takes a lane's cascade (coefficients and state), Store writes its states back; between
// runs a lane may be loaded, stored or cleared on its own. Four lanes make one vector: with AVX2
// or AVX-512 one register, otherwise two SSE2 registers, the same arithmetic either way. Room is allocated
// at construction; nothing else allocates.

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
    // The most samples of one run.
    static constexpr int kRows = 16;
    typedef TFiltersCascade<float> CCascade;

    // Room for laneCapacity lanes of up to stageCapacity stages (sections plus first-order stage).
    CSectionLanes(int laneCapacity, int stageCapacity);

    // Lanes 0 .. laneCount - 1 to be loaded, every lane as deep as the deepest cascade it will
    // take (stages: sections plus the first-order stage); every state and row value 0. Returns
    // false when there is no room.
    bool Configure(int laneCount, int stages);
    int GetLaneCount() const { return laneCount; }
    // The values of sample t of a run, one per lane, padded to whole vectors.
    double* GetRow(int t) { return &values[static_cast<std::size_t>(t * rowStride)]; }

    // The cascade takes the lane's stages from firstStage on (the stages after its own pass through
    // identity sections); the stages before stay as they are. Two cascades in a row can share a
    // lane in this way.
    void Load(int lane, const CCascade& cascade, int firstStage = 0);
    void Store(int lane, CCascade& cascade, int firstStage = 0) const;
    // The lane's states to 0: on zero inputs it then gives zeros (at the usual cost).
    void ClearLane(int lane);

    // Rows as a run reads and writes them: row t at data + t * stride.
    struct CRows
    {
        double* data;
        int stride;

        double* operator[](int t) const { return data + t * stride; }
    };
    CRows GetRows() { return CRows{values.data(), rowStride}; }

    // Rows 0 .. frames - 1 (at most kRows) through every lane's cascade, in place; with round,
    // the outputs written to the rows are rounded to single precision and flushed like a sample
    // between stages (FlushSubnormal), kept in double: what a cascade's caller makes of its
    // output (the states keep what the cascades computed). With roundAfter not negative, the
    // values leaving that stage are rounded in the same way before the next stage takes them, as
    // when a cascade's rounded output feeds the cascade loaded after it. Inlined, without vector
    // arguments or results, so that it takes the instruction set of its caller.
    //
    // Bit v of idle marks vector v (lanes 4 v .. 4 v + 3) as idle: every lane of it has zero state
    // and zero input in these rows, or passes its rows through unchanged. An idle vector's rows
    // then keep their values, which is what running it would give, without the cost.
    //
    // Registers is the number of vector registers of the caller's instruction set (16 with SSE2
    // and AVX2, 32 with AVX-512, which also gives 256-bit vectors 32 registers): with more, a pass
    // keeps more states in registers. The results do not depend on it.
    template <int Registers = 16>
    __attribute__((always_inline)) void Run(int frames, bool round, unsigned idle = 0, int roundAfter = -1)
    {
        RunOn<Registers>(GetRows(), frames, round, idle, roundAfter);
    }

    // The same on the rows of another set of lanes whose first lanes match these (lanes beyond
    // them in these vectors pass through identity sections: a rounded value is left as it is).
    template <int Registers = 16>
    __attribute__((always_inline)) void RunOn(CRows rows, int frames, bool round, unsigned idle = 0, int roundAfter = -1)
    {
        if (stageCount == 0 && round)
            RoundOn(rows, frames);
        int v = 0;
        while (v < vectorCount)
        {
            if ((idle >> v & 1u) != 0)
            {
                ++v;
                continue;
            }
            int end = v + 1;
            while (end < vectorCount && (idle >> end & 1u) == 0)
                ++end;
            for (; v < end; v += kGroup)
            {
                switch (end - v)
                {
                case 1: RunGroup<Registers, 1>(rows, v, frames, round, roundAfter); break;
                case 2: RunGroup<Registers, 2>(rows, v, frames, round, roundAfter); break;
                default: RunGroup<Registers, kGroup>(rows, v, frames, round, roundAfter); break;
                }
            }
            v = end;
        }
    }

    // Rows 0 .. kRows - 1 of lanes first .. first + count - 1 from single-precision samples:
    // lane first + i takes sources[i][0 .. kRows - 1], or zeros where sources[i] is null; so
    // does lane twin + i when twin is not negative (twin above first).
    __attribute__((always_inline)) void LoadLanes(int first, int count, const float* const* sources, int twin = -1)
    {
        // A group that runs past the last lane writes zeros there, or into the spare vector after
        // the row: the groups go from the last one down, so that the lanes after them, twins too,
        // are written after such zeros.
        for (int g = count > 0 ? (count - 1) / kWidth * kWidth : -1; g >= 0; g -= kWidth)
        {
            const float* from[kWidth];
            for (int i = 0; i < kWidth; ++i)
                from[i] = g + i < count && sources[g + i] != nullptr ? sources[g + i] : zeros;
            for (int t = 0; t < kRows; t += kWidth)
            {
                CVector lane[kWidth];
                for (int i = 0; i < kWidth; ++i)
                {
                    CFloats f;
                    std::memcpy(&f, from[i] + t, sizeof f);
                    Widen(f, lane[i]);
                }
                // Four samples of four lanes into four rows.
                const CVector u0 = __builtin_shufflevector(lane[0], lane[1], 0, 4, 2, 6);
                const CVector u1 = __builtin_shufflevector(lane[0], lane[1], 1, 5, 3, 7);
                const CVector u2 = __builtin_shufflevector(lane[2], lane[3], 0, 4, 2, 6);
                const CVector u3 = __builtin_shufflevector(lane[2], lane[3], 1, 5, 3, 7);
                const CVector rows[kWidth] = {__builtin_shufflevector(u0, u2, 0, 1, 4, 5),
                                              __builtin_shufflevector(u1, u3, 0, 1, 4, 5),
                                              __builtin_shufflevector(u0, u2, 2, 3, 6, 7),
                                              __builtin_shufflevector(u1, u3, 2, 3, 6, 7)};
                for (int i = 0; i < kWidth; ++i)
                    std::memcpy(GetRow(t + i) + first + g, &rows[i], sizeof rows[i]);
                if (twin >= 0)
                    for (int i = 0; i < kWidth; ++i)
                        std::memcpy(GetRow(t + i) + twin + g, &rows[i], sizeof rows[i]);
            }
        }
    }

    // The opposite of LoadLanes for values that a run rounded: targets[i][0 .. kRows - 1]
    // takes lane first + i, in single precision; a null target takes nothing.
    __attribute__((always_inline)) void ReadLanes(int first, int count, float* const* targets)
    {
        for (int g = 0; g < count; g += kWidth)
        {
            float* to[kWidth];
            for (int i = 0; i < kWidth; ++i)
                to[i] = g + i < count && targets[g + i] != nullptr ? targets[g + i] : sink;
            for (int t = 0; t < kRows; t += kWidth)
            {
                CFloats row[kWidth];
                for (int i = 0; i < kWidth; ++i)
                {
                    CVector x;
                    std::memcpy(&x, GetRow(t + i) + first + g, sizeof x);
                    row[i] = __builtin_convertvector(x, CFloats);
                }
                const CFloats u0 = __builtin_shufflevector(row[0], row[1], 0, 4, 1, 5);
                const CFloats u1 = __builtin_shufflevector(row[0], row[1], 2, 6, 3, 7);
                const CFloats u2 = __builtin_shufflevector(row[2], row[3], 0, 4, 1, 5);
                const CFloats u3 = __builtin_shufflevector(row[2], row[3], 2, 6, 3, 7);
                const CFloats lane[kWidth] = {__builtin_shufflevector(u0, u2, 0, 1, 4, 5),
                                              __builtin_shufflevector(u0, u2, 2, 3, 6, 7),
                                              __builtin_shufflevector(u1, u3, 0, 1, 4, 5),
                                              __builtin_shufflevector(u1, u3, 2, 3, 6, 7)};
                for (int i = 0; i < kWidth; ++i)
                    std::memcpy(to[i] + t, &lane[i], sizeof lane[i]);
            }
        }
    }

private:
    typedef double CVector __attribute__((vector_size(32)));
    typedef long long CVectorBits __attribute__((vector_size(32)));
    typedef float CFloats __attribute__((vector_size(16)));
    typedef int CFloatBits __attribute__((vector_size(16)));

    // To single precision, flushed (exponent bits all zero give +0), and back to double.
    __attribute__((always_inline)) static void Round(CVector& x)
    {
        const CFloatBits bits = (CFloatBits)__builtin_convertvector(x, CFloats);
        const CFloatBits keep = (bits & 0x7F800000) != 0;
        Widen((CFloats)(bits & keep), x);
    }

    // Element by element rather than __builtin_convertvector, which GCC lowers to two half-width
    // conversions and a shuffle even where one AVX conversion does it.
    __attribute__((always_inline)) static void Widen(CFloats f, CVector& x)
    {
        x = CVector{f[0], f[1], f[2], f[3]};
    }

    // The values of these lanes' vectors in the rows, rounded (Round).
    __attribute__((always_inline)) void RoundOn(CRows rows, int frames)
    {
        for (int t = 0; t < frames; ++t)
        {
            double* const row = rows[t];
            for (int v = 0; v < vectorCount; ++v)
            {
                CVector x;
                std::memcpy(&x, row + v * kWidth, sizeof x);
                Round(x);
                std::memcpy(row + v * kWidth, &x, sizeof x);
            }
        }
    }

    // Aligned for AVX2 loads also where the default target aligns such vectors to 16 bytes only.
    struct alignas(32) CPacked
    {
        CVector b0, b1, b2, a1, a2;
        CVector x1, x2, y1, y2;
    };

    // The most vectors whose states one pass keeps in registers, and the most vector stages
    // (vectors times stages) it runs together with so many registers: a vector stage keeps four
    // states in registers (its coefficients come from memory), so 32 registers take twice as many
    // as 16.
    static constexpr int kGroup = 2;
    template <int Registers>
    static constexpr int FusedStages()
    {
        return Registers >= 32 ? 4 : 2;
    }

    // Vectors first .. first + V - 1 through every stage, F stages at a time.
    template <int Registers, int V>
    __attribute__((always_inline)) void RunGroup(CRows rows, int first, int frames, bool round, int roundAfter)
    {
        constexpr int most = FusedStages<Registers>() / V > 0 ? FusedStages<Registers>() / V : 1;
        int j = 0;
        while (j < stageCount)
        {
            const int fused = stageCount - j < most ? stageCount - j : most;
            // Bit f: round after stage j + f.
            unsigned rounding = round && j + fused == stageCount ? 1u << (fused - 1) : 0u;
            if (roundAfter >= j && roundAfter < j + fused)
                rounding |= 1u << (roundAfter - j);
            switch (fused)
            {
            case 1: RunStages<V, 1>(rows, first, j, frames, rounding); break;
            case 2: RunStages<V, (most >= 2 ? 2 : 1)>(rows, first, j, frames, rounding); break;
            case 3: RunStages<V, (most >= 3 ? 3 : 1)>(rows, first, j, frames, rounding); break;
            default: RunStages<V, (most >= 4 ? 4 : 1)>(rows, first, j, frames, rounding); break;
            }
            j += fused;
        }
    }

    // Stages stage .. stage + F - 1 of vectors first .. first + V - 1 over the rows, each sample
    // through the F stages in turn, with the states in local variables; after stage stage + f,
    // when bit f of rounding is set, the values are rounded (Round).
    template <int V, int F>
    __attribute__((always_inline)) void RunStages(CRows rows, int first, int stage, int frames, unsigned rounding)
    {
        const CPacked* section[F][V];
        CVector x1[F][V], x2[F][V], y1[F][V], y2[F][V];
#pragma GCC unroll 4
        for (int f = 0; f < F; ++f)
#pragma GCC unroll 4
            for (int v = 0; v < V; ++v)
            {
                const CPacked& s = sections[static_cast<std::size_t>((stage + f) * vectorCount + first + v)];
                section[f][v] = &s;
                x1[f][v] = s.x1;
                x2[f][v] = s.x2;
                y1[f][v] = s.y1;
                y2[f][v] = s.y2;
            }
        double* row = rows.data + first * kWidth;
        for (int t = 0; t < frames; ++t, row += rows.stride)
        {
#pragma GCC unroll 4
            for (int v = 0; v < V; ++v)
            {
                CVector x;
                std::memcpy(&x, row + v * kWidth, sizeof x);
#pragma GCC unroll 4
                for (int f = 0; f < F; ++f)
                {
                    const CPacked& s = *section[f][v];
                    const CVector sum =
                        ((((x2[f][v] * s.b2) + (x1[f][v] * s.b1)) + (y1[f][v] * s.a1)) + (y2[f][v] * s.a2)) + x * s.b0;
                    // FlushStageOutput in each lane: below 2^-1021 in magnitude (signed zeros too) gives +0.
                    // Those are the values whose exponent field is 0 or 1: a test on the bits spares
                    // the recursion a floating-point comparison.
                    const CVectorBits bits = (CVectorBits)sum;
                    const CVectorBits tiny = (bits & 0x7FE0000000000000LL) == 0;
                    const CVector y = (CVector)(bits & ~tiny);
                    x2[f][v] = x1[f][v];
                    x1[f][v] = x;
                    y2[f][v] = y1[f][v];
                    y1[f][v] = y;
                    x = y;
                    if ((rounding >> f & 1u) != 0)
                        Round(x);
                }
                std::memcpy(row + v * kWidth, &x, sizeof x);
            }
        }
#pragma GCC unroll 4
        for (int f = 0; f < F; ++f)
#pragma GCC unroll 4
            for (int v = 0; v < V; ++v)
            {
                CPacked& s = sections[static_cast<std::size_t>((stage + f) * vectorCount + first + v)];
                s.x1 = x1[f][v];
                s.x2 = x2[f][v];
                s.y1 = y1[f][v];
                s.y2 = y2[f][v];
            }
    }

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
    // The doubles of one row: vectorCount vectors.
    int rowLength = 0;
    // From one row to the next: the row and a spare vector.
    int rowStride = 0;
    // Stage j of vector v at j * vectorCount + v.
    std::vector<CPacked> sections;
    // kRows rows.
    std::vector<double> values;
    // What LoadLanes reads for a lane without samples, and where ReadLanes puts a lane nobody takes.
    float zeros[kRows] = {};
    float sink[kRows] = {};
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
