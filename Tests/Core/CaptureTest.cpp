/*
 * Checks a two-state capture object that raises an event when it becomes captured and another when
 * it is released. A recorder listens to both events and collects their names in order, so that a
 * sequence of calls can be compared as one text.
 */
#include "Zelvo/Core/Capture.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace CaptureTests {

using Zelvo::Core::CCapture;

namespace {

// Runs a sequence of "b" (BeginCapture) and "e" (EndCapture) calls on a fresh capture state.
std::string EventsOf(const char* calls)
{
    CCapture capture;
    CEventRecorder events;
    events.Listen(capture.GetBeginCaptureEvent(), "begin");
    events.Listen(capture.GetEndCaptureEvent(), "end");
    for (const char* call = calls; *call != 0; ++call)
    {
        // Any letter other than "b" counts as an end call.
        if (*call == 'b')
            capture.BeginCapture();
        else
            capture.EndCapture();
    }
    // Take leaves a space after each event name, so the state word can follow directly.
    return events.Take() + (capture.IsCaptured() ? "captured" : "released");
}

TEST(Capture, OnlyAChangeOfTheCapturedStateNotifies)
{
    // Captures are not counted: in "bbe" the second begin changes nothing, and a single end
    // releases.
    const struct
    {
        const char* calls;
        const char* expected;
    } cases[] = {
        {"", "released"},
        {"e", "released"},
        {"b", "begin captured"},
        {"bb", "begin captured"},
        {"bbe", "begin end released"},
        {"bee", "begin end released"},
        {"bebe", "begin end begin end released"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, EventsOf(c.calls)) << c.calls;
}

TEST(Capture, ListenersSeeTheNewStateAndCannotNotifyTwice)
{
    CCapture capture;
    CEventRecorder events;
    // Both flags start opposite to the expected result, so a listener that did not run fails the
    // test.
    bool capturedDuringBegin = false;
    bool capturedDuringEnd = true;
    events.Listen(capture.GetBeginCaptureEvent(), "begin", [&] {
        capturedDuringBegin = capture.IsCaptured();
        // This nested call finds the state already captured and raises nothing. If the state were
        // set after the notification, the listener would call itself without end.
        capture.BeginCapture();
    });
    events.Listen(capture.GetEndCaptureEvent(), "end", [&] { capturedDuringEnd = capture.IsCaptured(); });

    capture.BeginCapture();
    capture.EndCapture();
    EXPECT_EQ("begin end ", events.Take());
    EXPECT_TRUE(capturedDuringBegin);
    EXPECT_FALSE(capturedDuringEnd);
}

} // namespace

} // namespace CaptureTests
