/*
 * Checks functions that hold a list of slots and either fold the slots' values with one operation
 * or pass a value through them in order. Slots may be empty, and the tests fix what that means for
 * evaluation, resizing, cloning and storage. An aggregate made with 1 as its last argument deletes
 * its elements when they are replaced, cut off or read over, while one made with 0 never does.
 * Live() counts the tracked functions in existence and so shows both leaks and wrong deletions.
 */
#include "Zelvo/Math/FunctionsAggregates.h"

#include "MathTestHelpers.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace FunctionsAggregatesTests {

using namespace Zelvo::Math;
using Zelvo::Runtime::CreateRegisteredObject;
using Zelvo::Serialization::CMemDataObject;

namespace {

using CSum = TFunctionsOperation<&FunctionsLibrary::Sum>;
using CDifference = TFunctionsOperation<&FunctionsLibrary::Difference>;
using CProduct = TFunctionsOperation<&FunctionsLibrary::Product>;
using CQuotient = TFunctionsOperation<&FunctionsLibrary::Division>;

// Gives the tests Live(), the number of tracked functions that currently exist.
class FunctionsAggregatesTest : public CTrackedFunctionsTest
{
};

// Fills an owning aggregate; a null entry stays an empty slot.
template <class C>
std::unique_ptr<C> Owning(std::initializer_list<const IFunction*> elements)
{
    // Sized from the list first, because SetFunction does not extend an aggregate: an element
    // beyond the count would be refused and leak.
    auto aggregate = std::make_unique<C>(static_cast<int>(elements.size()), 1);
    int index = 0;
    for (const IFunction* element : elements)
        aggregate->SetFunction(index++, element);
    return aggregate;
}

// Allocates for an aggregate that takes ownership; passed to a borrowing one, the function would
// be leaked.
IFunction* Constant(float value)
{
    return new CConstantFunction(value);
}

// Multiplies its argument by factor and is counted by Live() until its owner deletes it.
IFunction* Tracked(float factor)
{
    return new CTrackedFunction(factor);
}

TEST_F(FunctionsAggregatesTest, FactoryCreatesEmptyAggregates)
{
    const char* operations[] = {CSum::ClassID(), CDifference::ClassID(), CProduct::ClassID(), CQuotient::ClassID()};
    for (const char* id : operations) {
        std::unique_ptr<IFunction> operation(static_cast<IFunction*>(CreateRegisteredObject(id, IFunction::InterfaceID())));
        ASSERT_NE(nullptr, operation) << id;
        EXPECT_STREQ(id, operation->GetTypeID());
        // Without elements the four operations give 0, product and quotient included, whereas the
        // composition below hands back its argument.
        EXPECT_EQ(0.0f, operation->Evaluate(5.0f)) << id;
    }
    std::unique_ptr<IFunction> composition(
        static_cast<IFunction*>(CreateRegisteredObject(CFunctionsComposition::ClassID(), IFunction::InterfaceID())));
    ASSERT_NE(nullptr, composition);
    EXPECT_EQ(5.0f, composition->Evaluate(5.0f));
}

TEST_F(FunctionsAggregatesTest, FoldsSkipEmptySlots)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Returns a new object on each call, since every aggregate deletes its elements and two of
    // them must not share one.
    const auto x = [] { return new TFunction<&FunctionsLibrary::Identity>(); };

    EXPECT_EQ(0.0f, (CSum(3, 1).Evaluate(4.0f)));
    EXPECT_EQ(6.0f, Owning<CSum>({x(), nullptr, Constant(2.0f)})->Evaluate(4.0f));
    // An empty first slot stands for 0, so this is 0 - 5 = -5, and in the product below 0 * 3 * 7
    // = 0.
    EXPECT_EQ(-5.0f, Owning<CDifference>({nullptr, Constant(5.0f)})->Evaluate(1.0f));
    // Folds from the left: (5 - 4) - 2 = -1. Grouping from the right would give 3.
    EXPECT_EQ(-1.0f, Owning<CDifference>({Constant(5.0f), Constant(4.0f), Constant(2.0f)})->Evaluate(1.0f));
    EXPECT_EQ(0.0f, Owning<CProduct>({nullptr, Constant(3.0f), Constant(7.0f)})->Evaluate(1.0f));
    EXPECT_EQ(12.0f, Owning<CProduct>({x(), Constant(3.0f)})->Evaluate(4.0f));

