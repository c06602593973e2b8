// The editor's menu in a user's hands: real mouse and keyboard input through the X server (XTest)
// on a display of the program's own.
//   - Each deliverable's editor, opened in this process as a host opens it: the menu button opens
//     the menu with no item highlighted and no pop-up button's arrow; the highlight follows the
//     pointer; resting on "Factory Presets" opens its sub-menu, a click on it keeps it open; a
//     preset clicked there sets the preset's values at once and leaves nothing of the menu on the
//     screen.
//   - A right click on the editor's background opens the menu at the pointer; Escape, a click
//     beside the menu (on a control, which does not take it) and a click on the desktop close it
//     with nothing chosen.
//   - "About", "Preset Settings..." and "Global Settings..." open their window once the menu is
//     off the screen.
//   - A preset saved through "Save Preset..." and its panel: nothing sets the umask, and GNUstep's
//     defaults, synchronised, write nothing into the user's Defaults folder; Control-A in the
//     panel's name field selects the name whole.
//   - tessel-host editor, run until its window is closed, takes a factory preset from the menu;
//     its web items and the legal information hand their page to the desktop's opener (xdg-open
//     found through PATH, here one that takes its time) and leave the editor to its user at once;
//     an opener that fails is told once in a box, its own output kept off the terminal.
//   - tessel-host editor's menus worked by the keys alone: Return opens the Bands field's menu
//     and the editor's, the arrows move the highlight and open and close "Factory Presets",
//     Return chooses, Escape chooses nothing, and so does Return with nothing highlighted; however
//     the keys closed a menu (or a box opened from it), the keys reach the control under the
//     resting pointer at once.
// While the menu is up it holds the run loop: the user's steps come from work posted to the main
// thread (XTest::CHand).
// The pictures go to EditorMenu/<test>-<step>.png in the build folder.

#include "EditorSession.h"
#include "Support/BlockingOpener.h"
#include "Support/XTestHand.h"

#import <AppKit/NSMenuView.h>
#import <GNUstepGUI/GSDisplayServer.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace EditorMenuTests {
namespace {

// Calls of umask made while a test counts them. The umask belongs to the whole process: a file
// another thread makes while it is set, even for an instant, takes its permissions from it.
std::atomic<bool> countingUmask{false};
std::atomic<int> umaskCalls{0};

} // namespace
} // namespace EditorMenuTests

