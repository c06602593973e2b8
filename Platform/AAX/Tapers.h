#pragma once

// Tapers map a parameter's real values to the normalized 0..1 values that hosts store and automate,
// and back. Normalized values are doubles; a normalized value outside 0..1 is clamped, and one that
// is not a number counts as 0. A real value is constrained to the taper's range first, and one that
// is not a number counts as the minimum, so neither direction ever yields a value outside its range.

#include <cstdint>

template <typename T>
class AAX_ITaperDelegate
{
public:
    virtual ~AAX_ITaperDelegate() {}
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMinimumValue() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T ConstrainRealValue(T value) const = 0;
    virtual T NormalizedToReal(double normalized) const = 0;
    virtual double RealToNormalized(T value) const = 0;
};

// A straight line from the minimum (normalized 0) to the maximum (normalized 1); the minimum may
// lie above the maximum. The second argument is kept for the form the plug-in writes; this stand-in
// offers the unrounded taper only (a precision of 1).
template <typename T, int32_t RealPrecision = 1>
class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate<T>
{
    static_assert(RealPrecision == 1, "only the unrounded linear taper is offered");

public:
    explicit AAX_CLinearTaperDelegate(T minimum = T(0), T maximum = T(1)) : minimum(minimum), maximum(maximum) {}

    AAX_ITaperDelegate<T>* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    T GetMinimumValue() const override { return minimum; }
    T GetMaximumValue() const override { return maximum; }

    T ConstrainRealValue(T value) const override
    {
        const T low = minimum < maximum ? minimum : maximum;
        const T high = minimum < maximum ? maximum : minimum;
        if (!(value == value))
            return minimum;
        return value < low ? low : (value > high ? high : value);
    }

    T NormalizedToReal(double normalized) const override
    {
        const double n = normalized > 0.0 ? (normalized < 1.0 ? normalized : 1.0) : 0.0;
        const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
        return ConstrainRealValue(static_cast<T>(static_cast<double>(minimum) + n * span));
    }

    double RealToNormalized(T value) const override
    {
        const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
        if (span == 0.0)
            return 0.0;
        const double n = (static_cast<double>(ConstrainRealValue(value)) - static_cast<double>(minimum)) / span;
        return n > 0.0 ? (n < 1.0 ? n : 1.0) : 0.0;
    }

private:
    T minimum;
    T maximum;
};
