#pragma once

#include "Zelvo/Math/MathInterfaces.h"

// The leaves of built expressions: one stored number seen as a value
// (CConstant), a flat curve (CConstantFunction) or a flat surface
// (CConstantBinaryFunction). SetValue notifies nothing; the next evaluation
// returns the new number. Stored as one float entry "value".

namespace Zelvo {
namespace Math {

// The stored number and its serialization, shared by the three classes.
template <class I>
class TConstantValue : public I
{
public:
    explicit TConstantValue(float value) : value(value) {}

    void SetValue(float newValue) { value = newValue; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteFloat("value", value); }
    // A missing or unreadable entry keeps the current value.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadFloat("value", value); }

protected:
    // Each class names its own GetValue: for CConstant it is the IConstant operation, for the
    // others a plain accessor, and only the first may say override.
    float StoredValue() const { return value; }

private:
    float value;
};

class CConstant : public TConstantValue<IConstant>
{
public:
    static const char* ClassID() { return "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"; }

    explicit CConstant(float value = 0.0f) : TConstantValue(value) {}

    const char* GetTypeID() const override { return ClassID(); }
    float GetValue() const override { return StoredValue(); }
    IConstant* Clone() const override { return new CConstant(GetValue()); }
};

class CConstantFunction : public TConstantValue<IFunction>
{
public:
    static const char* ClassID() { return "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"; }

    explicit CConstantFunction(float value = 0.0f) : TConstantValue(value) {}

    const char* GetTypeID() const override { return ClassID(); }
    float GetValue() const { return StoredValue(); }
    float Evaluate(float) const override { return GetValue(); }
    IFunction* Clone() const override { return new CConstantFunction(GetValue()); }
};

class CConstantBinaryFunction : public TConstantValue<IBinaryFunction>
{
public:
    static const char* ClassID() { return "{D21815E0-885C-4996-B493-90E08E953055}"; }

    explicit CConstantBinaryFunction(float value = 0.0f) : TConstantValue(value) {}

    const char* GetTypeID() const override { return ClassID(); }
    float GetValue() const { return StoredValue(); }
    float Evaluate(float, float) const override { return GetValue(); }
    IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(GetValue()); }
};

} // namespace Math
} // namespace Zelvo