// Stands in front of the C library's umask in this program, for GNUstep's calls as for any: seen
// by the libraries (the program's own symbols are hidden).
extern "C" __attribute__((visibility("default"))) mode_t umask(mode_t mask)
{
    if (EditorMenuTests::countingUmask)
        ++EditorMenuTests::umaskCalls;
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace EditorMenuTests {

namespace {

using namespace HostTest;
using XTest::CHand;
using XTest::SImage;

const char* const kPictureFolder = "EditorMenu";

NSMenuView* ViewOf(NSMenu* menu)
{
    return static_cast<NSMenuView*>([menu menuRepresentation]);
}

// Whether the X server shows the menu's window, drawn: what a user sees and acts on.
bool IsUp(XTest::CXTestInput& input, NSMenu* menu)
{
    return menu != nil && XTest::IsDrawn(input, [menu window]);
}

// The X window of the menu, to look at once the menu is gone.
unsigned long XWindowOf(NSMenu* menu)
{
    void* device = [GSCurrentServer() windowDevice:static_cast<int>([[menu window] windowNumber])];
    return reinterpret_cast<unsigned long>(device);
}

// The menu the editor shows whose first item has the title, once the X server shows it drawn.
NSMenu* ShownMenu(XTest::CXTestInput& input, NSString* firstItemTitle)
{
    NSMenu* menu = CocoaTest::ShownMenu(firstItemTitle);
    return IsUp(input, menu) ? menu : nil;
}

// The pixels of a menu's window as the screen shows them.
SImage PictureOf(XTest::CXTestInput& input, NSMenu* menu)
{
    SImage image;
    XTest::CaptureContent(input, [menu window], image);
    return image;
}

// The dark pixels at the end of an item's row in a menu's picture, where GNUstep draws the arrow
// of a sub-menu, and a pop-up button's arrow on the item the button shows.
int DarkPixelsAtTheEnd(const SImage& picture, NSMenu* menu, int index)
{
    const int end = 18; // the arrow's column
    const int border = 2;
    NSMenuView* view = ViewOf(menu);
    const NSRect item = [view convertRect:[view rectOfItemAtIndex:index] toView:nil];
    int dark = 0;
    for (int y = picture.height - static_cast<int>(NSMaxY(item)) + border; y < picture.height - static_cast<int>(NSMinY(item)) - border; ++y)
        for (int x = picture.width - end; x < picture.width - border; ++x)
            dark += y >= 0 && y < picture.height && picture.At(x, y)[0] < 100 && picture.At(x, y)[1] < 100 && picture.At(x, y)[2] < 100;
    return dark;
}

void Save(const SImage& image, const std::string& step)
{
    const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name());
    std::replace(name.begin(), name.end(), '/', '-');
    EXPECT_TRUE(XTest::WritePNG(image, folder + "/" + name + "-" + step + ".png"));
}

// What the editor's view draws now, offscreen: what the screen shows when nothing lies over it.
SImage OwnDrawing(NSView* view)
{
    NSBitmapImageRep* bitmap = CocoaTest::CaptureView(view);
    SImage image;
    if ([bitmap bitsPerSample] != 8 || [bitmap isPlanar] || [bitmap samplesPerPixel] < 3)
        return image;
    image.width = static_cast<int>([bitmap pixelsWide]);
    image.height = static_cast<int>([bitmap pixelsHigh]);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const unsigned char* data = [bitmap bitmapData];
    const size_t samples = static_cast<size_t>([bitmap samplesPerPixel]);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* from = data + static_cast<size_t>(y) * [bitmap bytesPerRow] + x * samples;
            unsigned char* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            std::copy(from, from + 3, pixel);
            pixel[3] = 255;
        }
    return image;
}

// The text between the tags of the first element of that name in the text, or "".
std::string Element(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t begin = text.find(open);
    const size_t end = text.find("</" + name + ">");
    return begin != std::string::npos && end != std::string::npos && end > begin ? text.substr(begin + open.size(), end - begin - open.size())
                                                                                  : std::string();
}

std::string FactoryBank(const std::string& bundle)
{
    std::ifstream file(bundle + " data/Presets/factory.presets");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The values of the factory bank's preset of that index, by host parameter: the preset's
// parameter i is the host's "P<i + 1>" (the master bypass is "P0").
std::map<std::string, double> PresetValues(const std::string& bundle, int preset)
{
    const std::string body = Element(FactoryBank(bundle), "Preset" + std::to_string(preset));
    std::map<std::string, double> values;
    for (int i = 0;; ++i)
    {
        const std::string value = Element(body, "param" + std::to_string(i));
        if (value.empty())
            return values;
        values["P" + std::to_string(i + 1)] = std::stod(value);
    }
}

class EditorMenu : public TInProcessEditorTest<::testing::Test>
{
protected:
    void Open(const SVariant& variant)
    {
        std::string error;
        ASSERT_TRUE(editor.Open(variant.bundle, error)) << error;
        user.reset(new CUser(input, editor));
        ASSERT_TRUE(user->Handled());
        user->MoveTo(2, 2);
        SStrip button;
        ASSERT_TRUE(LoadStrip(variant.bundle, "action_menu.png", 1, button));
        ASSERT_TRUE(user->UntilShows(button, 0, before, menuButtonX, menuButtonY)) << "the menu button";
        Save(before, "before");
        menuButtonX += button.image.width / 2;
        menuButtonY += button.FrameHeight() / 2;
    }

    // Moves the pointer onto the item of a shown menu; injected only.
    void PointAt(NSMenu* menu, int index)
    {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(XTest::MenuItemToRoot(menu, index, x, y));
        input.MoveTo(x, y);
        input.Sync();
    }
    void ClickHere()
    {
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
    }
    // Whether the pointer event of the mask was taken by the menu.
    static bool Taken(unsigned long long mask) { return !XTest::IsWaiting(mask); }

    // Every host parameter's value, by identifier.
    std::map<std::string, double> Values() const
    {
        std::map<std::string, double> values;
        for (int i = 0;; ++i)
        {
            const std::string identifier = "P" + std::to_string(i);
            const double value = editor.Value(identifier);
            if (std::isnan(value))
                return values;
            values[identifier] = value;
        }
    }

    // The screen shows the editor as it draws itself, with nothing of a menu over it.
    void ExpectNothingOver(const std::string& step)
    {
        SImage picture;
        ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), picture));
        Save(picture, step);
        const SImage drawn = OwnDrawing(editor.View());
        ASSERT_EQ(drawn.width, picture.width);
        ASSERT_EQ(drawn.height, picture.height);
        EXPECT_TRUE(AreAlike(drawn, picture, 0, 0, picture.width, picture.height)) << "something of the menu is left on the editor";
    }

    // A gesture that opens the menu, with the steps the user takes in it until it closes; true when
    // every step came. A menu still open after a minute is closed.
    bool WithMenu(const std::function<void()>& opening, std::vector<CHand::SStep> steps)
    {
        steps.push_back({"the menu closed", [] { return !Zelvo::GUI::CPopupMenu::IsAnyTracking(); }, [] {}});
        CHand hand(std::move(steps));
        opening();
        const bool finished = user->Until([&] { return hand.Finished(); });
        EXPECT_TRUE(hand.Done()) << "waited for " << hand.Waiting();
        return finished && hand.Done();
    }

    // "Save Preset..." clicked in the menu the menu button opens, and the user's first act at its
    // panel once the panel takes the keys; then the steps that follow, until the menu's gesture
    // has ended.
    bool WithSavePanel(const std::function<void()>& atPanel, const std::vector<CHand::SStep>& after)
    {
        std::vector<CHand::SStep> steps = {
            {"the menu shown", [&] { return ShownMenu(input, @"Factory Presets") != nil; },
             [&] {
                 NSMenu* menu = ShownMenu(input, @"Factory Presets");
                 const NSInteger index = [menu indexOfItemWithTitle:@"Save Preset..."];
                 ASSERT_GE(index, 0);
                 PointAt(menu, static_cast<int>(index));
                 ClickHere();
             }},
            {"the panel taking the keys",
             [&] {
                 NSWindow* modal = [NSApp modalWindow];
                 return [modal isKindOfClass:[NSSavePanel class]] && XTest::IsDrawn(input, modal)
                        && [[modal firstResponder] isKindOfClass:[NSTextView class]];
             },
             atPanel},
        };
        steps.insert(steps.end(), after.begin(), after.end());
        return WithMenu([&] { user->Click(menuButtonX, menuButtonY); }, std::move(steps));
    }

    CHostedEditor editor;
    std::unique_ptr<CUser> user;
    SImage before;
    int menuButtonX = 0;
    int menuButtonY = 0;
};

class EditorMenuOfEachVariant : public EditorMenu, public ::testing::WithParamInterface<SVariant>
{
};

