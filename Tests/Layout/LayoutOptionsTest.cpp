/*
 * Checks the option record of a child: its defaults, which setter calls raise the changed event,
 * and what a copy carries over. A small listener counts the events, so each test compares a
 * running total after a series of calls.
 */
#include "Zelvo/Layout/LayoutOptions.h"

#include "Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LayoutOptionsTests {

using namespace Zelvo::Layout;

namespace {

// Counts the changed events of options while it lives.
struct CChanges
{
    // The listener is registered by address and removed in the destructor, so the options must
    // outlive this object. The tests declare them first for that reason.
    explicit CChanges(ILayoutOptions& options) : options(options), command(this, &CChanges::OnChanged)
    {
        options.GetChangedEvent().AddListener(&command);
    }
    ~CChanges() { options.GetChangedEvent().RemoveListener(&command); }
    void OnChanged() { ++count; }

    ILayoutOptions& options;
    Zelvo::Core::TCommand<CChanges> command;
    int count = 0;
};

} // namespace

TEST(LayoutOptionsTest, DefaultsCentreWithNothingFixedRelativeOrWeighted)
{
    const CLayoutOptions options;
    EXPECT_EQ(1, options.GetHAlign());
    EXPECT_EQ(1, options.GetVAlign());
    EXPECT_FALSE(options.IsFixedXSet());
    EXPECT_FALSE(options.IsFixedYSet());
    EXPECT_EQ(-1.0f, options.GetRelativeWidth());
    EXPECT_EQ(-1.0f, options.GetRelativeHeight());
    EXPECT_EQ(0.0f, options.GetWeight());
}

// Setting a default again raises nothing, while four real changes raise four events. The first NaN
// replaces -1 and is the fifth. Since NaN never equals itself, a plain comparison would report the
// second one too.
TEST(LayoutOptionsTest, SettersNotifyOnlyChanges)
{
    CLayoutOptions options;
    CChanges changes(options);
    options.SetHAlign(1);
    options.SetVAlign(1);
    options.SetWeight(0.0f);
    options.SetRelativeWidth(-1.0f);
    EXPECT_EQ(0, changes.count);

    options.SetHAlign(2);
    options.SetVAlign(0);
    options.SetWeight(2.0f);
    options.SetRelativeHeight(0.5f);
    EXPECT_EQ(4, changes.count);
    options.SetRelativeWidth(std::nanf(""));
    options.SetRelativeWidth(std::nanf("")); // a NaN again is no change
    EXPECT_EQ(5, changes.count);
}

// The offset and its fixed flag are separate: the first SetFixedX(0) changes only the flag and
// still notifies, the second changes neither. Two different y values bring the count to 3.
TEST(LayoutOptionsTest, SettingAFixedOffsetMarksItFixedEvenAtTheSameValue)
{
    CLayoutOptions options;
    CChanges changes(options);
    options.SetFixedX(0); // the value it has, but not yet fixed
    EXPECT_TRUE(options.IsFixedXSet());
    EXPECT_EQ(1, changes.count);
    options.SetFixedX(0);
    EXPECT_EQ(1, changes.count);
    options.SetFixedY(7);
    options.SetFixedY(8);
    EXPECT_EQ(3, changes.count);

    const CLayoutOptions copy(options); // every value, fixed flags included
    EXPECT_TRUE(copy.IsFixedXSet());
    EXPECT_TRUE(copy.IsFixedYSet());
    EXPECT_EQ(8, copy.GetFixedY());
}

} // namespace LayoutOptionsTests
