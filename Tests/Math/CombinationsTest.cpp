/*
 * Checks objects that evaluate two operands with the same arguments and join the results with a
 * two-argument function, for constants, curves and surfaces. The tests build them directly or
 * through the factory, store them in memory streams, read them back and clone them. Ownership runs
 * through the whole file: a last constructor argument of 1 hands the three members to the
 * combination, 0 leaves them with the caller. Members missing from a stream are replaced by
 * defaults, and Live() from the fixture counts the tracked functions that still exist.
 */
#include "Zelvo/Math/Combinations.h"

#include "MathTestHelpers.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace CombinationsTests {

using namespace Zelvo::Math;
using Zelvo::Serialization::CMemDataObject;

namespace {

// Inherits the count of live tracked functions, which the ownership tests read through Live().
class CombinationsTest : public CTrackedFunctionsTest
{
};

// Deleting them must leave the shared defaults alone (the sanitizer would
// report freeing a static object).
TEST_F(CombinationsTest, FactoryCreatedCombinationsBorrowDefaults)
{
    auto constant = CreateAs<IConstant>(CConstantsCombination::ClassID());
    auto curve = CreateAs<IFunction>(CFunctionsCombination::ClassID());
    auto surface = CreateAs<IBinaryFunction>(CBinaryFunctionsCombination::ClassID());
    ASSERT_TRUE(constant && curve && surface);
    EXPECT_EQ(0.0f, constant->GetValue());
    // The default operands both return x and the default join is the average, so (3 + 3) / 2 = 3.
    EXPECT_EQ(3.0f, curve->Evaluate(3.0f));
    // Each operand is itself an average, so the result is the average of 2 and 2.
    EXPECT_EQ(2.0f, surface->Evaluate(1.0f, 3.0f));
    constant.reset();
    curve.reset();
    surface.reset();
    // Evaluates the shared instance once more, after the combinations that borrowed such defaults
    // are gone.
    EXPECT_EQ(2.0f, TBinaryFunction<&FunctionsLibrary::Average>::GetInstance().Evaluate(1.0f, 3.0f));
}

TEST_F(CombinationsTest, OperandsTakeTheSameArguments)
{
    const float inf = std::numeric_limits<float>::infinity();
    CFunctionsCombination half(new TFunction<&FunctionsLibrary::Identity>(), new CConstantFunction(2.0f),
                               new TBinaryFunction<&FunctionsLibrary::Division>(), 1);
    CFunctionsCombination reciprocal(new CConstantFunction(2.0f), new TFunction<&FunctionsLibrary::Identity>(),
                                     new TBinaryFunction<&FunctionsLibrary::Division>(), 1);
    // The first operand is the dividend: 6 / 2 = 3 here, while the swapped operands below give 2 /
    // 4 = 0.5.
    EXPECT_EQ(3.0f, half.Evaluate(6.0f));
    EXPECT_EQ(0.5f, reciprocal.Evaluate(4.0f));
    EXPECT_EQ(inf, reciprocal.Evaluate(0.0f));

    CBinaryFunctionsCombination surface(new TBinaryFunction<&FunctionsLibrary::X>(),
                                        new TBinaryFunction<&FunctionsLibrary::Y>(),
                                        new TBinaryFunction<&FunctionsLibrary::Difference>(), 1);
    EXPECT_EQ(2.0f, surface.Evaluate(5.0f, 3.0f));
}

TEST_F(CombinationsTest, MissingOperandTakesDefault)
{
    CConstantsCombination written(new CConstant(4.0f), new CConstant(9.0f),
                                  new TBinaryFunction<&FunctionsLibrary::Product>(), 1);
    CMemDataObject onlyFirst;
    ASSERT_TRUE(written.Serialize(onlyFirst));
    // Both the second operand and the join are taken out, which leaves the stored 4 as the one
    // readable member.
    ASSERT_TRUE(onlyFirst.RemoveEntry("func2"));
    ASSERT_TRUE(onlyFirst.RemoveEntry("combineFunction"));

    auto constant = CreateAs<IConstant>(CConstantsCombination::ClassID());
    // The read reports failure yet still keeps what it found. The result of 2 shows this: the
    // stored product would give 4 * 0 = 0, and losing the 4 would give 0 as well.
    EXPECT_FALSE(constant->DeSerialize(onlyFirst));
    EXPECT_EQ(2.0f, constant->GetValue());  // (4 + 0) * 0.5
}

TEST_F(CombinationsTest, EmptyReaderLeavesOwnedDefaults)
{
    auto surface = CreateAs<IBinaryFunction>(CBinaryFunctionsCombination::ClassID());
    CMemDataObject empty;
    EXPECT_FALSE(surface->DeSerialize(empty));
    EXPECT_EQ(2.0f, surface->Evaluate(1.0f, 3.0f));  // average of two averages
    // Deletes the defaults that the failed read put in place; the shared average must still work
    // afterwards.
    surface.reset();
    EXPECT_EQ(2.0f, TBinaryFunction<&FunctionsLibrary::Average>::GetInstance().Evaluate(1.0f, 3.0f));
}

TEST_F(CombinationsTest, DeSerializeDeletesOwnedMembersOnce)
{
    CFunctionsCombination curve(new CTrackedFunction(2.0f), new CTrackedFunction(3.0f),
                                new TBinaryFunction<&FunctionsLibrary::Sum>(), 1);
    CMemDataObject empty;
    EXPECT_FALSE(curve.DeSerialize(empty));
    // The failed read has deleted both tracked functions, so the old operands are not kept as a
    // fallback.
    EXPECT_EQ(0, Live());
    EXPECT_EQ(4.0f, curve.Evaluate(4.0f));
    // A second read replaces the defaults left by the first one; a member pointer left stale by
    // that first read would be deleted twice here.
    EXPECT_FALSE(curve.DeSerialize(empty));
}

TEST_F(CombinationsTest, BorrowedMembersSurviveAndClonesOwn)
{
    CTrackedFunction first(2.0f);
    CTrackedFunction second(3.0f);
    {
        CFunctionsCombination borrowing(&first, &second, &TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance(), 0);
        std::unique_ptr<IFunction> clone(borrowing.Clone());
        // Two functions on the stack plus the two copies made by the clone; the borrowing
        // combination adds none.
        EXPECT_EQ(4, Live());
        EXPECT_EQ(5.0f, clone->Evaluate(1.0f));
    }
    // Leaving the block destroyed the clone with its two copies, while the borrowed originals stay
    // usable.
    EXPECT_EQ(2, Live());
    EXPECT_EQ(2.0f, first.Evaluate(1.0f));
}

TEST_F(CombinationsTest, StoredCombinationReadsBack)
{
    CFunctionsCombination source(new CTrackedFunction(2.0f), new TFunction<&FunctionsLibrary::Square>(),
                                 new TBinaryFunction<&FunctionsLibrary::Difference>(), 1);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    // The type ID is what a stream reader goes by, so the copy comes from the factory and not from
    // a constructor call.
    auto copy = CreateAs<IFunction>(source.GetTypeID());
    EXPECT_TRUE(copy->DeSerialize(stream));
    // Compares 2x - x * x, for example 6 - 9 = -3 at x = 3. A swapped order of operands would give
    // 3.
    for (float x : {-2.0f, 0.5f, 3.0f})
        EXPECT_EQ(source.Evaluate(x), copy->Evaluate(x)) << x;
}

// A stored operand that says it holds no object, or names an unknown class,
// would leave a null member: the default stands in.
TEST_F(CombinationsTest, NullOrUnknownOperandTakesDefault)
{
    CFunctionsCombination written(new TFunction<&FunctionsLibrary::Sin>(), new TFunction<&FunctionsLibrary::Cos>(),
                                  new TBinaryFunction<&FunctionsLibrary::Sum>(), 1);
    CMemDataObject stream;
    ASSERT_TRUE(written.Serialize(stream));
    // Replaces the good records of both operands and leaves the stored sum in place, so the 6 at
    // the end is 3 + 3; the default average would give 3.
    ASSERT_TRUE(stream.WriteObject("func1", NullRecord()));
    ASSERT_TRUE(stream.WriteObject("func2", UnknownClassRecord()));

    CFunctionsCombination curve;
    EXPECT_FALSE(curve.DeSerialize(stream));
    EXPECT_EQ(6.0f, curve.Evaluate(3.0f));  // x + x
}

} // namespace

} // namespace CombinationsTests
