/*
 * Checks the conversion between control change data and parameter values in both directions, and
 * the handling of the raw three-byte messages around it. Input goes through decoding, matching
 * against a setting and mapping into the setting's range; output goes from a value through the
 * curve to a data byte and then into a message. The functions get all they need from their
 * arguments, so the tests need no fixture and no order. Channels count from 1 in settings, while
 * the status byte stores them from 0.
 */
#include "Zelvo/Audio/Plugin/MIDICCMapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace MIDICCMappingTests {

using namespace Zelvo::Audio::Plugin;

namespace {

// Settings are enabled here because a disabled one matches no message. The default channel 0 means
// any channel for input, but cannot be sent to.
CMIDICCSetting Setting(int curve, float min, float max, int channel = 0, int number = 0)
{
    CMIDICCSetting setting;
    setting.SetEnabled(true);
    setting.SetCurve(curve);
    setting.SetMin(min);
    setting.SetMax(max);
    setting.SetChannel(channel);
    setting.SetNumber(number);
    return setting;
}

// The data byte is divided by 127, shaped by the curve and then scaled to the range. For curve 4,
// 32/127 is 0.252, its square root 0.50196, which gives 50.196 in 0 to 100; curve 8 squares it
// instead and gives 6.349.
TEST(MIDICCMapping, IncomingValuesFollowTheResponseCurve)
{
    const struct
    {
        int curve;
        float min, max;
        int value;
        float expected;
    } cases[] = {
        {6, 0.0f, 1.0f, 64, 0.50394f},
        {6, 0.0f, 1.0f, 0, 0.0f},
        {6, 0.0f, 1.0f, 127, 1.0f},
        {6, -24.0f, 6.0f, 127, 6.0f},
        {4, 0.0f, 100.0f, 127, 100.0f},
        {4, 0.0f, 100.0f, 32, 50.196f},
        {8, 0.0f, 100.0f, 32, 6.349f},
        {12, 0.0f, 1.0f, 127, 1.0f},
        {0, 0.0f, 1.0f, 127, 1.0f},
        {0, 0.0f, 1.0f, 13, 0.6713f},
        // Indices without a curve of their own are linear.
        {3, 0.0f, 1.0f, 64, 0.50394f},
        {9, 0.0f, 1.0f, 64, 0.50394f},
        {42, 0.0f, 1.0f, 64, 0.50394f},
        // A reversed range maps downwards.
        {6, 1.0f, 0.0f, 127, 0.0f},
    };
    for (const auto& test : cases)
        EXPECT_NEAR(test.expected, ControlChangeToValue(Setting(test.curve, test.min, test.max), test.value), 1e-3f)
            << "curve " << test.curve << " value " << test.value;
}

TEST(MIDICCMapping, OutputValuesBecomeDataBytes)
{
    // NaN fails every ordered comparison, so it needs a defined result before it becomes an
    // integer; the table expects 127.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int curve;
        float min, max;
        float value;
        int expected;
    } cases[] = {
        {6, 0.0f, 1.0f, 0.5f, 64},
        {6, 0.0f, 1.0f, 0.0f, 0},
        {6, 0.0f, 1.0f, 1.0f, 127},
        {6, 0.0f, 1.0f, -3.0f, 0},
        {6, 0.0f, 1.0f, 3.0f, 127},
        {6, 0.0f, 1.0f, nan, 127},
        {6, -60.0f, 0.0f, -30.0f, 64},
        // Equal limits: only the offset from min counts.
        {6, 0.5f, 0.5f, 0.75f, 32},
        {6, 0.5f, 0.5f, 2.0f, 127},
        {8, 0.0f, 1.0f, 0.5f, 32},
        {4, 0.0f, 1.0f, 0.25f, 64},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.expected, ValueToControlChangeData(Setting(test.curve, test.min, test.max), test.value))
            << "curve " << test.curve << " value " << test.value;
}

TEST(MIDICCMapping, InputSettingsMatchTheirControllerOnTheirChannelOrOnAny)
{
    const CMIDICCSetting any = Setting(6, 0, 1, 0, 7);
    const CMIDICCSetting fifth = Setting(6, 0, 1, 5, 7);
    for (int channel = 1; channel <= 16; ++channel)
    {
        EXPECT_TRUE(MatchesControlChange(any, channel, 7)) << channel;
        EXPECT_EQ(channel == 5, MatchesControlChange(fifth, channel, 7)) << channel;
        EXPECT_FALSE(MatchesControlChange(any, channel, 8)) << channel;
    }
    CMIDICCSetting disabled = Setting(6, 0, 1, 0, 7);
    disabled.SetEnabled(false);
    EXPECT_FALSE(MatchesControlChange(disabled, 1, 7));
    // A channel above 16 matches nothing; it is not treated as any channel.
    EXPECT_FALSE(MatchesControlChange(Setting(6, 0, 1, 17, 7), 1, 7));
}

TEST(MIDICCMapping, OnlyControlChangesAreDecoded)
{
    int channel = -1, number = -1, value = -1;
    // The low four bits of 0xB4 are 4, so the channel is 5. The top bit of each data byte is
    // dropped: 0x87 becomes 7 and 0xC0 becomes 64.
    EXPECT_TRUE(DecodeControlChange(0xB4, 0x87, 0xC0, channel, number, value));
    EXPECT_EQ(5, channel);
    EXPECT_EQ(7, number);
    EXPECT_EQ(64, value);
    EXPECT_TRUE(DecodeControlChange(0xBF, 1, 2, channel, number, value));
    EXPECT_EQ(16, channel);
    // Only the high four bits decide the message type, so 0x0B is refused although it contains a
    // B.
    for (unsigned char status : {0x90, 0x80, 0xE0, 0xC0, 0xF8, 0x0B})
        EXPECT_FALSE(DecodeControlChange(status, 1, 2, channel, number, value)) << int(status);
}

TEST(MIDICCMapping, OutputMessagesAreSentOnlyWhereTheyAreControlChanges)
{
    unsigned char message[3] = {0, 0, 0};
    EXPECT_TRUE(EncodeControlChange(Setting(6, 0, 1, 2, 74), 0.5f, message));
    EXPECT_EQ(0xB1, message[0]);
    EXPECT_EQ(74, message[1]);
    EXPECT_EQ(64, message[2]);
    EXPECT_TRUE(EncodeControlChange(Setting(6, 0, 1, 16, 0), 1.0f, message));
    EXPECT_EQ(0xBF, message[0]);

    const struct
    {
        // Each pair breaks one limit: channels must be 1 to 16 and numbers 0 to 127.
        int channel, number;
    } unsendable[] = {{0, 1}, {17, 1}, {-1, 1}, {1, 128}, {1, -1}};
    for (const auto& test : unsendable)
    {
        // Starts with values no sendable message begins with, so a first byte written before the
        // refusal would show.
        unsigned char untouched[3] = {1, 2, 3};
        EXPECT_FALSE(EncodeControlChange(Setting(6, 0, 1, test.channel, test.number), 0.5f, untouched))
            << test.channel << " " << test.number;
        EXPECT_EQ(1, untouched[0]);
    }
}

} // namespace

} // namespace MIDICCMappingTests