TEST_P(EditorMenuOfEachVariant, TheMenuButtonOpensTheMenuAndAFactoryPresetClickedIsSetAtOnce)
{
    const SVariant& variant = GetParam();
    Open(variant);
    editor.TakeCalls();
    const int preset = 1;
    // The menus die with the tracking: what is checked afterwards is their X windows.
    NSMenu* menu = nil;
    NSMenu* presets = nil;
    unsigned long menuWindow = 0;
    unsigned long presetsWindow = 0;
    std::string presetName;
    SImage picture;
    ASSERT_TRUE(WithMenu([&] { user->Click(menuButtonX, menuButtonY); },
                         {
                             {"the menu shown", [&] { return (menu = ShownMenu(input, @"Factory Presets")) != nil; },
                              [&] {
                                  picture = PictureOf(input, menu);
                                  Save(picture, "open");
                                  EXPECT_EQ(-1, [ViewOf(menu) highlightedItemIndex]) << "an item highlighted at opening";
                                  EXPECT_EQ(std::vector<int>(), XTest::HighlightedMenuItems(picture, menu)) << "drawn highlighted at opening";
                                  // The sub-menu's arrow beside Factory Presets, whole; no pop-up button's
                                  // arrow beside the last item, About.
                                  EXPECT_LT(6, DarkPixelsAtTheEnd(picture, menu, 0)) << "no arrow beside Factory Presets";
                                  EXPECT_EQ(0, DarkPixelsAtTheEnd(picture, menu, static_cast<int>([menu numberOfItems]) - 1))
                                      << "an arrow beside About";
                                  PointAt(menu, 2);
                              }},
                             {"Set Preset Skin... highlighted", [&] { return [ViewOf(menu) highlightedItemIndex] == 2; },
                              [&] {
                                  picture = PictureOf(input, menu);
                                  Save(picture, "set-preset-skin");
                                  EXPECT_EQ(std::vector<int>{2}, XTest::HighlightedMenuItems(picture, menu));
                                  PointAt(menu, 0);
                              }},
                             {"the factory presets shown on resting",
                              [&] {
                                  presets = [[menu itemAtIndex:0] submenu];
                                  return IsUp(input, presets) && [ViewOf(menu) highlightedItemIndex] == 0;
                              },
                              [&] {
                                  picture = PictureOf(input, menu);
                                  Save(picture, "factory-presets");
                                  EXPECT_EQ(std::vector<int>{0}, XTest::HighlightedMenuItems(picture, menu));
                                  Save(PictureOf(input, presets), "presets");
                                  ClickHere();
                              }},
                             {"the click on Factory Presets taken", [&] { return Taken(NSLeftMouseUpMask); },
                              [&] {
                                  EXPECT_TRUE(IsUp(input, presets)) << "the click closed the sub-menu";
                                  EXPECT_TRUE(IsUp(input, menu)) << "the click closed the menu";
                                  menuWindow = XWindowOf(menu);
                                  presetsWindow = XWindowOf(presets);
                                  presetName = [[[presets itemAtIndex:preset] title] UTF8String];
                                  PointAt(presets, preset);
                              }},
                             {"the preset highlighted", [&] { return [ViewOf(presets) highlightedItemIndex] == preset; },
                              [&] {
                                  picture = PictureOf(input, presets);
                                  Save(picture, "preset");
                                  EXPECT_EQ(std::vector<int>{preset}, XTest::HighlightedMenuItems(picture, presets));
                                  EXPECT_EQ(0, [ViewOf(menu) highlightedItemIndex]) << "Factory Presets stays highlighted";
                                  ClickHere();
                              }},
                         }));
    // Right after the click, before anything else: the host was told of the preset's values, and
    // has them once it granted them.
    const std::vector<TesselHost::SAutomationCall> calls = editor.TakeCalls();
    EXPECT_FALSE(calls.empty()) << "the host heard nothing of the preset";
    editor.Grant();
    const std::map<std::string, double> values = PresetValues(variant.bundle, preset);
    ASSERT_FALSE(values.empty());
    for (const auto& [identifier, value] : values)
        EXPECT_NEAR(value, editor.Value(identifier), 1e-3 * std::max(1.0, std::abs(value))) << presetName << " " << identifier;
    EXPECT_FALSE(input.IsShown(menuWindow));
    EXPECT_FALSE(input.IsShown(presetsWindow));
    EXPECT_EQ(nil, XTest::ShownMenu());
    ExpectNothingOver("chosen");
}

INSTANTIATE_TEST_SUITE_P(Variants, EditorMenuOfEachVariant, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<SVariant>& info) { return std::string(info.param.name); });

