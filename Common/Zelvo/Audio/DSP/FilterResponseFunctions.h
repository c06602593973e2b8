#pragma once

#include "Zelvo/Math/MathInterfaces.h"

// The frequency response of one filter section as a curve over frequency in Hz: its linear
// magnitude (the ...Gain classes) or its phase shift in turns (the ...PhaseShift classes), for
// the sections of the filter cascades, y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2 (first order
// without the b2 and a2 terms), whose feedback coefficients are added. Above half the sample rate
// every response is 0.
//
// The objects are plain values that mirror a section: the owner writes the coefficients and the
// reciprocal sample rate whenever the section is redesigned. Magnitudes and phases are computed
// in double precision and returned in single precision; the second-order magnitude also keeps the
// angular frequency in double, the other classes round it to single precision first. Stored as
// one double entry per field; reading attempts every entry and keeps the value of a missing one.

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

// The coefficients of a second-order section, all 0 by default.
class CBiquadFrequencyResponse : public Math::IFunction
{
public:
    void SetCoefficients(double b0, double b1, double b2, double a1, double a2);
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    double GetB0() const { return m_b0; }
    double GetB1() const { return m_b1; }
    double GetB2() const { return m_b2; }
    double GetA1() const { return m_a1; }
    double GetA2() const { return m_a2; }
    double GetInvSampleRate() const { return m_invSampleRate; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    double m_b0 = 0.0;
    double m_b1 = 0.0;
    double m_b2 = 0.0;
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    double m_invSampleRate = 0.0;
};

// The coefficients of a first-order section, all 0 by default.
class CMonoQuadFrequencyResponse : public Math::IFunction
{
public:
    void SetCoefficients(double b0, double b1, double a1);
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    double GetB0() const { return m_b0; }
    double GetB1() const { return m_b1; }
    double GetA1() const { return m_a1; }
    double GetInvSampleRate() const { return m_invSampleRate; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    double m_b0 = 0.0;
    double m_b1 = 0.0;
    double m_a1 = 0.0;
    double m_invSampleRate = 0.0;
};

// |(b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2)| at z = e^{jw}.
class CBiquadGain : public CBiquadFrequencyResponse
{
public:
    static const char* ClassID() { return "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}"; }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float frequency) const override;
    Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
};

// The phase of the numerator minus that of the denominator, both conjugated, in turns within
// (-1, 1): the phase lag of the section.
class CBiquadPhaseShift : public CBiquadFrequencyResponse
{
public:
    static const char* ClassID() { return "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}"; }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float frequency) const override;
    Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }
};

// |(b0 + b1 z^-1) / (1 - a1 z^-1)| at z = e^{jw}.
class CMonoQuadGain : public CMonoQuadFrequencyResponse
{
public:
    static const char* ClassID() { return "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}"; }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float frequency) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadGain(*this); }
};

// As CBiquadPhaseShift, for the first-order section.
class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse
{
public:
    static const char* ClassID() { return "{48B0C70A-D795-4688-B588-A030C7283963}"; }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float frequency) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadPhaseShift(*this); }
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
