/*
 * Checks objects that feed the result of an inner constant or surface into an outer function of
 * one argument. Evaluation runs from the inside out, and the tests follow the same objects through
 * the factory, storage in memory streams and cloning. As with other function holders, a last
 * constructor argument of 1 passes ownership of both members and 0 borrows them. Reading replaces
 * the current members, with defaults for those the stream lacks, and the Live() count shows
 * whether tracked functions were freed.
 */
#include "Zelvo/Math/Compositions.h"

#include "MathTestHelpers.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace CompositionsTests {

using namespace Zelvo::Math;
using Zelvo::Runtime::CreateRegisteredObject;
using Zelvo::Serialization::CMemDataObject;

namespace {

// Supplies Live(), the number of tracked functions in existence, to the tests below.
class CompositionsTest : public CTrackedFunctionsTest
{
};

TEST_F(CompositionsTest, FactoryCreatedCompositions)
{
    std::unique_ptr<IConstant> constant(
        static_cast<IConstant*>(CreateRegisteredObject(CConstantComposition::ClassID(), IConstant::InterfaceID())));
    std::unique_ptr<IBinaryFunction> surface(static_cast<IBinaryFunction*>(
        CreateRegisteredObject(CBinaryFunctionComposition::ClassID(), IBinaryFunction::InterfaceID())));
    ASSERT_TRUE(constant && surface);
    EXPECT_EQ(0.0f, constant->GetValue());
    // The default surface is the average and the default outer function returns its argument,
    // hence (1 + 3) / 2 = 2.
    EXPECT_EQ(2.0f, surface->Evaluate(1.0f, 3.0f));
}

TEST_F(CompositionsTest, EvaluatesInnerFirst)
{
    CConstantComposition constant(new TFunction<&FunctionsLibrary::Square>(), new CConstant(3.0f), 1);
    EXPECT_EQ(9.0f, constant.GetValue());
    CBinaryFunctionComposition surface(new TFunction<&FunctionsLibrary::Negate>(),
                                       new TBinaryFunction<&FunctionsLibrary::Difference>(), 1);
    // The difference comes first, 5 - 3 = 2, and is then negated.
    EXPECT_EQ(-2.0f, surface.Evaluate(5.0f, 3.0f));
}

TEST_F(CompositionsTest, MissingMembersTakeDefaults)
{
    CConstantComposition written(new TFunction<&FunctionsLibrary::Sin>(), new CConstant(1.0f), 1);
    CMemDataObject onlyFunction;
    ASSERT_TRUE(written.Serialize(onlyFunction));
    ASSERT_TRUE(onlyFunction.RemoveEntry("constFunction"));

    CConstantComposition constant(new CTrackedFunction(2.0f), new CConstant(5.0f), 1);
    EXPECT_FALSE(constant.DeSerialize(onlyFunction));
    // The tracked function was owned, so reading has to delete it even though the read as a whole
    // fails.
    EXPECT_EQ(0, Live());
    // The sine comes from the stream, its argument from the default. Had the old constant 5
    // survived, the result would not be 0.
    EXPECT_EQ(0.0f, constant.GetValue());  // sin(0)

    CMemDataObject empty;
    CBinaryFunctionComposition surface(new CTrackedFunction(2.0f), new TBinaryFunction<&FunctionsLibrary::Product>(), 1);
    EXPECT_FALSE(surface.DeSerialize(empty));
    EXPECT_EQ(0, Live());
    // With nothing to read, both members fall back to defaults and give 2; the former members
    // would have given 2 * (1 * 3) = 6.
    EXPECT_EQ(2.0f, surface.Evaluate(1.0f, 3.0f));
}

TEST_F(CompositionsTest, StoredCompositionsReadBackOwned)
{
    CBinaryFunctionComposition source(new CTrackedFunction(3.0f), new TBinaryFunction<&FunctionsLibrary::Max>(), 1);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    auto copy = std::make_unique<CBinaryFunctionComposition>();
    EXPECT_TRUE(copy->DeSerialize(stream));
    // Compares 3 * max(x, 1), which is 3 for the first two values and 6 for x = 2, so both sides
    // of the maximum are used.
    for (float x : {-1.0f, 0.0f, 2.0f})
        EXPECT_EQ(source.Evaluate(x, 1.0f), copy->Evaluate(x, 1.0f)) << x;
    // One tracked function belongs to the source and one was created by the read; resetting the
    // copy must free exactly its own.
    EXPECT_EQ(2, Live());
    copy.reset();
    EXPECT_EQ(1, Live());

    CConstantComposition constant(new TFunction<&FunctionsLibrary::Exp>(), new CConstant(1.0f), 1);
    CMemDataObject constantStream;
    ASSERT_TRUE(constant.Serialize(constantStream));
    CConstantComposition constantCopy;
    EXPECT_TRUE(constantCopy.DeSerialize(constantStream));
    // Exact equality is fair here, as both sides apply the same function to the same stored 1.
    EXPECT_EQ(constant.GetValue(), constantCopy.GetValue());
}

TEST_F(CompositionsTest, ClonesOwnCopiesOfBorrowedMembers)
{
    CTrackedFunction outer(2.0f);
    CConstant inner(4.0f);
    CConstantComposition borrowing(&outer, &inner, 0);
    std::unique_ptr<IConstant> clone(borrowing.Clone());
    EXPECT_EQ(2, Live());
    // Changing the borrowed constant reaches the borrowing composition, 2 * 1 = 2, but not the
    // clone, which copied the 4 and still gives 2 * 4 = 8.
    inner.SetValue(1.0f);
    EXPECT_EQ(8.0f, clone->GetValue());
    EXPECT_EQ(2.0f, borrowing.GetValue());
    clone.reset();
    // The clone took its copy of the outer function with it; what remains is the one on the stack.
    EXPECT_EQ(1, Live());
}

} // namespace

} // namespace CompositionsTests