TEST_F(EditorMenu, EscapeAndAClickBesideTheMenuCloseItWithNothingChosen)
{
    Open(kVariants[0]);
    SStrip mute;
    ASSERT_TRUE(LoadStrip(kVariants[0].bundle, "button_mute.png", 2, mute));
    int muteX = 0;
    int muteY = 0;
    ASSERT_TRUE(Locate(before, mute, 0, muteX, muteY)) << "band 1's Mute";
    muteX += mute.image.width / 2;
    muteY += mute.FrameHeight() / 2;
    int muteRootX = 0;
    int muteRootY = 0;
    ASSERT_TRUE(XTest::ViewToRoot(editor.View(), muteX, muteY, muteRootX, muteRootY));
    const std::map<std::string, double> values = Values();

    const struct
    {
        const char* name;
        bool rightClick; // on the background; else a click on the menu button
        std::function<void()> dismiss;
    } cases[] = {
        {"escape", true,
         [&] {
             input.Key("Escape");
             input.Sync();
         }},
        {"mute-clicked", false,
         [&] {
             input.MoveTo(muteRootX, muteRootY);
             ClickHere();
         }},
        // Outside every window of the application: the menu holds the pointer while it is up.
        {"desktop-clicked", true,
         [&] {
             input.MoveTo(1270, 1010);
             ClickHere();
         }},
    };
    // The window manager gives the window the user works in the keyboard; the test's display has none.
    input.Focus(input.FindWindow(CHostedEditor::Title));
    for (const auto& dismissal : cases)
    {
        SCOPED_TRACE(dismissal.name);
        editor.TakeCalls();
        unsigned long menuWindow = 0;
        int rootX = 0;
        int rootY = 0;
        ASSERT_TRUE(XTest::ViewToRoot(editor.View(), kBackgroundX, kBackgroundY, rootX, rootY));
        ASSERT_TRUE(WithMenu(
            [&] {
                if (dismissal.rightClick)
                    user->Click(kBackgroundX, kBackgroundY, XTest::eRightButton);
                else
                    user->Click(menuButtonX, menuButtonY);
            },
            {{"the menu shown", [&] { return ShownMenu(input, @"Factory Presets") != nil; },
              [&] {
                  NSMenu* menu = ShownMenu(input, @"Factory Presets");
                  menuWindow = XWindowOf(menu);
                  if (dismissal.rightClick)
                  {
                      // Opened at the pointer.
                      int left = 0;
                      int top = 0;
                      int width = 0;
                      int height = 0;
                      ASSERT_TRUE(input.GetGeometry(menuWindow, left, top, width, height));
                      EXPECT_NEAR(rootX, left, 1);
                      EXPECT_NEAR(rootY, top, 1);
                  }
                  dismissal.dismiss();
              }}}));
        EXPECT_FALSE(input.IsShown(menuWindow));
        EXPECT_EQ(nil, XTest::ShownMenu());
        EXPECT_TRUE(editor.TakeCalls().empty()) << "something was chosen";
        editor.Grant();
        EXPECT_EQ(values, Values());
        user->MoveTo(2, 2);
        ExpectNothingOver(dismissal.name);
        SImage picture;
        ASSERT_TRUE(XTest::CaptureContent(input, editor.Window(), picture));
        EXPECT_TRUE(AreAlike(before, picture, 0, 0, picture.width, picture.height)) << "the editor changed";
    }
}

TEST_F(EditorMenu, TheItemsThatOpenAWindowOpenItOnceTheMenuIsOffTheScreen)
{
    Open(kVariants[0]);
    const struct
    {
        const char* item;
        const char* window; // its title, or its text
        const char* picture;
    } items[] = {
        {"About", "About Halvard's Tessel Mixer (Mono)", "about"},
        {"Preset Settings...", "Halvard's Tessel Mixer (Mono) Current Preset Settings", "preset-settings"},
        {"Global Settings...", "Halvard's Tessel Mixer (Mono) Global Settings", "global-settings"},
    };
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.item);
        unsigned long menuWindow = 0;
        bool menuShownWithTheWindow = true;
        bool trackedWithTheWindow = true;
        std::string title;
        ASSERT_TRUE(WithMenu([&] { user->Click(menuButtonX, menuButtonY); },
                             {
                                 {"the menu shown", [&] { return ShownMenu(input, @"Factory Presets") != nil; },
                                  [&] {
                                      NSMenu* menu = ShownMenu(input, @"Factory Presets");
                                      menuWindow = XWindowOf(menu);
                                      const NSInteger index = [menu indexOfItemWithTitle:[NSString stringWithUTF8String:item.item]];
                                      ASSERT_GE(index, 0);
                                      PointAt(menu, static_cast<int>(index));
                                      ClickHere();
                                  }},
                                 {"the window", [&] { return [NSApp modalWindow] != nil && XTest::IsDrawn(input, [NSApp modalWindow]); },
                                  [&] {
                                      menuShownWithTheWindow = input.IsShown(menuWindow);
                                      trackedWithTheWindow = Zelvo::GUI::CPopupMenu::IsAnyTracking();
                                      NSWindow* modal = [NSApp modalWindow];
                                      std::vector<std::string> texts;
                                      CocoaTest::CollectTexts([modal contentView], texts);
                                      title = [[modal title] UTF8String];
                                      for (const std::string& text : texts)
                                          title += "|" + text;
                                      SImage shown;
                                      EXPECT_TRUE(XTest::CaptureContent(input, modal, shown));
                                      Save(shown, std::string("window-") + item.picture);
                                      Zelvo::GUI::OSXGUIUtils::StopModalRun();
                                  }},
                             }));
        EXPECT_FALSE(menuShownWithTheWindow) << "the menu was still on the screen";
        EXPECT_FALSE(trackedWithTheWindow);
        EXPECT_NE(std::string::npos, title.find(item.window)) << title;
        EXPECT_EQ(nil, [NSApp modalWindow]);
    }
}

