#pragma once

// A recursive filter made of second-order sections followed by an optional first-order stage,
// with coefficients and state in double precision whatever the sample type T of its user.
//
// Sign convention: a section computes y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2, so a1 and a2 are
// the negated denominator coefficients of the usual form; the first-order stage computes
// y = b0 x + b1 x1 + a1 y1. Every stage output is flushed (FlushStageOutput) before it is stored
// and passed on.
//
// The sections are allocated once, at construction, for the largest order the user will ask
// for; a change of order changes only how many of them take part. Sections brought (back) into
// use start with zero state and the coefficients they had; sections leaving use keep their state.
// Nothing but construction, copying and assignment allocates, so every other operation may run
// on the audio thread. A cascade is not synchronised: one thread uses it at a time.

#include "Zelvo/Audio/DSP/Flush.h"

#include <cmath>

#include <memory>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TFiltersCascade
{
public:
    struct CSection
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        void ClearState() { x1 = x2 = y1 = y2 = 0.0; }
    };

    struct CFirstOrderStage
    {
        double b0 = 0.0, b1 = 0.0, a1 = 0.0;
        double x1 = 0.0, y1 = 0.0;

        void ClearState() { x1 = y1 = 0.0; }
    };

    // sectionCount sections, all in use; every coefficient and state 0.
    TFiltersCascade(bool oddStage, int sectionCount)
        : oddStageInUse(oddStage)
        , sections(new CSection[sectionCount > 0 ? sectionCount : 0])
        , sectionCapacity(sectionCount > 0 ? sectionCount : 0)
        , sectionsInUse(sectionCapacity)
    {
    }

    TFiltersCascade(const TFiltersCascade& other)
        : oddStageInUse(other.oddStageInUse)
        , sections(new CSection[other.sectionCapacity])
        , firstOrder(other.firstOrder)
        , sectionCapacity(other.sectionCapacity)
        , sectionsInUse(other.sectionsInUse)
    {
        for (int i = 0; i < sectionCapacity; ++i)
            sections[i] = other.sections[i];
    }

    TFiltersCascade& operator=(const TFiltersCascade& other)
    {
        if (this != &other)
        {
            if (sectionCapacity != other.sectionCapacity)
                sections.reset(new CSection[other.sectionCapacity]);
            for (int i = 0; i < other.sectionCapacity; ++i)
                sections[i] = other.sections[i];
            oddStageInUse = other.oddStageInUse;
            firstOrder = other.firstOrder;
            sectionCapacity = other.sectionCapacity;
            sectionsInUse = other.sectionsInUse;
        }
        return *this;
    }

    virtual ~TFiltersCascade() = default;

    // One sample through every stage in use; x itself when none is.
    double ProcessSample(double x)
    {
        for (int i = 0; i < sectionsInUse; ++i)
        {
            CSection& s = sections[i];
            const double y = FlushStageOutput(((((s.x2 * s.b2) + (s.x1 * s.b1)) + (s.y1 * s.a1)) + (s.y2 * s.a2)) + x * s.b0);
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            x = y;
        }
        if (oddStageInUse)
        {
            CFirstOrderStage& s = firstOrder;
            const double y = FlushStageOutput(((s.y1 * s.a1) + (s.x1 * s.b1)) + x * s.b0);
            s.x1 = x;
            s.y1 = y;
            x = y;
        }
        return x;
    }

    // Copies the coefficients of the sections in use in both cascades, and those of the
    // first-order stage when this cascade uses it; never states or counts.
    void CopyCoefficients(const TFiltersCascade& source)
    {
        const int count = sectionsInUse < source.sectionsInUse ? sectionsInUse : source.sectionsInUse;
        for (int i = 0; i < count; ++i)
        {
            CSection& target = sections[i];
            const CSection& from = source.sections[i];
            target.b0 = from.b0;
            target.b1 = from.b1;
            target.b2 = from.b2;
            target.a1 = from.a1;
            target.a2 = from.a2;
        }
        if (oddStageInUse)
        {
            firstOrder.b0 = source.firstOrder.b0;
            firstOrder.b1 = source.firstOrder.b1;
            firstOrder.a1 = source.firstOrder.a1;
        }
    }

    // A NaN or an infinity that reached a recursion stays in its feedback for ever: when a stage
    // in use holds a state that is not finite, every stage starts again from zero state. Returns
    // whether it did. Finite states are never touched.
    bool ResetIfNotFinite()
    {
        bool finite = !oddStageInUse || (std::isfinite(firstOrder.x1) && std::isfinite(firstOrder.y1));
        for (int i = 0; finite && i < sectionsInUse; ++i)
        {
            const CSection& s = sections[i];
            finite = std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.y1) && std::isfinite(s.y2);
        }
        if (finite)
            return false;
        ClearStates();
        return true;
    }

    // States of the stages in use below threshold in magnitude become +0. The stage outputs are
    // flushed only below 2^-1021, and a state just above that times a small coefficient (a
    // low-pass at a low frequency has feed-forward coefficients near 1e-8) is a subnormal
    // product: an owner whose signal decays to silence settles its states from time to time at a
    // threshold far above that range.
    void ClearTinyStates(double threshold)
    {
        for (int i = 0; i < sectionsInUse; ++i)
        {
            CSection& s = sections[i];
            for (double* state : {&s.x1, &s.x2, &s.y1, &s.y2})
                if (std::fabs(*state) < threshold)
                    *state = 0.0;
        }
        if (oddStageInUse)
            for (double* state : {&firstOrder.x1, &firstOrder.y1})
                if (std::fabs(*state) < threshold)
                    *state = 0.0;
    }

    // Whether every state of the stages in use is below threshold in magnitude (NaN is not).
    bool IsStateBelow(double threshold) const
    {
        const auto below = [threshold](double state) { return std::fabs(state) < threshold; };
        for (int i = 0; i < sectionsInUse; ++i)
        {
            const CSection& s = sections[i];
            if (!(below(s.x1) && below(s.x2) && below(s.y1) && below(s.y2)))
                return false;
        }
        return !oddStageInUse || (below(firstOrder.x1) && below(firstOrder.y1));
    }

    // Every state, in use or not, to 0.
    void ClearStates()
    {
        for (int i = 0; i < sectionCapacity; ++i)
            sections[i].ClearState();
        firstOrder.ClearState();
    }

    // The largest magnitude of the poles of the stages in use: the state of a cascade at rest
    // shrinks by about this factor per sample (0 without stages, 1 or more when it never decays).
    double GetSlowestPoleRadius() const
    {
        double slowest = oddStageInUse ? std::fabs(firstOrder.a1) : 0.0;
        for (int i = 0; i < sectionsInUse; ++i)
        {
            // The poles are the roots of z^2 - a1 z - a2.
            const CSection& s = sections[i];
            const double discriminant = s.a1 * s.a1 + 4.0 * s.a2;
            double radius;
            if (discriminant < 0.0)
                radius = std::sqrt(-s.a2);
            else
                radius = 0.5 * (std::fabs(s.a1) + std::sqrt(discriminant));
            if (!(radius <= slowest))
                slowest = radius;
        }
        return slowest;
    }

    bool HasOddStage() const { return oddStageInUse; }
    int GetSectionCount() const { return sectionsInUse; }
    int GetSectionCapacity() const { return sectionCapacity; }
    // No range check: index below GetSectionCapacity(). The writable forms are for owners that
    // run the stages themselves (TCascadePair) and must leave the states as ProcessSample would.
    const CSection& GetSection(int index) const { return sections[index]; }
    CSection& GetSection(int index) { return sections[index]; }
    const CFirstOrderStage& GetFirstOrderStage() const { return firstOrder; }
    CFirstOrderStage& GetFirstOrderStage() { return firstOrder; }

protected:
    // Takes min(sectionCount, capacity) sections into use; sections and a first-order stage that
    // come into use start from zero state.
    void UseStages(int sectionCount, bool oddStage)
    {
        int count = sectionCount < sectionCapacity ? sectionCount : sectionCapacity;
        if (count < 0)
            count = 0;
        for (int i = sectionsInUse; i < count; ++i)
            sections[i].ClearState();
        sectionsInUse = count;
        if (oddStage && !oddStageInUse)
            firstOrder.ClearState();
        oddStageInUse = oddStage;
    }

    CSection& Section(int index) { return sections[index]; }
    CFirstOrderStage& FirstOrderStage() { return firstOrder; }

private:
    bool oddStageInUse;
    std::unique_ptr<CSection[]> sections;
    CFirstOrderStage firstOrder;
    int sectionCapacity;
    int sectionsInUse;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
