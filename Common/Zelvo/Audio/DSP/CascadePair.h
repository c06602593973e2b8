#pragma once

// Two filter cascades of the same structure (as many sections, both with or both without the
// first-order stage) that take the same input, such as the low-pass and the allpass of a
// crossover, run side by side in the two lanes of one vector register: the pair costs little
// more than one cascade. Each lane computes exactly what the cascade's own ProcessSample
// computes, the same products summed in the same order and flushed the same way, so the results
// are the same bit for bit.
//
// A run over a block: Load takes the cascades' coefficients and states, ProcessSample runs the
// samples, Store writes the states back into the cascades, which are not to be used in between.
// The room for sections is allocated at construction; nothing else allocates.

#include "Zelvo/Audio/DSP/FiltersCascade.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TCascadePair
{
public:
    // Room for cascades of up to sectionCapacity sections.
    explicit TCascadePair(int sectionCapacity)
        : sections(static_cast<std::size_t>(sectionCapacity > 0 ? sectionCapacity : 0))
    {
    }

    // Returns false, and takes nothing, when the cascades differ in structure or have more
    // sections than there is room for.
    bool Load(const TFiltersCascade<T>& first, const TFiltersCascade<T>& second)
    {
        sectionCount = first.GetSectionCount();
        oddStage = first.HasOddStage();
        if (second.GetSectionCount() != sectionCount || second.HasOddStage() != oddStage ||
            static_cast<std::size_t>(sectionCount) > sections.size())
            return false;
        for (int j = 0; j < sectionCount; ++j)
        {
            const typename TFiltersCascade<T>::CSection& a = first.GetSection(j);
            const typename TFiltersCascade<T>::CSection& b = second.GetSection(j);
            CPackedSection& p = sections[static_cast<std::size_t>(j)];
            p.b0 = CLanes{a.b0, b.b0};
            p.b1 = CLanes{a.b1, b.b1};
            p.b2 = CLanes{a.b2, b.b2};
            p.a1 = CLanes{a.a1, b.a1};
            p.a2 = CLanes{a.a2, b.a2};
            p.x1 = CLanes{a.x1, b.x1};
            p.x2 = CLanes{a.x2, b.x2};
            p.y1 = CLanes{a.y1, b.y1};
            p.y2 = CLanes{a.y2, b.y2};
        }
        const typename TFiltersCascade<T>::CFirstOrderStage& a = first.GetFirstOrderStage();
        const typename TFiltersCascade<T>::CFirstOrderStage& b = second.GetFirstOrderStage();
        stage.b0 = CLanes{a.b0, b.b0};
        stage.b1 = CLanes{a.b1, b.b1};
        stage.a1 = CLanes{a.a1, b.a1};
        stage.x1 = CLanes{a.x1, b.x1};
        stage.y1 = CLanes{a.y1, b.y1};
        return true;
    }

    void Store(TFiltersCascade<T>& first, TFiltersCascade<T>& second) const
    {
        for (int j = 0; j < sectionCount; ++j)
        {
            const CPackedSection& p = sections[static_cast<std::size_t>(j)];
            StoreState(first.GetSection(j), second.GetSection(j), p);
        }
        if (oddStage)
        {
            typename TFiltersCascade<T>::CFirstOrderStage& a = first.GetFirstOrderStage();
            typename TFiltersCascade<T>::CFirstOrderStage& b = second.GetFirstOrderStage();
            a.x1 = stage.x1[0];
            b.x1 = stage.x1[1];
            a.y1 = stage.y1[0];
            b.y1 = stage.y1[1];
        }
    }

    // x through both cascades.
    void ProcessSample(double x, double& first, double& second)
    {
        CLanes in = CLanes{x, x};
        for (int j = 0; j < sectionCount; ++j)
        {
            CPackedSection& s = sections[static_cast<std::size_t>(j)];
            const CLanes y = Flush(((((s.x2 * s.b2) + (s.x1 * s.b1)) + (s.y1 * s.a1)) + (s.y2 * s.a2)) + in * s.b0);
            s.x2 = s.x1;
            s.x1 = in;
            s.y2 = s.y1;
            s.y1 = y;
            in = y;
        }
        if (oddStage)
        {
            const CLanes y = Flush(((stage.y1 * stage.a1) + (stage.x1 * stage.b1)) + in * stage.b0);
            stage.x1 = in;
            stage.y1 = y;
            in = y;
        }
        first = in[0];
        second = in[1];
    }

private:
    typedef double CLanes __attribute__((vector_size(16)));
    typedef long long CLaneBits __attribute__((vector_size(16)));

    struct CPackedSection
    {
        CLanes b0, b1, b2, a1, a2;
        CLanes x1, x2, y1, y2;
    };

    struct CPackedFirstOrder
    {
        CLanes b0, b1, a1;
        CLanes x1, y1;
    };

    // FlushStageOutput in each lane: below 2^-1021 in magnitude (signed zeros too) gives +0.
    static CLanes Flush(CLanes y)
    {
        const CLaneBits bits = (CLaneBits)y;
        const CLanes magnitude = (CLanes)(bits & CLaneBits{0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL});
        const CLaneBits tiny = magnitude < CLanes{0x1p-1021, 0x1p-1021};
        return (CLanes)(bits & ~tiny);
    }

    static void StoreState(typename TFiltersCascade<T>::CSection& a, typename TFiltersCascade<T>::CSection& b,
                           const CPackedSection& p)
    {
        a.x1 = p.x1[0];
        b.x1 = p.x1[1];
        a.x2 = p.x2[0];
        b.x2 = p.x2[1];
        a.y1 = p.y1[0];
        b.y1 = p.y1[1];
        a.y2 = p.y2[0];
        b.y2 = p.y2[1];
    }

    std::vector<CPackedSection> sections;
    CPackedFirstOrder stage;
    int sectionCount = 0;
    bool oddStage = false;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