// What a folder holds, sorted; nothing for a folder that is not there.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A preset saved through "Save Preset..." and its panel, a name typed and Return: nothing in the
// process sets the umask meanwhile, nor when GNUstep synchronises the application's defaults (as
// it does by itself a moment later and as the application ends), and that writes nothing into
// the user's Defaults folder (GNUstep's panel records the folder it showed there).
TEST_F(EditorMenu, SavingAPresetThroughThePanelSetsNoUmaskAndLeavesNoDefaultsFile)
{
    Open(kVariants[0]);
    const std::string defaults = CocoaTest::Root() + "/home/GNUstep/Defaults";
    fs::create_directories(defaults);
    const std::vector<std::string> before = Names(defaults);
    const std::string name = "Umask Counted";
    const std::string presets = CocoaTest::Library() + "/Preferences/Halvard Audio/TesselMixerMono/Presets";
    umaskCalls = 0;
    countingUmask = true;
    ASSERT_TRUE(WithSavePanel(
        [&] {
            ASSERT_TRUE(input.Type(name));
            ASSERT_TRUE(input.Key("Return"));
            input.Sync();
        },
        {{"the panel closed", [] { return [NSApp modalWindow] == nil; }, [] {}}}));
    EXPECT_TRUE(user->Until([&] { return fs::exists(presets + "/" + name + ".preset"); })) << "no preset saved";
    [[NSUserDefaults standardUserDefaults] synchronize];
    countingUmask = false;
    EXPECT_EQ(0, umaskCalls.load());
    // GNUstep locks the folder while a process synchronises its defaults (a ".lck" that goes with
    // the lock), this one's or the notification server's it started: what stays counts.
    EXPECT_TRUE(user->Until([&] { return Names(defaults) == before; }))
        << "the Defaults folder keeps " << ::testing::PrintToString(Names(defaults));
}

// Control-A in the save panel's name field selects the name whole, as in a desktop editor's
// fields: "Joined", Control-A, "Replaced" and Return save "Replaced.preset" (not a name with
// "Replaced" in front of "Joined", as when Control-A took the caret to the start).
TEST_F(EditorMenu, ControlAInTheSavePanelsNameFieldSelectsTheName)
{
    Open(kVariants[0]);
    const std::string presets = CocoaTest::Library() + "/Preferences/Halvard Audio/TesselMixerMono/Presets";
    std::string shown;
    ASSERT_TRUE(WithSavePanel(
        [&] {
            ASSERT_TRUE(input.Type("Joined"));
            ASSERT_TRUE(input.Key("a", XTest::eControl));
            ASSERT_TRUE(input.Type("Replaced"));
            input.Sync();
        },
        {
            {"the name typed",
             [&] {
                 id field = [[NSApp modalWindow] firstResponder];
                 if (![field isKindOfClass:[NSText class]])
                     return false;
                 shown = [[static_cast<NSText*>(field) string] UTF8String];
                 return shown.size() >= std::string("Replaced").size();
             },
             [&] {
                 ASSERT_TRUE(input.Key("Return"));
                 input.Sync();
             }},
            {"the panel closed", [] { return [NSApp modalWindow] == nil; }, [] {}},
        }));
    EXPECT_EQ("Replaced", shown);
    EXPECT_TRUE(user->Until([&] { return fs::exists(presets + "/Replaced.preset"); }))
        << "no \"Replaced\" preset: " << ::testing::PrintToString(Names(presets));
}

class HostEditorMenu : public CHostEditorTest
{
protected:
    // The pointer comes to rest at x, y of the window (in two moves, as a hand makes several).
    void RestOn(const SPlace& window, int x, int y)
    {
        input.MoveTo(window.left + x + 1, window.top + y);
        input.MoveTo(window.left + x, window.top + y);
        input.Sync();
    }

    // A key struck, sent to the server at once.
    void Key(const char* name)
    {
        EXPECT_TRUE(input.Key(name)) << name;
        input.Sync();
    }

    // The values "Bands" was set to as the host printed them so far ("set Bands 2").
    static std::vector<std::string> SetsOfBands(const CRunningHost& host)
    {
        std::vector<std::string> sets;
        for (const std::string& call : PrintedCalls(host.Output()))
            if (call.rfind("set Bands ", 0) == 0)
                sets.push_back(call);
        return sets;
    }

    // The middles of the Bands field and of the menu button, found on a picture of the editor.
    static ::testing::AssertionResult LocateMenuControls(const SImage& picture, int& bandsX, int& bandsY, int& buttonX,
                                                         int& buttonY)
    {
        SStrip field;
        SStrip button;
        if (!LoadStrip(TESSEL_MONO_BUNDLE, "menu_field.png", 1, field) || !LoadStrip(TESSEL_MONO_BUNDLE, "action_menu.png", 1, button))
            return ::testing::AssertionFailure() << "the strips";
        if (!LocateBandsField(picture, field, bandsX, bandsY))
            return ::testing::AssertionFailure() << "no Bands field";
        if (!Locate(picture, button, 0, buttonX, buttonY))
            return ::testing::AssertionFailure() << "no menu button";
        bandsX += field.image.width / 2;
        bandsY += field.FrameHeight() / 2;
        buttonX += button.image.width / 2;
        buttonY += button.FrameHeight() / 2;
        return ::testing::AssertionSuccess();
    }

    // Waits for a window over every other but those given, drawn: what the host shows over them.
    // A menu is taller than a tooltip, which may come up meanwhile: minHeight tells them apart.
    bool WaitForWindowOver(const std::vector<unsigned long>& below, SPlace& place, int minHeight = 0)
    {
        return WaitFor([&] {
            const unsigned long window = input.TopmostShownWindow();
            return std::find(below.begin(), below.end(), window) == below.end() && Find(window, place) && place.height >= minHeight;
        }) && WaitUntilDrawn(input, place.window);
    }
};

