#include "Zelvo/Audio/DSP/FilterResponseFunctions.h"

#include "Zelvo/Runtime/ObjectFactory.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

const double kTwoPi = 6.28318530717958647692;

// The angular frequency of x Hz in radians per sample; false above half the sample rate, where
// every response is 0.
bool AngularFrequency(float x, double invSampleRate, double& omega)
{
    const double t = static_cast<double>(x) * invSampleRate;
    if (t > 0.5)
        return false;
    omega = kTwoPi * t;
    return true;
}

double SinglePrecision(double value)
{
    return static_cast<float>(value);
}

// The angle of re + j im in turns within [0, 1); 0 for 0.
double AngleInTurns(double re, double im)
{
    const double magnitude = std::sqrt(re * re + im * im);
    if (magnitude == 0.0)
        return 0.0;
    // Rounding can push the ratio a hair beyond 1, where acos has no value.
    const double ratio = std::fmax(-1.0, std::fmin(1.0, re / magnitude));
    const double turns = std::acos(ratio) / kTwoPi;
    return im >= 0.0 ? turns : 1.0 - turns;
}

// The numerator P and the denominator Q of a section at w, both conjugated:
//     P = (b0 + b1 cos w + b2 cos 2w) + j (b1 sin w + b2 sin 2w)
//     Q = (1 - a1 cos w - a2 cos 2w) - j (a1 sin w + a2 sin 2w)
// so that angle(P) - angle(Q) is the section's phase lag. A first-order section has no b2 and a2
// terms (and needs no trigonometry of 2w).
struct CSectionTerms
{
    static CSectionTerms SecondOrder(double b0, double b1, double b2, double a1, double a2, double omega)
    {
        const double c1 = std::cos(omega);
        const double s1 = std::sin(omega);
        const double c2 = std::cos(2.0 * omega);
        const double s2 = std::sin(2.0 * omega);
        return {b0 + b1 * c1 + b2 * c2, b1 * s1 + b2 * s2, 1.0 - a1 * c1 - a2 * c2, -(a1 * s1 + a2 * s2)};
    }

    static CSectionTerms FirstOrder(double b0, double b1, double a1, double omega)
    {
        const double c1 = std::cos(omega);
        const double s1 = std::sin(omega);
        return {b0 + b1 * c1, b1 * s1, 1.0 - a1 * c1, -(a1 * s1)};
    }

    double Magnitude() const
    {
        return std::sqrt(numeratorRe * numeratorRe + numeratorIm * numeratorIm)
               / std::sqrt(denominatorRe * denominatorRe + denominatorIm * denominatorIm);
    }

    double PhaseShift() const { return AngleInTurns(numeratorRe, numeratorIm) - AngleInTurns(denominatorRe, denominatorIm); }

    double numeratorRe, numeratorIm, denominatorRe, denominatorIm;
};

} // namespace

void CBiquadFrequencyResponse::SetCoefficients(double b0, double b1, double b2, double a1, double a2)
{
    m_b0 = b0;
    m_b1 = b1;
    m_b2 = b2;
    m_a1 = a1;
    m_a2 = a2;
}

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteDouble("inputCoeff0", m_b0);
    written = stream.WriteDouble("inputCoeff1", m_b1) && written;
    written = stream.WriteDouble("inputCoeff2", m_b2) && written;
    written = stream.WriteDouble("outputCoeff1", m_a1) && written;
    written = stream.WriteDouble("outputCoeff2", m_a2) && written;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && written;
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool read = stream.ReadDouble("inputCoeff0", m_b0);
    read = stream.ReadDouble("inputCoeff1", m_b1) && read;
    read = stream.ReadDouble("inputCoeff2", m_b2) && read;
    read = stream.ReadDouble("outputCoeff1", m_a1) && read;
    read = stream.ReadDouble("outputCoeff2", m_a2) && read;
    return stream.ReadDouble("invSampleRate", m_invSampleRate) && read;
}

void CMonoQuadFrequencyResponse::SetCoefficients(double b0, double b1, double a1)
{
    m_b0 = b0;
    m_b1 = b1;
    m_a1 = a1;
}

bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteDouble("inputCoeff0", m_b0);
    written = stream.WriteDouble("inputCoeff1", m_b1) && written;
    written = stream.WriteDouble("outputCoeff1", m_a1) && written;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && written;
}

bool CMonoQuadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool read = stream.ReadDouble("inputCoeff0", m_b0);
    read = stream.ReadDouble("inputCoeff1", m_b1) && read;
    read = stream.ReadDouble("outputCoeff1", m_a1) && read;
    return stream.ReadDouble("invSampleRate", m_invSampleRate) && read;
}

float CBiquadGain::Evaluate(float frequency) const
{
    double omega = 0.0;
    if (!AngularFrequency(frequency, m_invSampleRate, omega))
        return 0.0f;
    return static_cast<float>(CSectionTerms::SecondOrder(m_b0, m_b1, m_b2, m_a1, m_a2, omega).Magnitude());
}

float CBiquadPhaseShift::Evaluate(float frequency) const
{
    double omega = 0.0;
    if (!AngularFrequency(frequency, m_invSampleRate, omega))
        return 0.0f;
    return static_cast<float>(CSectionTerms::SecondOrder(m_b0, m_b1, m_b2, m_a1, m_a2, SinglePrecision(omega)).PhaseShift());
}

float CMonoQuadGain::Evaluate(float frequency) const
{
    double omega = 0.0;
    if (!AngularFrequency(frequency, m_invSampleRate, omega))
        return 0.0f;
    return static_cast<float>(CSectionTerms::FirstOrder(m_b0, m_b1, m_a1, SinglePrecision(omega)).Magnitude());
}

float CMonoQuadPhaseShift::Evaluate(float frequency) const
{
    double omega = 0.0;
    if (!AngularFrequency(frequency, m_invSampleRate, omega))
        return 0.0f;
    return static_cast<float>(CSectionTerms::FirstOrder(m_b0, m_b1, m_a1, SinglePrecision(omega)).PhaseShift());
}

namespace {

// Runs at module load, before anything reads documents.
const bool filterResponseFunctionsRegistered = [] {
    Runtime::RegisterClassFactories<CBiquadGain, Math::IFunction>();
    Runtime::RegisterClassFactories<CBiquadPhaseShift, Math::IFunction>();
    Runtime::RegisterClassFactories<CMonoQuadGain, Math::IFunction>();
    Runtime::RegisterClassFactories<CMonoQuadPhaseShift, Math::IFunction>();
    return true;
}();

} // namespace

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
