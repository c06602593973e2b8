/*
 * Checks that a capture string stores and announces a text only when it differs from the present
 * one, with null counting as the empty text. A subclass logs what reaches StoreValue while an
 * event recorder logs the notifications, so a skipped write can be told from a stored one. The
 * read-only variant is only read back.
 */
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace CaptureStringTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// Records every text that reaches the store, as the enumeration-text builder reacts to them.
class CRecordingString : public CCaptureString
{
public:
    void StoreValue(const char* text) override
    {
        // Null is logged under its own name because it reaches the store unconverted; the empty
        // text would otherwise look the same.
        stored += std::string(text != nullptr ? text : "(null)") + " ";
        CCaptureString::StoreValue(text);
    }

    std::string stored;
};

TEST(CaptureString, StoresAndNotifiesOnlyANewText)
{
    CRecordingString text;
    CEventRecorder events;
    std::string seen;
    events.Listen(text.GetValueChangedEvent(), "changed", [&] { seen = text.GetValue(); });

    const struct
    {
        const char* set;
        const char* events;
    } steps[] = {
        {nullptr, ""},
        {"", ""},
        {"Preset 1", "changed "},
        {"Preset 1", ""},
        {nullptr, "changed "},
    };
    for (const auto& step : steps)
    {
        // The string starts out empty, so the first two steps change nothing. Take also empties
        // the log, which keeps the steps independent.
        text.SetValue(step.set);
        EXPECT_EQ(step.events, events.Take()) << (step.set != nullptr ? step.set : "(null)");
        EXPECT_STREQ(step.set != nullptr ? step.set : "", text.GetValue());
    }
    EXPECT_EQ("Preset 1 (null) ", text.stored);
    EXPECT_EQ("", seen);

    text.SetValue("Preset 2");
    EXPECT_EQ("Preset 2", seen);
    // The argument points into the string's own text: "Preset 2" from index 7 is "2". The new text
    // has to be taken before the old storage is overwritten or released.
    text.SetValue(text.GetValue() + 7);
    EXPECT_STREQ("2", text.GetValue());
}

TEST(CaptureString, AReadOnlyStringKeepsItsInitialText)
{
    const CConstCaptureString none(nullptr);
    const CConstCaptureString url("https://example/manual");
    EXPECT_STREQ("", none.GetValue());
    EXPECT_STREQ("https://example/manual", url.GetValue());
    EXPECT_STREQ("", url.GetInfo().GetDefault());
}

} // namespace

} // namespace CaptureStringTests