TEST_F(HostEditorMenu, TheEditorCommandTakesAFactoryPresetFromTheMenuOpenedByARightClick)
{
    CRunningHost host(input, scratch, "menu");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));

    input.MoveTo(editor.left + kBackgroundX, editor.top + kBackgroundY);
    input.Press(XTest::eRightButton);
    input.Release(XTest::eRightButton);
    input.Sync();
    SPlace menu;
    ASSERT_TRUE(WaitForWindowOver({host.window}, menu)) << "no menu";
    EXPECT_NEAR(editor.left + kBackgroundX, menu.left, 1);
    EXPECT_NEAR(editor.top + kBackgroundY, menu.top, 1);

    // Resting on the first item, "Factory Presets", opens the presets beside it.
    input.MoveTo(menu.left + 20, menu.top + 10);
    input.Sync();
    SPlace presets;
    ASSERT_TRUE(WaitForWindowOver({host.window, menu.window}, presets)) << "no factory presets";
    EXPECT_NEAR(menu.left + menu.width, presets.left, 1);
    EXPECT_TRUE(input.IsShown(menu.window));

    // The second preset, "Three-Band Split", clicked: the host hears of its values at once.
    const int count = std::stoi(Element(FactoryBank(TESSEL_MONO_BUNDLE), "PresetCount"));
    ASSERT_GT(count, 1);
    const int row = presets.height / count;
    input.MoveTo(presets.left + 20, presets.top + row + row / 2);
    input.Press(XTest::eLeftButton);
    input.Release(XTest::eLeftButton);
    input.Sync();
    ASSERT_TRUE(host.WaitForOutput("set P1 \"Bands\"")) << host.Output();
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window) && !input.IsShown(presets.window); }))
        << "the menu stays on the screen";

    input.RequestClose(host.window);
    const SRun run = host.process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Now P1 \"Bands\" = 3")) << run.out;
}

// The keys work the menus as a desktop's do, in tessel-host editor: Return on the Bands field or
// on the menu button (the pointer resting on it: the keys go to the control under the pointer)
// opens its menu with nothing highlighted; Down from there highlights the first item and Up the
// last, read from the menu's picture; Return chooses the highlighted item and the host hears of it
// at once; another key does nothing, and Escape closes the menu with nothing chosen, as Return
// does with nothing highlighted. Right on
// "Factory Presets" opens the presets with the first one highlighted, Left closes them again. The
// editor shows the bands each choice leaves unveiled: 2 of "Bands", 3 of "Three-Band Split".
TEST_F(HostEditorMenu, TheKeysMoveTheHighlightOpenSubMenusAndChoose)
{
    CRunningHost host(input, scratch, "keys");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));
    // The window manager gives the window the user works in the keyboard; the test's display has none.
    input.Focus(host.window);
    SStrip mute;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_mute.png", 2, mute));
    // The analyser moves: the editor's picture is never the same twice running.
    SImage picture;
    const auto capture = [&] { return input.Capture(editor.left, editor.top, editor.width, editor.height, picture); };
    ASSERT_TRUE(capture());
    int bandsX = 0;
    int bandsY = 0;
    int muteX = 0;
    int muteY = 0;
    int buttonX = 0;
    int buttonY = 0;
    ASSERT_TRUE(LocateMenuControls(picture, bandsX, bandsY, buttonX, buttonY));
    ASSERT_TRUE(Locate(picture, mute, 0, muteX, muteY)) << "band 1's Mute";

    // The Mute buttons the editor shows unveiled (and off), in the row of band 1's.
    const auto unveiledBands = [&](const SImage& shown) {
        int count = 0;
        for (int x = 0; x + mute.image.width <= shown.width; ++x)
            count += IsDrawnAt(shown, mute, 0, x, muteY);
        return count;
    };
    const auto showsBands = [&](int count) {
        return WaitFor([&] { return capture() && unveiledBands(picture) == count; });
    };
    EXPECT_TRUE(showsBands(4)) << "\"Bands\" at its default";
    const auto restOn = [&](int x, int y) { RestOn(editor, x, y); };
    const auto key = [&](const char* name) { Key(name); };
    // The menu Return opens on the control under the pointer, drawn with nothing highlighted; the
    // pointer then leaves it, as a hand that works the keys leaves it where it does not hover the menu.
    const auto openByReturn = [&](int x, int y, int rows, SPlace& menu) {
        restOn(x, y);
        key("Return");
        ASSERT_TRUE(WaitForWindowOver({host.window}, menu, 60)) << "no menu";
        SImage shown;
        ASSERT_TRUE(WaitUntilDrawn(input, menu, shown));
        EXPECT_EQ(std::vector<int>{}, XTest::HighlightedMenuRows(shown, rows)) << "highlighted at opening";
        input.MoveTo(editor.left + kBackgroundX, editor.top + kBackgroundY);
        input.Sync();
    };
    // Where the menu's window is now: GNUstep may show a sub-menu at a place of its own for a moment.
    int step = 0;
    const auto highlights = [&](const SPlace& menu, int rows, int row) {
        SImage shown;
        SPlace now;
        const bool highlighted = WaitFor([&] {
            return Find(menu.window, now) && input.Capture(now.left, now.top, now.width, now.height, shown)
                   && XTest::HighlightedMenuRows(shown, rows) == std::vector<int>{row};
        });
        Save(shown, std::to_string(step++) + "-row-" + std::to_string(row));
        return highlighted;
    };
    const auto setsOfBands = [&] { return SetsOfBands(host); };

    // "Bands": Down, Down and Return choose its second entry, 2.
    const int bandsRows = 7;
    SPlace menu;
    ASSERT_NO_FATAL_FAILURE(openByReturn(bandsX, bandsY, bandsRows, menu));
    key("Down");
    EXPECT_TRUE(highlights(menu, bandsRows, 0)) << "Down from nothing";
    key("Down");
    EXPECT_TRUE(highlights(menu, bandsRows, 1)) << "Down";
    key("Return");
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window); })) << "Return left the menu open";
    EXPECT_TRUE(WaitFor([&] { return setsOfBands() == std::vector<std::string>{"set Bands 2"}; })) << host.Output();
    EXPECT_TRUE(showsBands(2)) << "\"Bands\" chosen as 2";

    // Up from nothing highlights the last entry; D, which resets the field, does nothing in the
    // menu; Escape closes it with nothing chosen.
    ASSERT_NO_FATAL_FAILURE(openByReturn(bandsX, bandsY, bandsRows, menu));
    key("Up");
    EXPECT_TRUE(highlights(menu, bandsRows, bandsRows - 1)) << "Up from nothing";
    key("d");
    key("Escape");
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window); })) << "Escape left the menu open";

    // Return once more with nothing highlighted: the menu closes with nothing chosen.
    ASSERT_NO_FATAL_FAILURE(openByReturn(bandsX, bandsY, bandsRows, menu));
    key("Return");
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window); })) << "Return with nothing highlighted left the menu open";

    // The editor's menu: Down highlights "Factory Presets", Right opens the presets with the first
    // highlighted, Left closes them, Right again and Down highlight the second, Return chooses it.
    const int presetRows = std::stoi(Element(FactoryBank(TESSEL_MONO_BUNDLE), "PresetCount"));
    ASSERT_GT(presetRows, 1);
    ASSERT_NO_FATAL_FAILURE(openByReturn(buttonX, buttonY, kMenuRows, menu));
    key("Down");
    EXPECT_TRUE(highlights(menu, kMenuRows, 0)) << "Down from nothing";
    SPlace presets;
    for (const int pass : {1, 2})
    {
        SCOPED_TRACE(pass);
        key("Right");
        ASSERT_TRUE(WaitForWindowOver({host.window, menu.window}, presets, 60)) << "Right opened no presets";
        EXPECT_TRUE(WaitFor([&] {
            return Find(presets.window, presets)
                   && (std::abs(menu.left + menu.width - presets.left) <= 1 || std::abs(presets.left + presets.width - menu.left) <= 1);
        })) << "the presets are not beside the menu";
        EXPECT_TRUE(highlights(presets, presetRows, 0)) << "the first preset";
        if (pass == 2)
            break;
        key("Left");
        EXPECT_TRUE(WaitFor([&] { return !input.IsShown(presets.window); })) << "Left left the presets open";
        EXPECT_TRUE(input.IsShown(menu.window));
        EXPECT_TRUE(highlights(menu, kMenuRows, 0)) << "\"Factory Presets\" after Left";
    }
    key("Down");
    EXPECT_TRUE(highlights(presets, presetRows, 1)) << "the second preset";
    key("Return");
    EXPECT_TRUE(WaitFor([&] { return !input.IsShown(menu.window) && !input.IsShown(presets.window); })) << "the menu stays";
    EXPECT_TRUE(WaitFor([&] { return setsOfBands() == std::vector<std::string>{"set Bands 2", "set Bands 3"}; })) << host.Output();
    EXPECT_TRUE(showsBands(3)) << "\"Three-Band Split\" chosen";

    const SRun run = host.CloseAndWait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Now P1 \"Bands\" = 3")) << run.out;
}

