#pragma once

// A filter cascade that knows its Butterworth order and designs itself as a Butterworth low-pass
// of that order, or as the allpass with the same poles. An order O uses O / 2 sections and, for
// odd O, the first-order stage; section j is the pole pair at (j + 0.5) pi / O from the imaginary
// axis (quality factor 1 / (2 sin((j + 0.5) pi / O))), the first-order stage the bilinear
// low-pass with the real pole.
//
// Two low-passes in series and the allpass make a Linkwitz-Riley crossover of order 2 O:
// low = LP(LP(x)) and high = AP(x) - low, so that low + high = AP(x).
//
// Design and order changes allocate nothing and may run on the audio thread between samples.

#include "Zelvo/Audio/DSP/FiltersCascade.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TButterworthFilter : public TFiltersCascade<T>
{
public:
    // Room for the sections of this order, all in use. A negative order counts as 0.
    explicit TButterworthFilter(int order = 4)
        : TFiltersCascade<T>(ValidOrder(order) % 2 != 0, ValidOrder(order) / 2)
        , poleStep(PoleStep(ValidOrder(order)))
    {
    }

    // Uses min(order / 2, capacity) sections and the first-order stage for odd orders; stages
    // that come into use start from zero state. A negative order counts as 0.
    void SetOrder(int order)
    {
        order = ValidOrder(order);
        poleStep = PoleStep(order);
        this->UseStages(order / 2, order % 2 != 0);
    }

    // A low-pass at the normalized angular frequency w (radians per sample), unity gain at 0.
    void DesignLowPass(float w)
    {
        const double s = std::sin(static_cast<double>(w));
        const double c = std::cos(static_cast<double>(w));
        for (int j = 0; j < this->GetSectionCount(); ++j)
        {
            typename TFiltersCascade<T>::CSection& section = this->Section(j);
            const double alpha = std::sin((j + 0.5) * poleStep) * s;
            const double g = 1.0 / (1.0 + alpha);
            section.b1 = (1.0 - c) * g;
            section.b0 = 0.5 * section.b1;
            section.b2 = section.b0;
            section.a1 = 2.0 * c * g;
            section.a2 = (alpha - 1.0) * g;
        }
        if (this->HasOddStage())
        {
            typename TFiltersCascade<T>::CFirstOrderStage& stage = this->FirstOrderStage();
            const double t = 1.0 / (s + c + 1.0);
            stage.b0 = s * t;
            stage.b1 = stage.b0;
            stage.a1 = (1.0 + c - s) * t;
        }
    }

    // The allpass with the poles of lowPass, a low-pass of this order just designed: each
    // numerator is its denominator reversed, so the magnitude is 1 at every frequency.
    void DesignAllPass(const TButterworthFilter& lowPass)
    {
        const int count = this->GetSectionCount() < lowPass.GetSectionCount() ? this->GetSectionCount()
                                                                                : lowPass.GetSectionCount();
        for (int j = 0; j < count; ++j)
        {
            typename TFiltersCascade<T>::CSection& section = this->Section(j);
            const typename TFiltersCascade<T>::CSection& pole = lowPass.GetSection(j);
            section.b0 = -pole.a2;
            section.b1 = -pole.a1;
            // The reversed denominator's last coefficient is its leading 1 (g (1 + alpha) of the
            // design, exactly).
            section.b2 = 1.0;
            section.a1 = pole.a1;
            section.a2 = pole.a2;
        }
        if (lowPass.HasOddStage())
        {
            typename TFiltersCascade<T>::CFirstOrderStage& stage = this->FirstOrderStage();
            const double a1 = lowPass.GetFirstOrderStage().a1;
            stage.b0 = -a1;
            stage.b1 = 1.0;
            stage.a1 = a1;
        }
    }

private:
    static int ValidOrder(int order) { return order > 0 ? order : 0; }
    static double PoleStep(int order) { return order > 0 ? 3.14159265358979323846 / order : 0.0; }

    double poleStep;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
