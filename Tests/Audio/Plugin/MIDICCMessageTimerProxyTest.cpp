/*
 * Checks the proxy that passes a message's values straight through but holds its changed events
 * back until a timer tick. A source change only marks the proxy as changed; the next tick raises
 * one event and clears the mark. The fake provider ticks when told to, so no test waits for real
 * time.
 */
#include "Zelvo/Audio/Plugin/MIDICCMessageTimerProxy.h"

#include "Support/EventRecorder.h"
#include "System/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace MIDICCMessageTimerProxyTests {

using namespace Zelvo::Audio::Plugin;
using ZelvoTest::CFakeTimerProvider;

namespace {

// Gives null unless exactly one timer is registered, so a missing timer and a leftover second one
// both show up in the checks.
Zelvo::Core::ICommand* OnlyTimer(const CFakeTimerProvider& timers)
{
    return timers.registered.size() == 1 ? timers.registered.begin()->first : nullptr;
}

TEST(MIDICCMessageTimerProxy, ForwardsTheSourceAndNotifiesOncePerTickAfterChanges)
{
    CMIDICCMessage source;
    CFakeTimerProvider timers;
    CConstMIDICCMessageTimerProxy proxy(source, &timers);
    EXPECT_EQ(50, proxy.GetRefreshTime());
    EXPECT_EQ(50, timers.PeriodOf(OnlyTimer(timers)));

    CEventRecorder events;
    events.Listen(proxy.GetChangedEvent(), "proxy");
    timers.Tick();
    EXPECT_EQ("", events.Take());

    // Three forced messages arrive between two ticks. The proxy already reads 22, the latest
    // value, but its listener hears nothing until the tick, and then only once.
    source.SetMessage(4, 10, 20, true);
    source.SetMessage(4, 10, 21, true);
    source.SetMessage(4, 10, 22, true);
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(22, proxy.GetValue());
    timers.Tick();
    EXPECT_EQ("proxy ", events.Take());
    EXPECT_EQ(4, proxy.GetChannel());
    EXPECT_EQ(10, proxy.GetNumber());
    // A tick with no change since the last one stays silent, which shows that the mark was
    // cleared.
    timers.Tick();
    EXPECT_EQ("", events.Take());
}

TEST(MIDICCMessageTimerProxy, ANewRefreshTimeReplacesTheTick)
{
    CMIDICCMessage source;
    CFakeTimerProvider timers;
    CConstMIDICCMessageTimerProxy proxy(source, &timers);
    proxy.SetRefreshTime(200);
    EXPECT_EQ(200, proxy.GetRefreshTime());
    // If the old timer stayed registered beside the new one, OnlyTimer would give null and the
    // test would stop here.
    ASSERT_NE(nullptr, OnlyTimer(timers));
    EXPECT_EQ(200, timers.PeriodOf(OnlyTimer(timers)));

    CEventRecorder events;
    events.Listen(proxy.GetChangedEvent(), "proxy");
    source.SetValue(1);
    timers.Tick();
    EXPECT_EQ("proxy ", events.Take());
}

TEST(MIDICCMessageTimerProxy, DestructionLeavesTheSourceAndTheTimerProvider)
{
    CMIDICCMessage source;
    CFakeTimerProvider timers;
    // Held by pointer so that the proxy can die while the source and the provider live on; it
    // refers to both.
    auto proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(source, &timers);
    proxy.reset();
    EXPECT_TRUE(timers.registered.empty());
    // A change after the proxy died reaches no listener of it.
    source.SetValue(5);
    timers.Tick();
}

} // namespace

} // namespace MIDICCMessageTimerProxyTests
