/*
 * Checks what a controller holds after construction with a number of inputs and a number of
 * outputs. The input settings follow the first count; the output and automation settings both
 * follow the second. The getters hand out references to the controller's own objects, so a change
 * through one is seen through the others.
 */
#include "Zelvo/Audio/Plugin/MIDIController.h"

#include <gtest/gtest.h>

namespace MIDIControllerTests {

using namespace Zelvo::Audio::Plugin;

namespace {

TEST(MIDIController, HoldsOneDefaultSettingPerParameterAndAnEmptyLastMessage)
{
    CMIDIController controller(49, 3);
    EXPECT_EQ(49, controller.GetInputCCSettings().GetCount());
    EXPECT_EQ(3, controller.GetOutputCCSettings().GetCount());
    EXPECT_EQ(3, controller.GetAutomationSettings().GetCount());
    // 48 is the last valid index of 49. Input mappings start disabled, while automation starts
    // enabled.
    EXPECT_FALSE(controller.GetInputCCSettings().GetAt(48).IsEnabled());
    EXPECT_EQ(6, controller.GetOutputCCSettings().GetAt(2).GetCurve());
    EXPECT_TRUE(controller.GetAutomationSettings().GetAt(2).IsEnabled());

    IConstMIDICCMessage& last = controller.GetLastMessage();
    EXPECT_EQ(0, last.GetChannel());
    EXPECT_EQ(0, last.GetNumber());
    EXPECT_EQ(0, last.GetValue());
    // The message is written through one getter and read through the reference taken earlier, so
    // both must refer to the same object.
    controller.GetReceivedMessage().SetValue(9);
    EXPECT_EQ(9, last.GetValue());

    // Both views are the same collection.
    const CMIDIController& constView = controller;
    controller.GetInputCCSettings().GetAt(0).SetNumber(12);
    EXPECT_EQ(12, constView.GetInputCCSettings().GetAt(0).GetNumber());
}

TEST(MIDIController, WithoutOutputsTheOutputListsAreEmpty)
{
    // Zero outputs is a valid count and gives empty lists.
    CMIDIController controller(1, 0);
    EXPECT_EQ(1, controller.GetInputCCSettings().GetCount());
    EXPECT_EQ(0, controller.GetOutputCCSettings().GetCount());
    EXPECT_EQ(0, controller.GetAutomationSettings().GetCount());
}

} // namespace

} // namespace MIDIControllerTests
