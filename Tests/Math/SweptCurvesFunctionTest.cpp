/*
 * Checks a two-argument history in which curves are added under rising times and a read names a
 * time relative to the newest one, then an abscissa. Reads inside the covered span blend the two
 * neighbouring curves, and reads outside it fall back to a constant 0. MakeHistory supplies the
 * small history that most tests start from. The stream tests first serialize a good history, then
 * overwrite single entries before reading it back, so the later write has to replace the earlier
 * one.
 */
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Math/SweptCurvesFunction.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace SweptCurvesFunctionTests {

using namespace Zelvo::Math;
using Zelvo::Serialization::CMemDataObject;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

using Zelvo::Serialization::IWriteDataStream;

// A child object whose entries a test writes by hand.
class CEntries : public Zelvo::Serialization::ISerialize
{
public:
    explicit CEntries(std::function<void(IWriteDataStream&)> write) : write(write) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        write(stream);
        return true;
    }

private:
    std::function<void(IWriteDataStream&)> write;
};

// The "values" of two slots, each holding the given typed-pointer record.
void WriteTwoSlots(CMemDataObject& stream, const CEntries& item)
{
    stream.WriteObject("values", CEntries([&](IWriteDataStream& values) {
        // The count stays at 2 to agree with the capacity MakeHistory sets, so the slot contents
        // are the one thing a test varies.
        values.WriteInt("valueCount", 2);
        values.WriteObject("value0", item);
        values.WriteObject("value1", item);
    }));
}

// Capacity 2 holding the constant 1 at time 1 and the constant 3 at time 2.
std::unique_ptr<CSweptCurvesFunction> MakeHistory()
{
    std::unique_ptr<CSweptCurvesFunction> history(new CSweptCurvesFunction());
    history->SetCapacity(2);
    history->AddCurve(1, CConstantFunction(1));
    history->AddCurve(2, CConstantFunction(3));
    return history;
}

TEST(SweptCurvesFunctionTest, ReadsInterpolateBetweenTheBracketingCurves)
{
    const std::unique_ptr<CSweptCurvesFunction> history = MakeHistory();
    for (float x : {-5.0f, 0.0f, 7.0f, NaN})
    {
        // The newest time is 2, so -0.5 means time 1.5, halfway between the constants 1 and 3,
        // which gives 2.
        EXPECT_EQ(history->Evaluate(-0.5f, x), 2) << x;
        EXPECT_EQ(history->Evaluate(0, x), 3) << x;
        // Time offset -1 lands exactly on the oldest curve, and that end of the span already
        // counts as outside.
        EXPECT_EQ(history->Evaluate(-1, x), 0) << x; // the default curve, a constant 0
        EXPECT_EQ(history->Evaluate(NaN, x), 0) << x;
    }
}

TEST(SweptCurvesFunctionTest, CurvesAreEvaluatedAtTheAbscissa)
{
    CSweptCurvesFunction history;
    history.SetCapacity(4);
    const TFunction<&FunctionsLibrary::Identity> identity;
    const TFunction<&FunctionsLibrary::Square> square;
    history.AddCurve(0, identity);
    history.AddCurve(1, square);
    EXPECT_EQ(history.Evaluate(0, 3), 9);
    // At x = 2 the identity gives 2 and the square gives 4, and time 0.75 lies three quarters of
    // the way to the square.
    EXPECT_EQ(history.Evaluate(-0.25f, 2), 3.5f); // 4 - (4 - 2) * 0.25
    // The newest curve already has time 1, and an equal time is refused just as an earlier one
    // would be.
    EXPECT_FALSE(history.AddCurve(1, identity));
}

TEST(SweptCurvesFunctionTest, AClonesCurvesAreItsOwn)
{
    std::unique_ptr<CSweptCurvesFunction> source = MakeHistory();
    std::unique_ptr<IBinaryFunction> clone(source->Clone());
    // The source goes before the first read, so a clone that shared its curves would read
    // destroyed objects here.
    source.reset();
    EXPECT_EQ(clone->Evaluate(-0.5f, 0), 2);
    EXPECT_TRUE(static_cast<CSweptCurvesFunction*>(clone.get())->AddCurve(3, CConstantFunction(5)));
    // With capacity 2 the curve at time 3 pushes out the one at time 1. Offset -0.5 is then time
    // 2.5, between 3 and 5.
    EXPECT_EQ(clone->Evaluate(-0.5f, 0), 4);
}

TEST(SweptCurvesFunctionTest, RoundTripRecreatesTheCurvesThroughTheFactory)
{
    std::unique_ptr<CSweptCurvesFunction> source(new CSweptCurvesFunction());
    source->SetCapacity(4); // two slots stay empty and are stored as null
    source->AddCurve(1, TFunction<&FunctionsLibrary::Square>());
    source->AddCurve(2, CConstantFunction(3));
    CMemDataObject stream;
    ASSERT_TRUE(source->Serialize(stream));

    CSweptCurvesFunction copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    // Quarter and half steps are exact in a float, so the loop hits the offsets -1 and 0
    // precisely, besides times before and after the stored span.
    for (float t = -2; t <= 0.5f; t += 0.25f)
        for (float x = -2; x <= 2; x += 0.5f)
            EXPECT_EQ(copy.Evaluate(t, x), source->Evaluate(t, x)) << t << ", " << x;
}

TEST(SweptCurvesFunctionTest, InconsistentStreamsLeaveAnEmptyHistoryWithoutCapacity)
{
    CMemDataObject badMask;
    MakeHistory()->Serialize(badMask);
    badMask.WriteInt("mask", 2);

    // A curve of a class the factory does not know.
    CMemDataObject unknownCurve;
    MakeHistory()->Serialize(unknownCurve);
    WriteTwoSlots(unknownCurve, CEntries([](IWriteDataStream& item) {
        item.WriteBool("isNull", false);
        item.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
    }));

    for (CMemDataObject* stream : {&badMask, &unknownCurve})
    {
        std::unique_ptr<CSweptCurvesFunction> history = MakeHistory();
        EXPECT_FALSE(history->DeSerialize(*stream));
        EXPECT_EQ(history->Evaluate(0, 1), 0);
        // Time 10 is later than both times in MakeHistory, so the refusal comes from the missing
        // capacity and not from the time order.
        EXPECT_FALSE(history->AddCurve(10, CConstantFunction(1)));
    }
}

TEST(SweptCurvesFunctionTest, AStoredEmptySlotAmongThePointsReadsAsTheDefault)
{
    std::unique_ptr<CSweptCurvesFunction> source = MakeHistory();
    CMemDataObject stream;
    source->Serialize(stream);
    // Both slots become null while the stored times still describe two points, so reads do reach
    // the empty slots.
    WriteTwoSlots(stream, CEntries([](IWriteDataStream& item) { item.WriteBool("isNull", true); }));

    CSweptCurvesFunction history;
    ASSERT_TRUE(history.DeSerialize(stream));
    EXPECT_EQ(history.Evaluate(0, 1), 0);
    EXPECT_EQ(history.Evaluate(-0.5f, 1), 0);
}

} // namespace

} // namespace SweptCurvesFunctionTests
