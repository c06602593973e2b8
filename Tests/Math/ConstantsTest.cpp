/*
 * Checks the constant, the flat curve and the flat surface, which hold a single float and return
 * it whatever they are asked. The tests cover creation through the factory, evaluation, cloning
 * and storage under the entry "value". A read either replaces the number or reports failure and
 * leaves it as it was, unlike the function holders, which fall back to defaults.
 */
#include "Zelvo/Math/Constants.h"

#include "MathTestHelpers.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace ConstantsTests {

using namespace Zelvo::Math;
using Zelvo::Serialization::CMemDataObject;

namespace {

// Reads the entry directly from the stream, so the name and kind of the stored value are tested
// without relying on DeSerialize. It uses EXPECT because the fatal ASSERT macros need a function
// that returns void.
float StoredValue(const Zelvo::Serialization::ISerialize& object)
{
    CMemDataObject stream;
    EXPECT_TRUE(object.Serialize(stream));
    // Starts at a value no caller expects, so a read that leaves it untouched cannot pass for a
    // stored 0.
    float value = -1.0f;
    EXPECT_TRUE(stream.ReadFloat("value", value));
    return value;
}

} // namespace

TEST(Constants, FactoryCreatesZeros)
{
    auto constant = CreateAs<IConstant>(CConstant::ClassID());
    auto function = CreateAs<IFunction>(CConstantFunction::ClassID());
    auto surface = CreateAs<IBinaryFunction>(CConstantBinaryFunction::ClassID());
    ASSERT_TRUE(constant && function && surface);
    EXPECT_EQ(0.0f, constant->GetValue());
    EXPECT_EQ(0.0f, function->Evaluate(3.0f));
    EXPECT_EQ(0.0f, surface->Evaluate(3.0f, 4.0f));
    EXPECT_EQ(0.0f, StoredValue(*constant));
    EXPECT_EQ(0.0f, StoredValue(*function));
    EXPECT_EQ(0.0f, StoredValue(*surface));
    // The object must name the same class ID it was created by, since stored objects are rebuilt
    // from that ID.
    EXPECT_STREQ(CConstant::ClassID(), constant->GetTypeID());
    EXPECT_STREQ(CConstantFunction::ClassID(), function->GetTypeID());
    EXPECT_STREQ(CConstantBinaryFunction::ClassID(), surface->GetTypeID());
}

TEST(Constants, FlatWhateverTheArguments)
{
    // NaN and infinity would show up in the result if the arguments took part in any arithmetic:
    // even 0 * x + 2.5 is NaN for both.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CConstantFunction curve(2.5f);
    CConstantBinaryFunction surface(-1.0f);
    for (float x : {-1e30f, 0.0f, nan, inf}) {
        EXPECT_EQ(2.5f, curve.Evaluate(x));
        for (float y : {-1e30f, 0.0f, nan, inf})
            EXPECT_EQ(-1.0f, surface.Evaluate(x, y));
    }
}

TEST(Constants, ClonesAreIndependent)
{
    CConstant constant(1.0f);
    std::unique_ptr<IConstant> clone(constant.Clone());
    // The original is changed after cloning, so a clone that shared its value would return 7
    // instead of 1.
    constant.SetValue(7.0f);
    EXPECT_EQ(7.0f, constant.GetValue());
    EXPECT_EQ(1.0f, clone->GetValue());

    CConstantFunction curve(1.0f);
    std::unique_ptr<IFunction> curveClone(curve.Clone());
    curve.SetValue(7.0f);
    EXPECT_EQ(7.0f, curve.GetValue());
    EXPECT_EQ(1.0f, curveClone->Evaluate(0.0f));
}

TEST(Constants, ReadsValueOrKeepsIt)
{
    CMemDataObject empty;
    CConstantBinaryFunction surface(5.0f);
    // An absent entry makes the read fail, and the 5 from the constructor stays in force.
    EXPECT_FALSE(surface.DeSerialize(empty));
    EXPECT_EQ(5.0f, surface.GetValue());

    CMemDataObject stored;
    ASSERT_TRUE(stored.WriteFloat("value", 3.25f));
    EXPECT_TRUE(surface.DeSerialize(stored));
    EXPECT_EQ(3.25f, surface.Evaluate(0.0f, 0.0f));

    CMemDataObject wrongKind;
    // The text looks like a number, but an entry of another kind is not converted: the read fails
    // and the constant keeps its 2.
    ASSERT_TRUE(wrongKind.WriteString("value", "3"));
    CConstant constant(2.0f);
    EXPECT_FALSE(constant.DeSerialize(wrongKind));
    EXPECT_EQ(2.0f, constant.GetValue());
}

} // namespace ConstantsTests
