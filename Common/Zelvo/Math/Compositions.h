#pragma once

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Math/MathInterfaces.h"

// A function of one variable applied to a constant (CConstantComposition) or
// to the result of a function of two variables (CBinaryFunctionComposition),
// as a formula builds them when it applies an elementary function to a
// constant expression or to an expression in x and y. The members are stored
// as run-time typed records under "function" and "constFunction" or
// "binaryFunction". The constructors take non-null members under one
// ownership flag; clones own clones of every member.

namespace Zelvo {
namespace Math {

class CConstantComposition : public IConstant
{
public:
    static const char* ClassID() { return "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}"; }

    // Identity of a constant 0, both owned.
    CConstantComposition();
    CConstantComposition(const IFunction* function, const IConstant* constFunction, int ownership);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    float GetValue() const override { return function->Evaluate(constFunction->GetValue()); }
    IConstant* Clone() const override { return new CConstantComposition(*this); }
    // A missing member becomes the shared identity (borrowed) or a constant 0 (owned).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IConstant> constFunction;
};

class CBinaryFunctionComposition : public IBinaryFunction
{
public:
    static const char* ClassID() { return "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}"; }

    // The shared identity of the shared average, both borrowed.
    CBinaryFunctionComposition();
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, int ownership);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x, float y) const override { return function->Evaluate(binaryFunction->Evaluate(x, y)); }
    IBinaryFunction* Clone() const override { return new CBinaryFunctionComposition(*this); }
    // A missing member becomes the shared identity or average, borrowed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IBinaryFunction> binaryFunction;
};

} // namespace Math
} // namespace Zelvo
