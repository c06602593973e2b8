#include "Zelvo/Containers/ValueVectors.h"

#include <gtest/gtest.h>

#include <memory>

namespace ValueVectorsTests {

using namespace Zelvo::Containers;
using Zelvo::Core::CCharString;

namespace {

// A function object as the curves are: evaluated through an interface and
// cloned into a new object of the same state. Counts live instances.
class ICurve
{
public:
    virtual float Evaluate(float x) const = 0;
    virtual ICurve* Clone() const = 0;
    virtual ~ICurve() {}
};

class CLine : public ICurve
{
public:
    explicit CLine(float slope) : slope(slope) { ++live; }
    CLine(const CLine& other) : ICurve(), slope(other.slope) { ++live; }
    ~CLine() override { --live; }

    float Evaluate(float x) const override { return slope * x; }
    ICurve* Clone() const override { return new CLine(*this); }

    float slope;
    static int live;
};

int CLine::live = 0;

TEST(TPointersValueVector, ShowsBorrowedFunctionsAndNeverFreesThem)
{
    CLine first(1), second(2);
    {
        TPointersValueVector<const ICurve> curves(2);
        ASSERT_EQ(2, curves.GetCount());
        curves.GetPointers()[0] = &first;
        curves.GetPointers()[1] = &second;
        EXPECT_EQ(&first, &curves.GetValue(0));
        EXPECT_FLOAT_EQ(6.0f, curves.GetValue(1).Evaluate(3));

        // The owner rewrites entries in place.
        curves.GetPointers()[0] = &second;
        EXPECT_EQ(&second, &curves.GetValue(0));
    }
    EXPECT_EQ(2, CLine::live);
}

TEST(TPointersValueVector, SetValueStoresACloneThatTheVectorFrees)
{
    {
        TPointersValueVector<ICurve> curves(2);
        CLine borrowed(5);
        curves.GetPointers()[0] = &borrowed;
        curves.GetPointers()[1] = &borrowed;
        {
            CLine given(3);
            curves.SetValue(1, given);
            EXPECT_NE(static_cast<const ICurve*>(&given), &curves.GetValue(1));
        }
        // The given object is gone; the vector reads its own copy.
        EXPECT_FLOAT_EQ(6.0f, curves.GetValue(1).Evaluate(2));
        EXPECT_EQ(2, CLine::live);

        // Replacing a stored copy frees it; borrowed entries stay untouched.
        curves.SetValue(1, CLine(4));
        EXPECT_FLOAT_EQ(8.0f, curves.GetValue(1).Evaluate(2));
        EXPECT_EQ(2, CLine::live);
        curves.SetValue(0, borrowed);
        EXPECT_EQ(3, CLine::live);
        EXPECT_NE(static_cast<ICurve*>(&borrowed), curves.GetPointers()[0]);
    }
    EXPECT_EQ(0, CLine::live);
}

TEST(TValueVector, HoldsOwnCopiesOfTexts)
{
    TValueVector<const char*, CCharString> strings(3);
    ASSERT_EQ(3, strings.GetCount());
    EXPECT_STREQ("", strings.GetValue(0));

    {
        std::unique_ptr<char[]> text(new char[4]{'d', 'B', '!', 0});
        strings.SetValue(1, text.get());
    }
    EXPECT_STREQ("dB!", strings.GetValue(1));

    strings.SetValue(1, nullptr);
    EXPECT_STREQ("", strings.GetValue(1));
    strings.SetValue(2, "");
    EXPECT_STREQ("", strings.GetValue(2));
}

} // namespace

} // namespace ValueVectorsTests
