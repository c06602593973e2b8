/*
 * Checks when the message object raises its changed event. The single setters and SetMessage stay
 * silent if nothing differs, and SetMessage can be forced to notify regardless. The recorder
 * collects event names in order and Take empties it, so each expectation covers only the calls
 * since the previous one.
 */
#include "Zelvo/Audio/Plugin/MIDICCMessage.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace MIDICCMessageTests {

using namespace Zelvo::Audio::Plugin;

namespace {

TEST(MIDICCMessage, StartsEmptyAndNotifiesEachRealChange)
{
    CMIDICCMessage message;
    EXPECT_EQ(0, message.GetChannel());
    EXPECT_EQ(0, message.GetNumber());
    EXPECT_EQ(0, message.GetValue());

    CEventRecorder events;
    events.Listen(message.GetChangedEvent(), "changed");
    message.SetChannel(0);
    message.SetNumber(0);
    message.SetValue(0);
    EXPECT_EQ("", events.Take());
    // Three setters make three events; SetMessage exists to change all three fields with one.
    message.SetChannel(3);
    message.SetNumber(7);
    message.SetValue(100);
    EXPECT_EQ("changed changed changed ", events.Take());
}

TEST(MIDICCMessage, SetMessageNotifiesOnceAndAlwaysWhenForced)
{
    CMIDICCMessage source;
    source.SetMessage(2, 74, 64, false);
    CMIDICCMessage last;
    CEventRecorder events;
    events.Listen(last.GetChangedEvent(), "changed");

    // Channel, number and value all differ from the empty message, yet only one event follows.
    last.SetMessage(source, false);
    EXPECT_EQ("changed ", events.Take());
    EXPECT_EQ(2, last.GetChannel());
    EXPECT_EQ(74, last.GetNumber());
    EXPECT_EQ(64, last.GetValue());

    last.SetMessage(source, false);
    EXPECT_EQ("", events.Take());
    // The same control change in two blocks is two events for whoever watches the input.
    last.SetMessage(source, true);
    // The overload taking plain numbers must honour the force flag just like the one copying
    // another message.
    last.SetMessage(2, 74, 64, true);
    EXPECT_EQ("changed changed ", events.Take());
}

} // namespace

} // namespace MIDICCMessageTests
