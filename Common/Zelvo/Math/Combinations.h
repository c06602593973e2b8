#pragma once

#include "Zelvo/Math/MathInterfaces.h"

// Pairwise combinations: two operands of one kind evaluated with the same
// arguments, their results joined by a function of two variables,
// combineFunction(func1(...), func2(...)). A formula builds every binary
// operator, comparison and logic operator this way and hands all three
// members over. The members are plain pointers under one ownership flag
// (1: the combination deletes them); they are never null. The members are
// stored as run-time typed records "func1", "func2" and "combineFunction".

namespace Zelvo {
namespace Math {

template <class I>
class TNFunctionsCombination : public I
{
public:
    ~TNFunctionsCombination() override { DeleteOwnedMembers(); }
    TNFunctionsCombination(const TNFunctionsCombination&) = delete;
    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Missing operands become NewDefaultOperand, a missing combineFunction a
    // clone of the shared average; afterwards the combination owns every member.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // A new operand for a missing one; the caller owns it.
    virtual I* NewDefaultOperand() const = 0;

protected:
    TNFunctionsCombination(const I* func1, const I* func2, const IBinaryFunction* combineFunction, int ownership)
        : func1(func1), func2(func2), combineFunction(combineFunction), ownership(ownership)
    {
    }

    // A new C owning clones of the three members.
    template <class C>
    C* CloneMembersInto() const
    {
        return new C(func1->Clone(), func2->Clone(), combineFunction->Clone(), 1);
    }

    const I* func1;
    const I* func2;
    const IBinaryFunction* combineFunction;
    int ownership;

private:
    void DeleteOwnedMembers();
};

class CConstantsCombination : public TNFunctionsCombination<IConstant>
{
public:
    static const char* ClassID() { return "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"; }

    // The average of two long-lived zeros, borrowed.
    CConstantsCombination();
    CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction,
                          int ownership)
        : TNFunctionsCombination(func1, func2, combineFunction, ownership)
    {
    }

    const char* GetTypeID() const override { return ClassID(); }
    float GetValue() const override { return combineFunction->Evaluate(func1->GetValue(), func2->GetValue()); }
    IConstant* Clone() const override { return CloneMembersInto<CConstantsCombination>(); }
    // A constant 0.
    IConstant* NewDefaultOperand() const override;
};

class CFunctionsCombination : public TNFunctionsCombination<IFunction>
{
public:
    static const char* ClassID() { return "{FA439331-DF20-4e00-8922-1FEEE83F9B39}"; }

    // The average of the shared identity with itself, borrowed.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                          int ownership)
        : TNFunctionsCombination(func1, func2, combineFunction, ownership)
    {
    }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override { return combineFunction->Evaluate(func1->Evaluate(x), func2->Evaluate(x)); }
    IFunction* Clone() const override { return CloneMembersInto<CFunctionsCombination>(); }
    // A clone of the shared identity.
    IFunction* NewDefaultOperand() const override;
};

class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction>
{
public:
    static const char* ClassID() { return "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}"; }

    // The shared average in every member, borrowed.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, int ownership)
        : TNFunctionsCombination(func1, func2, combineFunction, ownership)
    {
    }

    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x, float y) const override
    {
        return combineFunction->Evaluate(func1->Evaluate(x, y), func2->Evaluate(x, y));
    }
    IBinaryFunction* Clone() const override { return CloneMembersInto<CBinaryFunctionsCombination>(); }
    // A clone of the shared average.
    IBinaryFunction* NewDefaultOperand() const override;
};

} // namespace Math
} // namespace Zelvo
