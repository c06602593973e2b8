#pragma once

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Math/MathInterfaces.h"

// Proxies forward every evaluation to one held function that can be replaced
// at run time: a built formula takes a curve or a surface as a parameter by
// holding a proxy where the parameter is used. The held function is stored as
// the run-time typed record "value". A proxy never holds null: without a
// function it forwards to the shared identity (curves) or average (surfaces),
// borrowed.

namespace Zelvo {
namespace Math {

template <class I>
class TFunctionProxy : public I
{
public:
    // The previous function is deleted when the proxy owned it. Not null.
    void SetFunction(const I* newFunction, int ownership) { function.Reset(newFunction, ownership); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;

protected:
    TFunctionProxy(const I* held, int ownership, const I& fallback)
        : function(held != nullptr ? held : &fallback, held != nullptr ? ownership : 0)
    {
    }

    // A missing or unreadable function leaves the proxy on the fallback.
    bool ReadFunction(const Serialization::IReadDataStream& stream, const I& fallback);

    Core::TOwnershipWithClone<const I> function;
};

class CFunctionProxy : public TFunctionProxy<IFunction>
{
public:
    static const char* ClassID() { return "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}"; }

    explicit CFunctionProxy(const IFunction* function = nullptr, int ownership = 0);

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override { return function->Evaluate(x); }
    IFunction* Clone() const override { return new CFunctionProxy(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
};

class CBinaryFunctionProxy : public TFunctionProxy<IBinaryFunction>
{
public:
    static const char* ClassID() { return "{3F409A8F-20F5-4531-80DA-99441215C125}"; }

    explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, int ownership = 0);

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x, float y) const override { return function->Evaluate(x, y); }
    IBinaryFunction* Clone() const override { return new CBinaryFunctionProxy(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
};

} // namespace Math
} // namespace Zelvo