    auto quotient = Owning<CQuotient>({x(), Constant(0.0f)});
    // Division by zero is not intercepted but follows IEEE arithmetic: the sign of x decides
    // between the infinities, and 0 / 0 is NaN.
    EXPECT_EQ(inf, quotient->Evaluate(1.0f));
    EXPECT_EQ(-inf, quotient->Evaluate(-1.0f));
    EXPECT_TRUE(std::isnan(quotient->Evaluate(0.0f)));
    // Folds from the left again: 8 / 4 / 4 = 0.5, where the other grouping would give 8.
    EXPECT_EQ(0.5f, Owning<CQuotient>({Constant(8.0f), Constant(4.0f), Constant(4.0f)})->Evaluate(0.0f));
}

TEST_F(FunctionsAggregatesTest, CompositionAppliesFirstSlotFirst)
{
    const auto square = [] { return new TFunction<&FunctionsLibrary::Square>(); };
    const auto negate = [] { return new TFunction<&FunctionsLibrary::Negate>(); };
    // Two empty slots change nothing, so the argument comes out as it went in.
    EXPECT_EQ(3.0f, CFunctionsComposition(2, 1).Evaluate(3.0f));
    EXPECT_EQ(9.0f, Owning<CFunctionsComposition>({nullptr, square()})->Evaluate(3.0f));
    // Squares first and negates after, giving -9. The reverse order in the next check gives (-3) *
    // (-3) = 9.
    EXPECT_EQ(-9.0f, Owning<CFunctionsComposition>({square(), negate()})->Evaluate(3.0f));
    EXPECT_EQ(9.0f, Owning<CFunctionsComposition>({negate(), square()})->Evaluate(3.0f));
}

TEST_F(FunctionsAggregatesTest, SetCountDeletesOnlyOwnedTrailingElements)
{
    auto owning = Owning<CSum>({Tracked(1.0f), Tracked(2.0f), Tracked(3.0f)});
    // Cuts off the last two slots, and the owning aggregate deletes what they held.
    owning->SetCount(1);
    EXPECT_EQ(1, Live());
    // Growing adds empty slots and does not bring the deleted elements back, so the value is 2 * 1
    // = 2.
    owning->SetCount(3);
    EXPECT_EQ(3, owning->GetCount());
    EXPECT_EQ(2.0f, owning->Evaluate(2.0f));  // two empty slots
    // Frees the last owned element so that the count further down covers just a, b and c.
    owning.reset();

    CTrackedFunction a(1.0f), b(2.0f), c(3.0f);
    CSum borrowing(3, 0);
    borrowing.SetFunction(0, &a);
    borrowing.SetFunction(1, &b);
    borrowing.SetFunction(2, &c);
    // Each element scales 2 by its factor: 2 + 4 + 6 = 12.
    EXPECT_EQ(12.0f, borrowing.Evaluate(2.0f));
    borrowing.SetCount(1);
    EXPECT_EQ(3, Live());
    // A negative count is ignored and the one remaining slot is kept.
    borrowing.SetCount(-1);
    EXPECT_EQ(1, borrowing.GetCount());
}

TEST_F(FunctionsAggregatesTest, SetFunctionReplacesInRangeOnly)
{
    auto owning = Owning<CSum>({Tracked(1.0f)});
    // Replacing an owned element deletes the old one, which leaves a single tracked function.
    owning->SetFunction(0, Tracked(5.0f));
    EXPECT_EQ(1, Live());
    IFunction* outside = Tracked(7.0f);
    // An index outside the range is refused and ownership is not taken, neither at the end nor at
    // -1. The caller therefore still has to delete the function.
    owning->SetFunction(1, outside);
    owning->SetFunction(-1, outside);
    EXPECT_EQ(1, owning->GetCount());
    delete outside;
    EXPECT_EQ(5.0f, owning->Evaluate(1.0f));

    CTrackedFunction kept(1.0f);
    CSum borrowing(1, 0);
    borrowing.SetFunction(0, &kept);
    borrowing.SetFunction(0, nullptr);
    // Counts the element in owning plus kept, which the borrowing sum released without deleting.
    EXPECT_EQ(2, Live());
}

