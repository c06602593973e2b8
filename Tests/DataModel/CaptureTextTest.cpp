/*
 * Checks that a text notifies on each write, even of equal text, and that null reads back as an
 * empty string.
 */
#include "Zelvo/DataModel/CaptureText.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace CaptureTextTests {

using Zelvo::DataModel::CCaptureText;

namespace {

TEST(CaptureText, EverySetNotifiesAndNullReadsAsEmpty)
{
    CCaptureText text(nullptr);
    EXPECT_STREQ("", text.GetValue());
    CEventRecorder events;
    events.Listen(text.GetValueChangedEvent(), "changed");

    text.SetValue("12.5");
    text.SetValue("12.5");
    // The argument points into the current text, past "12.", so the write must read it before
    // overwriting it.
    text.SetValue(text.GetValue() + 3);
    EXPECT_EQ("changed changed changed ", events.Take());
    EXPECT_STREQ("5", text.GetValue());

    text.SetValue(nullptr);
    EXPECT_STREQ("", text.GetValue());
}

} // namespace

} // namespace CaptureTextTests
