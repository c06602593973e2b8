/*
 * Checks that a viewer reads its source string live and relays changes of text, and that a control
 * also writes edits and gestures through to its target. Each test wires real strings to a viewer
 * or control, then compares an event log or call counts. Strings must outlive whatever is
 * connected to them, so declaration order and the last Connect matter.
 */
#include "Zelvo/DataModel/Controls/StringViewer.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace StringViewerTests {

using namespace Zelvo::DataModel::Controls;
using Zelvo::DataModel::Objects::CCaptureString;

namespace {

// A string that counts the gestures that reach it.
class CCountingString : public CCaptureString
{
public:
    void BeginCapture() override
    {
        // Counted before the base class runs, so a repeated call shows up even if the base does
        // nothing with it.
        ++begins;
        CCaptureString::BeginCapture();
    }
    void EndCapture() override
    {
        ++ends;
        CCaptureString::EndCapture();
    }
    int begins = 0;
    int ends = 0;
};

TEST(StringViewer, ReadsThroughAndRelaysEveryChangeOfItsSource)
{
    CCaptureString first;
    first.SetValue("same");
    first.GetStringInfo().SetName("Title");
    CStringViewer viewer(first);
    CEventRecorder events;
    events.Listen(viewer.GetValueChangedEvent(), "changed");
    EXPECT_STREQ("same", viewer.GetValue());
    EXPECT_STREQ("Title", viewer.GetInfo().GetName());
    first.SetValue("new");
    EXPECT_STREQ("new", viewer.GetValue());
    EXPECT_EQ("changed ", events.Take());

    CCaptureString second;
    second.SetValue("new");
    // Connect compares texts: "new" to "new" is silent, while "new" to "other" below fires one
    // event.
    viewer.Connect(second);
    EXPECT_EQ("", events.Take()) << "the same text";
    CCaptureString third;
    third.SetValue("other");
    viewer.Connect(third);
    EXPECT_EQ("changed ", events.Take());
    second.SetValue("unheard");
    EXPECT_EQ("", events.Take());
    // The viewer is destroyed after second and third, so it goes back to first, which outlives it.
    viewer.Connect(first);
}

TEST(StringViewer, KeepsAGestureStateOfItsOwn)
{
    CCaptureString source;
    CStringViewer viewer(source);
    CStringControl control(source);
    control.BeginCapture();
    EXPECT_TRUE(source.IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured()) << "a viewer is never captured";
    control.EndCapture();
}

TEST(StringControl, PassesEditsAndGesturesToItsTargetOncePerChange)
{
    CCountingString target;
    CStringControl control(target);
    CEventRecorder events;
    events.Listen(control.GetValueChangedEvent(), "changed");
    // The check runs inside the event, where a count of 0 proves the target has not yet been told.
    events.Listen(control.GetBeginCaptureEvent(), "begin", [&] { EXPECT_EQ(0, target.begins) << "the view model's event first"; });
    events.Listen(control.GetEndCaptureEvent(), "end");
    control.EndCapture();
    EXPECT_EQ(0, target.ends) << "no gesture to end";
    control.BeginCapture();
    // A nested begin is absorbed, so begins stays at 1 and a single end closes the gesture.
    control.BeginCapture();
    EXPECT_EQ(1, target.begins);
    control.SetValue("typed");
    EXPECT_STREQ("typed", target.GetValue());
    control.SetValue("typed");
    control.EndCapture();
    EXPECT_EQ(1, target.ends);
    EXPECT_EQ("begin changed end ", events.Take()) << "the unchanged text fires nothing";
    EXPECT_EQ(&target, control.GetTarget());
}

TEST(StringControl, ConnectMovesEditsWithoutEndingTheGesture)
{
    CCountingString first;
    CCountingString second;
    CStringControl control(first);
    control.BeginCapture();
    control.Connect(second);
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_EQ(0, first.ends);
    control.SetValue("x");
    EXPECT_STREQ("x", second.GetValue());
    EXPECT_STREQ("", first.GetValue());
    control.EndCapture();
    EXPECT_EQ(1, second.ends);
    // The control's end went to second, so the gesture begun on first is closed by hand.
    first.EndCapture();
}

} // namespace

} // namespace StringViewerTests