// With the pointer resting on a control all along, the keys reach that control as soon as a menu
// opened by Return has closed, however the keys closed it, and as soon as a box opened from it
// has: Return opens the Bands menu again after Escape, after Return with nothing highlighted and
// after Return on an item ("1", which D then resets to 4); Return on the menu button opens the menu
// again once "About", chosen by the keys, has shown its box and Return has closed the box. (The
// menu's grab took the pointer away from the control, and its end brought no move back.)
TEST_F(HostEditorMenu, KeysReachTheRestingPointersControlOnceAMenuOrABoxClosedByKeysIsGone)
{
    CRunningHost host(input, scratch, "keys-after-menus");
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));
    SImage picture;
    ASSERT_TRUE(input.Capture(editor.left, editor.top, editor.width, editor.height, picture));
    int bandsX = 0;
    int bandsY = 0;
    int buttonX = 0;
    int buttonY = 0;
    ASSERT_TRUE(LocateMenuControls(picture, bandsX, bandsY, buttonX, buttonY));

    // The pointer comes to rest on a control (in two moves, as a hand makes several), the window
    // holding the keyboard as a window manager gives it to the window a user works in.
    const auto restOn = [&](int x, int y) {
        input.Focus(host.window);
        RestOn(editor, x, y);
    };
    const auto key = [&](const char* name) { Key(name); };
    // Return opens a menu over the editor, with the pointer where it rests.
    SPlace menu;
    const auto returnOpensMenu = [&] {
        key("Return");
        return WaitForWindowOver({host.window}, menu, 60);
    };
    const auto closes = [&](const SPlace& window) { return WaitFor([&] { return !input.IsShown(window.window); }); };
    const auto setsOfBands = [&] { return SetsOfBands(host); };

    restOn(bandsX, bandsY);
    ASSERT_TRUE(returnOpensMenu()) << "Return on the Bands field";
    const struct
    {
        const char* what;
        std::vector<const char*> keys;
        std::vector<std::string> sets; // of Bands, since the editor opened
    } closings[] = {
        {"Escape", {"Escape"}, {}},
        {"Return with nothing highlighted", {"Return"}, {}},
        {"Return on an item, then D", {"Down", "Return", "d"}, {"set Bands 1", "set Bands 4"}},
    };
    for (const auto& closing : closings)
    {
        SCOPED_TRACE(closing.what);
        for (const char* name : closing.keys)
            key(name);
        EXPECT_TRUE(closes(menu)) << "the menu stays";
        EXPECT_TRUE(WaitFor([&] { return setsOfBands() == closing.sets; })) << host.Output();
        if (returnOpensMenu())
            continue;
        ADD_FAILURE() << "Return on the resting pointer's Bands field opened no menu";
        restOn(bandsX, bandsY);
        ASSERT_TRUE(returnOpensMenu()) << "not even once the pointer moved";
    }
    key("Escape");
    EXPECT_TRUE(closes(menu)) << "Escape left the menu open";

    // "About" (the last item: Up from nothing) by the keys, its box closed by Return.
    restOn(buttonX, buttonY);
    ASSERT_TRUE(returnOpensMenu()) << "Return on the menu button";
    key("Up");
    key("Return");
    EXPECT_TRUE(closes(menu)) << "Return on \"About\" left the menu open";
    SPlace box;
    ASSERT_TRUE(WaitFor([&] { return input.IsShown(box.window = input.FindWindow(kAboutTitle)); })) << "no About box";
    ASSERT_TRUE(WaitUntilDrawn(input, box.window));
    input.Focus(box.window);
    key("Return");
    EXPECT_TRUE(closes(box)) << "Return left the About box open";
    input.Focus(host.window);
    EXPECT_TRUE(returnOpensMenu()) << "Return on the resting pointer's menu button, once the About box closed";
    key("Escape");
    EXPECT_TRUE(closes(menu)) << "Escape left the menu open";

    const SRun run = host.CloseAndWait();
    EXPECT_EQ(0, run.status) << run.err;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(HostEditorMenu, TheWebItemsLeaveTheEditorAtOnceAndEachFailureIsToldOnceInABox)
{
    // xdg-open as the host finds it through PATH: one that takes its time and complains, as one
    // that finds no browser does.
    const std::string bin = scratch / "bin";
    fs::create_directories(bin);
    Support::CBlockingOpener opener(bin, "xdg-open");
    const char* path = std::getenv("PATH");
    CRunningHost host(input, scratch, "web", TESSEL_MONO_BUNDLE, {"PATH=" + bin + ":" + (path != nullptr ? path : "")});
    ASSERT_TRUE(host.WaitForWindow()) << host.Output();
    SPlace editor;
    ASSERT_TRUE(Find(host.window, editor));

    const std::string noProgram = ": no program to open it was found (\"xdg-open\" ended with status 3).";
    const std::string legal = std::string(TESSEL_MONO_BUNDLE) + " data/Legal";
    const struct
    {
        const char* item;
        int row;
        std::string target;
        const char* what;
    } items[] = {
        {"Check for Updates", 13, "https://www.halvard-audio.example/?plugin", "the web site"},
        {"Get More Skins", 14, "https://www.halvard-audio.example/Skins/?plugin", "the web site"},
        {"Legal Information", 16, legal, "the legal information"},
    };
    SStrip mute;
    ASSERT_TRUE(LoadStrip(TESSEL_MONO_BUNDLE, "button_mute.png", 2, mute));
    int muteX = 0;
    int muteY = 0;
    ASSERT_TRUE(host.WaitForStrip(mute, 0, muteX, muteY));
    size_t muteClicks = 0;
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.item);
        input.MoveTo(editor.left + kBackgroundX, editor.top + kBackgroundY);
        input.Press(XTest::eRightButton);
        input.Release(XTest::eRightButton);
        input.Sync();
        SPlace menu;
        ASSERT_TRUE(WaitForWindowOver({host.window}, menu)) << "no menu";
        const int row = menu.height / kMenuRows;
        input.MoveTo(menu.left + 20, menu.top + item.row * row + row / 2);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        // Off the editor, where no tooltip comes up to be taken for a window the test waits for.
        input.MoveTo(1270, 1010);
        input.Sync();
        const pid_t child = opener.WaitUntilStarted();
        ASSERT_LT(0, child) << "the opener did not start";
        EXPECT_EQ(std::vector<std::string>{item.target}, opener.Arguments());

        // The editor is the user's again while the opener takes its time: a click on Mute
        // reaches the host.
        ++muteClicks;
        input.MoveTo(muteX, muteY);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.MoveTo(1270, 1010);
        input.Sync();
        EXPECT_TRUE(WaitFor([&] { return Count(host.Output(), "  release P3 \"B1 Mute\"\n") == muteClicks; }))
            << "the editor waits for the opener\n" << host.Output();
        EXPECT_EQ(0, kill(child, 0)) << "the opener has ended before its release";

        // The opener gives up: one box says what and why, and nothing of the opener is left.
        ASSERT_TRUE(opener.Release(3));
        SPlace box;
        ASSERT_TRUE(WaitForWindowOver({host.window}, box)) << "no box";
        EXPECT_EQ(std::string(item.item) + " Error", input.GetTitle(box.window));
        SImage shown;
        EXPECT_TRUE(input.Capture(box.left, box.top, box.width, box.height, shown));
        Save(shown, std::string("box-") + std::to_string(item.row));
        // Titled after the entry that asked, as the other boxes name what failed.
        const std::string text = std::string("[error box] ") + item.item + " Error\nCould not open " + item.what + " (" + item.target
                                 + ")" + noProgram;
        EXPECT_TRUE(WaitFor([&] { return host.Errors().find(text) != std::string::npos; })) << host.Errors();
        EXPECT_FALSE(Support::HasZombieChild(host.process.Id()));
        // Its OK button, at the bottom right.
        input.MoveTo(box.left + box.width - 50, box.top + box.height - 20);
        input.Press(XTest::eLeftButton);
        input.Release(XTest::eLeftButton);
        input.Sync();
        ASSERT_TRUE(WaitFor([&] { return !input.IsShown(box.window); })) << "the box stays";
    }

    input.RequestClose(host.window);
    const SRun run = host.process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(std::string::npos, (run.out + run.err).find("not found")) << "the opener's output reached the terminal";
    EXPECT_EQ(3u, Count(run.err, " Error\nCould not open ")) << run.err;
}

} // namespace

} // namespace EditorMenuTests