TEST_F(FunctionsAggregatesTest, CloneOwnsClonesOfTheElements)
{
    CTrackedFunction a(2.0f);
    CFunctionsComposition borrowing(3, 0);
    borrowing.SetFunction(0, &a);
    // The same function sits in two slots, which is allowed because nothing here is deleted by the
    // aggregate.
    borrowing.SetFunction(2, &a);
    std::unique_ptr<IFunction> clone(borrowing.Clone());
    // The clone makes one copy per filled slot, two in all, beside the original on the stack.
    // Sharing one copy between the slots would lead to a double deletion.
    EXPECT_EQ(3, Live());
    EXPECT_STREQ(CFunctionsComposition::ClassID(), clone->GetTypeID());
    // Two doublings with the empty middle slot passed over: 3 * 2 * 2 = 12.
    EXPECT_EQ(12.0f, clone->Evaluate(3.0f));
    clone.reset();
    EXPECT_EQ(1, Live());
    EXPECT_EQ(6.0f, borrowing.Evaluate(1.5f));
}

TEST_F(FunctionsAggregatesTest, StoredListKeepsEmptySlots)
{
    auto source = Owning<CSum>({Tracked(3.0f), nullptr});
    CMemDataObject stream;
    ASSERT_TRUE(source->Serialize(stream));

    std::unique_ptr<CSum> copy(static_cast<CSum*>(Zelvo::Runtime::CObjectsFactory::Instance().CreateObject(CSum::ClassID())));
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->DeSerialize(stream));
    // The empty slot is stored as part of the list, so the count stays 2 instead of shrinking to
    // the one real element.
    EXPECT_EQ(2, copy->GetCount());
    EXPECT_EQ(6.0f, copy->Evaluate(2.0f));
    // One element belongs to the source and the other was created while reading.
    EXPECT_EQ(2, Live());
    copy.reset();  // owns the element it read
    EXPECT_EQ(1, Live());
}

TEST_F(FunctionsAggregatesTest, FailedReadLeavesAnEmptyOwningAggregate)
{
    auto aggregate = Owning<CProduct>({Tracked(3.0f), Tracked(2.0f)});
    CMemDataObject empty;
    EXPECT_FALSE(aggregate->DeSerialize(empty));
    // The old elements are deleted and the list is emptied even though there was nothing to
    // replace them.
    EXPECT_EQ(0, aggregate->GetCount());
    EXPECT_EQ(0, Live());
    EXPECT_EQ(0.0f, aggregate->Evaluate(4.0f));

    CFunctionsComposition composition(2, 1);
    EXPECT_FALSE(composition.DeSerialize(empty));
    EXPECT_EQ(4.0f, composition.Evaluate(4.0f));

    // Item 1 names no known class: the item read before it is not leaked.
    CTrackedFunction first(1.0f);
    CMemDataObject stream;
    // Writes a list by hand: a count, then one record per item with a null flag, a type and the
    // content. Item 0 is complete, so reading gets past it before item 1 fails.
    ASSERT_TRUE(stream.WriteObject("functions", CEntriesWriter([&](Zelvo::Serialization::IWriteDataStream& list) {
        return list.WriteInt("itemCount", 2)
            && list.WriteObject("item0", CEntriesWriter([&](Zelvo::Serialization::IWriteDataStream& record) {
                   return record.WriteBool("isNull", false) && record.WriteString("type", CTrackedFunction::ClassID())
                       && record.WriteObject("content", first);
               }))
            && list.WriteObject("item1", UnknownClassRecord());
    })));
    CSum sum;
    EXPECT_FALSE(sum.DeSerialize(stream));
    // A list is taken whole or not at all: the good item 0 is dropped, and the one live function
    // left is first, on the stack.
    EXPECT_EQ(0, sum.GetCount());
    EXPECT_EQ(1, Live());
}

} // namespace

} // namespace FunctionsAggregatesTests
