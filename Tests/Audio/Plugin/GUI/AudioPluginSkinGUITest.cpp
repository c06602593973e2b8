#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include <gtest/gtest.h>

namespace {

using Zelvo::Audio::Plugin::CAudioPluginSkinGUI;

TEST(AudioPluginSkinGUI, StartsClosedWithTheGlobalSkinAndNoText)
{
    CAudioPluginSkinGUI gui;
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_EQ(nullptr, gui.GetNativeHandle());
    EXPECT_STREQ("", gui.GetText());
    EXPECT_EQ(nullptr, gui.GetUndoAction());
}

} // namespace
