// The editor end to end, on a display of the program's own (Tests/Support/CocoaTestEnvironment):
// tessel-host editor --screenshot on the test bundle (checked on pixels, the PNG kept as
// GainEditor.png in the build folder) and on each deliverable, --drag and --seconds, without a
// display, each deliverable's editor before any audio (meters at their floor, response curves
// drawn; kept as <Variant>EditorBeforeAudio.png), the editors of two bundles open side by side in
// one process as a host has them, and
// the hostile skins run unattended (the view of an editor that loaded no skin kept as
// NoSkinEditor.png), the commands that open no window printing only their own lines on the
// display without a window manager, and an editor started while another program holds GNUstep's
// lock of the running applications' list printing only its own.

#include "HostRun.h"
#include "SkinEngine/HostileSkinTable.h"
#include "Support/CocoaTestEnvironment.h"
#include "Support/XTestInput.h"

#include "Host/Application.h"
#include "Host/Session.h"
#include "Host/WindowManager.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#import <AppKit/AppKit.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Work the application does before it waits: the button released, and a request to the display
// that waits for its reply (the server has sent the release by then), made through Xlib or, as
// OpenGL makes its own, through the XCB connection under it.
@interface HostEditorTestReleaseRead : NSObject
{
@public
    void* input;   // XTest::CXTestInput
    void* display; // the application's Display
    bool throughXcb;
    bool done;
}
- (void)releaseAndSync:(id)unused;
@end

namespace {

// The XCB connection under an Xlib display (libX11-xcb, which Mesa's OpenGL loads).
xcb_connection_t* XcbConnectionOf(Display* display)
{
    using TGetConnection = xcb_connection_t* (*)(Display*);
    static const TGetConnection get = [] {
        void* library = dlopen("libX11-xcb.so.1", RTLD_NOW | RTLD_GLOBAL);
        return library != nullptr ? reinterpret_cast<TGetConnection>(dlsym(library, "XGetXCBConnection")) : nullptr;
    }();
    return get != nullptr ? get(display) : nullptr;
}

} // namespace

@implementation HostEditorTestReleaseRead
- (void)releaseAndSync:(id)unused
{
    (void)unused;
    XTest::CXTestInput& hand = *static_cast<XTest::CXTestInput*>(input);
    hand.Release(XTest::eLeftButton);
    hand.Sync();
    Display* x = static_cast<Display*>(display);
    if (!throughXcb)
    {
        XSync(x, False);
        done = XEventsQueued(x, QueuedAlready) > 0;
        return;
    }
    xcb_connection_t* connection = XcbConnectionOf(x);
    if (connection == nullptr)
        return;
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // The release is in XCB's queue: not in Xlib's, and no longer on the socket.
    pollfd socket = {ConnectionNumber(x), POLLIN, 0};
    done = XEventsQueued(x, QueuedAlready) == 0 && poll(&socket, 1, 0) == 0;
}
@end

namespace {

using namespace HostTest;
using XTest::ReadPNG;
using XTest::SImage;

const int kGainWidth = 240;
const int kGainHeight = 120;

// Red left half, blue right half.
void ExpectGainPicture(const unsigned char* left, const unsigned char* right)
{
    EXPECT_EQ(220, left[0]);
    EXPECT_EQ(30, left[2]);
    EXPECT_EQ(30, right[0]);
    EXPECT_EQ(220, right[2]);
}

// LSAN_OPTIONS as this program has them, but with no summary of suppressions on the standard error
// stream at the end of a run: "LSAN_OPTIONS=...".
std::string LeakCheckWithoutSummary()
{
    const char* const sanitizer = std::getenv("LSAN_OPTIONS");
    return std::string("LSAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") + ":print_suppressions=0";
}

// The lines of a run's standard error stream that are not the host's own ("tessel-host: ...").
std::string LinesNotOfTheHost(const std::string& errors)
{
    std::string others;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("tessel-host: ", 0) != 0)
            others += line + "\n";
    return others;
}

class HostEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display";
        // The host runs, one after the other or side by side, share the program's servers.
        ASSERT_TRUE(CocoaTest::StartGNUstepServers()) << "GNUstep's servers did not start";
    }
    CScratchFolder scratch;
};

TEST_F(HostEditorTest, TheScreenshotShowsTheEditorAtItsSize)
{
    const std::string png = scratch / "editor.png";
    const SRun run = RunHost({"editor", TESSEL_GAIN_BUNDLE, "--param", "Gain=-6", "--screenshot", png, "--after", "300"}, scratch);
    ASSERT_EQ(0, run.status) << run.err;
    SImage image;
    ASSERT_TRUE(ReadPNG(png, image));
    EXPECT_EQ(kGainWidth, image.width);
    EXPECT_EQ(kGainHeight, image.height);
    ExpectGainPicture(image.At(60, 60), image.At(180, 60));
    std::error_code ignored;
    fs::copy_file(png, std::string(TESSEL_TEST_OUTPUT) + "/GainEditor.png", fs::copy_options::overwrite_existing, ignored);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The screenshot is one of the host's outputs and written as each of them is: through a file
// beside its path, put in place whole; a device or a pipe written through; a link followed; any
// byte in its name; and a path the host refuses (its own bundle, a missing folder, another user's
// read-only file) refused before the editor opens, with nothing left behind.
TEST_F(HostEditorTest, TheScreenshotIsWrittenAsEveryOutputIs)
{
    const std::string bundle = scratch / "TesselTestGain";
    fs::copy_file(TESSEL_GAIN_BUNDLE, bundle);
    const std::string bundleBytes = ReadText(bundle);
    const auto isPng = [](const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0; };
    const auto kindOf = [](const std::string& path) {
        struct stat status;
        return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
    };
    const auto temporaryFiles = [this] {
        int found = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
            found += entry.path().filename().string().compare(0, 8, ".tessel-") == 0 ? 1 : 0;
        return found;
    };

    // A pipe to another program, read once the host is done (the picture is far below what a pipe
    // holds).
    const std::string fifo = scratch / "fifo.png";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A null device of the test's own, where the system's would be (root makes one).
    const std::string device = scratch / "null";
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // Another user's read-only file.
    const std::string theirs = scratch / "theirs.png";
    WriteText(theirs, "keep");
    chmod(theirs.c_str(), 0444);
    if (geteuid() == 0)
    {
        ASSERT_EQ(0, chown(theirs.c_str(), 65534, 65534));
    }
    WriteText(scratch / "target.png", "old");
    fs::create_symlink(scratch / "target.png", scratch / "link.png");
    fs::create_symlink(bundle, scratch / "bundle.png");

    const struct
    {
        const char* what;
        std::string path;
        int status;
        const char* message; // on the error stream when refused
        std::function<std::string()> check; // what is wrong afterwards, or nothing
    } cases[] = {
        {"a named pipe", fifo, 0, "",
         [&] {
             char bytes[8] = {};
             const bool read = ::read(reader, bytes, sizeof bytes) == sizeof bytes && isPng(std::string(bytes, sizeof bytes));
             return !read ? "the pipe got no picture" : kindOf(fifo) != S_IFIFO ? "the pipe was replaced" : "";
         }},
        {"a symbolic link", scratch / "link.png", 0, "",
         [&] {
             return kindOf(scratch / "link.png") != S_IFLNK ? "the link was replaced"
                    : !isPng(ReadText(scratch / "target.png")) ? "the link's target holds no picture"
                                                                : "";
         }},
        {"a Latin-1 name", scratch / "caf\xE9.png", 0, "",
         [&] { return isPng(ReadText(scratch / "caf\xE9.png")) ? "" : "no picture"; }},
        {"the bundle's binary under another name", scratch / "bundle.png", 1, "is the bundle's binary",
         [&] { return ReadText(bundle) == bundleBytes ? "" : "the bundle changed"; }},
        {"another user's read-only file", theirs, 1, "the file is not writable for you",
         [&] { return ReadText(theirs) == "keep" ? "" : "the file changed"; }},
        {"a file in a missing folder", scratch / "missing/editor.png", 1, "no temporary file can be made in",
         [] { return ""; }},
        {"a folder", scratch.Path().string(), 1, "the file is a folder",
         [&] { return kindOf(scratch.Path()) == S_IFDIR ? "" : "the folder went"; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A session long enough to show: a refused path costs none.
        const SRun run = RunHost({"editor", bundle, "--seconds", "0.5", "--screenshot", c.path}, scratch);
        EXPECT_EQ(c.status, run.status) << run.err;
        if (c.status == 0)
        {
            EXPECT_NE(std::string::npos, run.out.find("Wrote the editor (240 x 120) to " + c.path)) << run.out;
        }
        else
        {
            EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
            EXPECT_EQ(std::string::npos, run.out.find("Rendered")) << "the editor opened: " << run.out;
        }
        EXPECT_EQ("", c.check());
        EXPECT_EQ(0, temporaryFiles());
    }
    close(reader);

    if (!haveDevice)
        return;
    const SRun run = RunHost({"editor", bundle, "--screenshot", device, "--after", "0"}, scratch);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(S_IFCHR, kindOf(device)) << "the device was replaced";
}

struct SDeliverable
{
    const char* name;
    const char* bundle;
};
const SDeliverable kDeliverables[] = {{"Mono", TESSEL_MONO_BUNDLE}, {"Dual", TESSEL_DUAL_BUNDLE}, {"Stereo", TESSEL_STEREO_BUNDLE}};

// A picture kept in the build folder for a person to look at.
void KeepPicture(const std::string& png, const std::string& name)
{
    std::error_code ignored;
    fs::copy_file(png, std::string(TESSEL_TEST_OUTPUT) + "/" + name, fs::copy_options::overwrite_existing, ignored);
}

// The colours of an image's opaque pixels, as 0xRRGGBB.
std::set<uint32_t> Colours(const SImage& image)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[3] == 255)
                colours.insert(uint32_t(image.At(x, y)[0]) << 16 | uint32_t(image.At(x, y)[1]) << 8 | image.At(x, y)[2]);
    return colours;
}

// The pixels of rows top to bottom (exclusive) whose colour is one of the set.
int CountColoured(const SImage& picture, const std::set<uint32_t>& colours, int top, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(bottom, picture.height); ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            count += colours.count(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) != 0 ? 1 : 0;
        }
    return count;
}

// The pixels of the rectangle (right and bottom exclusive) brighter than the analyser's grid.
int CountBright(const SImage& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(bottom, picture.height); ++y)
        for (int x = std::max(0, left); x < std::min(right, picture.width); ++x)
        {
            const unsigned char* p = picture.At(x, y);
            count += 299 * p[0] + 587 * p[1] + 114 * p[2] > 80000 ? 1 : 0;
        }
    return count;
}

// The colours of the lit meter bars of a bundle's skin that their unlit tracks lack.
std::set<uint32_t> LitMeterColours(const char* bundle)
{
    const std::string images = std::string(bundle) + " data/Skins/Images/";
    std::set<uint32_t> lit;
    for (const auto& [bar, track] : {std::pair<const char*, const char*>{"meter_peak", "meter_track"},
                                     {"meter_hold", "meter_hold_track"},
                                     {"meter_master_peak", "meter_master_track"},
                                     {"meter_master_hold", "meter_master_hold_track"}})
    {
        SImage on;
        SImage off;
        if (!ReadPNG(images + bar + ".png", on) || !ReadPNG(images + track + ".png", off))
            return {};
        const std::set<uint32_t> unlit = Colours(off);
        for (uint32_t colour : Colours(on))
            if (unlit.count(colour) == 0)
                lit.insert(colour);
    }
    return lit;
}

// Before any audio: every meter at its floor (no pixel of a lit meter bar that its unlit track lacks),
// and the analyser's response curves drawn (pixels brighter than its grid along the graph).
// Each picture is kept as <Variant>EditorBeforeAudio.png in the build folder.
TEST_F(HostEditorTest, EachDeliverableOpensItsSkinnedEditorWithoutAMessageAndMetersAtTheirFloor)
{
    for (const SDeliverable& b : kDeliverables)
    {
        SCOPED_TRACE(b.name);
        const std::string png = scratch / "product.png";
        const SRun run = RunHost({"editor", b.bundle, "--screenshot", png, "--after", "0"}, scratch);
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find(" box]")) << run.err;
        // The test's display has no window manager: GNUstep's notes about the window frames it
        // found none to measure of stay off the user's screen.
        EXPECT_EQ(std::string::npos, run.err.find("Failed to determine offsets")) << run.err;
        SImage image;
        ASSERT_TRUE(ReadPNG(png, image));
        EXPECT_GT(image.width, 400);
        EXPECT_GT(image.height, 300);

        const std::set<uint32_t> lit = LitMeterColours(b.bundle);
        ASSERT_FALSE(lit.empty());
        EXPECT_EQ(0, CountColoured(image, lit, 0, image.height)) << "a meter is lit before any audio";

        // The analyser's graph, below the top bar (the same in every variant), shows only its dim
        // grid without curves; the total alone crosses its 800 pixels.
        EXPECT_GT(CountBright(image, 75, 70, 885, 285), 600) << "no response curves before any audio";

        KeepPicture(png, std::string(b.name) + "EditorBeforeAudio.png");
    }
}

// The host leaves the back end's notes about window frames out of the log while it starts on a
// display without a window manager, and nothing else: a line of the log with it there, then again
// once it has gone; and a client that takes the root window's redirection, as a window manager
// does, is seen as one.
TEST_F(HostEditorTest, OnlyTheFrameOffsetNotesAreLeftOutAndOnlyWithoutAWindowManager)
{
    const struct
    {
        const char* line;
        bool shown;
    } lines[] = {
        {"Failed to determine offsets for style 7", false},
        {"X-Windows error - BadWindow (invalid Window parameter)", true},
        {"Failed to determine the skin's size", true},
    };
    const auto logged = [](const char* line) {
        testing::internal::CaptureStderr();
        NSLog(@"%s", line);
        return testing::internal::GetCapturedStderr().find(line) != std::string::npos;
    };
    {
        const TesselHost::CFrameOffsetNotesLeftOut quiet;
        for (const auto& l : lines)
            EXPECT_EQ(l.shown, logged(l.line)) << l.line;
    }
    EXPECT_TRUE(logged(lines[0].line)) << "left out after the object has gone";

    EXPECT_FALSE(TesselHost::DisplayHasWindowManager()) << "the test's display has none";
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, manager);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
    XSync(manager, False);
    EXPECT_TRUE(TesselHost::DisplayHasWindowManager());
    XCloseDisplay(manager);
    EXPECT_FALSE(TesselHost::DisplayHasWindowManager()) << "the window manager has gone";
}

// A click whose release was read along with the reply to another request reaches the application
// as it waits for its next event, though the display connection has nothing more to read: read by
// Xlib (a drawing that syncs with the server), or by XCB under it (OpenGL drawing a view).
TEST_F(HostEditorTest, TheEventsReadWithAReplyReachTheApplicationThatWaits)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    TesselHost::FinishLaunching();
    XTest::CXTestInput input;
    ASSERT_TRUE(input.IsAvailable());
    Display* display = static_cast<Display*>(Zelvo::GUI::OSXGUIUtils::GetXDisplay());
    ASSERT_NE(nullptr, display);
    ASSERT_NE(nullptr, XcbConnectionOf(display)) << dlerror();
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(200, 200, 240, 160)
                                                   styleMask:NSTitledWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window orderFront:nil];
    const unsigned long xWindow = Zelvo::GUI::OSXGUIUtils::GetXWindow(window);
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const auto hang = [] { return [NSDate dateWithTimeIntervalSinceNow:60.0]; };
    // Shown, and what its showing brought handled.
    NSDate* hung = hang();
    while (!input.IsShown(xWindow) && [hung timeIntervalSinceNow] > 0)
        [NSApp nextEventMatchingMask:NSAnyEventMask untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01] inMode:NSDefaultRunLoopMode dequeue:YES];
    ASSERT_TRUE(input.IsShown(xWindow) && input.GetGeometry(xWindow, left, top, width, height));
    while ([NSApp nextEventMatchingMask:NSAnyEventMask untilDate:[NSDate distantPast] inMode:NSDefaultRunLoopMode dequeue:YES] != nil)
    {
    }

    for (const bool throughXcb : {false, true})
    {
        SCOPED_TRACE(throughXcb ? "read by XCB" : "read by Xlib");
        // The press taken as it comes; the release read with a reply as the application does its
        // pending work before it waits in the loop that follows the button.
        input.MoveTo(left + width / 2, top + height / 2);
        input.Press(XTest::eLeftButton);
        input.Sync();
        NSEvent* press = [NSApp nextEventMatchingMask:NSLeftMouseDownMask untilDate:hang() inMode:NSDefaultRunLoopMode dequeue:YES];
        ASSERT_TRUE(press != nil && [press windowNumber] == [window windowNumber]) << "the press";
        HostEditorTestReleaseRead* work = [[HostEditorTestReleaseRead alloc] init];
        work->input = &input;
        work->display = display;
        work->throughXcb = throughXcb;
        [[NSRunLoop currentRunLoop] performSelector:@selector(releaseAndSync:)
                                             target:work
                                           argument:nil
                                              order:0
                                              modes:[NSArray arrayWithObject:NSEventTrackingRunLoopMode]];
        NSEvent* release = [NSApp nextEventMatchingMask:NSLeftMouseUpMask untilDate:hang() inMode:NSEventTrackingRunLoopMode dequeue:YES];
        EXPECT_TRUE(work->done) << "the release was not read along with a reply";
        EXPECT_TRUE(release != nil && [release windowNumber] == [window windowNumber]) << "the release";
        [work release];
    }

    [window close];
    [pool release];
}

// The automation lines tessel-host printed after a drag, without their indentation.
std::vector<std::string> AutomationLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);)
        if (line.rfind("  ", 0) == 0)
            lines.push_back(line.substr(2));
    return lines;
}

TEST_F(HostEditorTest, ADragOnTheEditorReachesTheHostAsOneGestureAndSetsTheValue)
{
    // The blue half raises the gain 1 dB per pixel dragged up, during rendered noise.
    const SRun run = RunHost({"editor", TESSEL_GAIN_BUNDLE, "--drag", "180,60,0,-12", "--seconds", "1"}, scratch);
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<std::string> calls = AutomationLines(run.out);
    ASSERT_GE(calls.size(), 3u) << run.out;
    EXPECT_EQ("touch P1 \"Gain\"", calls.front());
    EXPECT_EQ("release P1 \"Gain\"", calls.back());
    int depth = 0;
    int sets = 0;
    for (const std::string& call : calls)
    {
        depth += call.rfind("touch P1", 0) == 0 ? 1 : call.rfind("release P1", 0) == 0 ? -1 : 0;
        EXPECT_GE(depth, call.rfind("release", 0) == 0 ? 0 : 1) << "a call outside the gesture: " << call;
        sets += call.rfind("set P1 \"Gain\" to ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(0, depth);
    EXPECT_GE(sets, 1);
    EXPECT_NE(std::string::npos, run.out.find("set P1 \"Gain\" to 0.75 (\"+12.0 dB\")")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Now P1 \"Gain\" = 12")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Rendered 1 seconds of noise")) << run.out;

    // The red half takes no drag.
    const SRun still = RunHost({"editor", TESSEL_GAIN_BUNDLE, "--drag", "60,60,0,-12"}, scratch);
    ASSERT_EQ(0, still.status) << still.err;
    EXPECT_NE(std::string::npos, still.out.find("The host received no automation calls.")) << still.out;
}

// The top left corner of the leftmost, then topmost, place where the knob's film strip is drawn:
// the pixels every frame has alike and opaque (the knob's body) match there.
bool FindKnob(const SImage& editor, const SImage& strip, int frames, int& foundX, int& foundY)
{
    const int size = strip.width;
    std::vector<std::pair<int, int>> body;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            bool alike = strip.At(x, y)[3] == 255;
            for (int f = 1; alike && f < frames; ++f)
                alike = std::memcmp(strip.At(x, y), strip.At(x, y + f * size), 4) == 0;
            if (alike)
                body.emplace_back(x, y);
        }
    if (body.size() < 16)
        return false;
    const auto matches = [&](int left, int top) {
        for (const auto& [x, y] : body)
            for (int c = 0; c < 3; ++c)
                if (std::abs(editor.At(left + x, top + y)[c] - strip.At(x, y)[c]) > 2)
                    return false;
        return true;
    };
    for (int left = 0; left + size <= editor.width; ++left)
        for (int top = 0; top + size <= editor.height; ++top)
            if (matches(left, top))
            {
                foundX = left;
                foundY = top;
                return true;
            }
    return false;
}

int DifferingPixels(const SImage& a, const SImage& b, int left, int top, int width, int height)
{
    int differing = 0;
    for (int y = top; y < top + height && y < a.height && y < b.height; ++y)
        for (int x = left; x < left + width && x < a.width && x < b.width; ++x)
            differing += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0 ? 1 : 0;
    return differing;
}

TEST_F(HostEditorTest, ADragOnBandOnesGainKnobSetsItsParameterAndItsText)
{
    // Where the Mono editor draws band 1's gain knob, found on its picture.
    const std::string quiet = scratch / "quiet.png";
    ASSERT_EQ(0, RunHost({"editor", TESSEL_MONO_BUNDLE, "--screenshot", quiet, "--after", "0"}, scratch).status);
    SImage editor;
    SImage strip;
    ASSERT_TRUE(ReadPNG(quiet, editor));
    ASSERT_TRUE(ReadPNG(std::string(TESSEL_MONO_BUNDLE) + " data/Skins/Images/knob_gain.png", strip));
    const int frames = strip.height / strip.width;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FindKnob(editor, strip, frames, x, y));

    // 40 pixels up, while noise plays: a sixth of the knob's 240-pixel range of -60 .. +60 dB.
    const int centre = strip.width / 2;
    const std::string dragged = scratch / "dragged.png";
    const SRun run = RunHost({"editor", TESSEL_MONO_BUNDLE, "--drag",
                              std::to_string(x + centre) + "," + std::to_string(y + centre) + ",0,-40", "--seconds",
                              "1", "--screenshot", dragged},
                             scratch);
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<std::string> calls = AutomationLines(run.out);
    ASSERT_GE(calls.size(), 3u) << run.out;
    EXPECT_EQ("touch P5 \"B1 Gain\"", calls.front());
    EXPECT_EQ("release P5 \"B1 Gain\"", calls.back());
    int sets = 0;
    for (const std::string& call : calls)
    {
        EXPECT_NE(std::string::npos, call.find("P5 \"B1 Gain\"")) << call;
        sets += call.rfind("set P5", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(sets, 1);
    const size_t now = run.out.find("Now P5 \"B1 Gain\" = ");
    ASSERT_NE(std::string::npos, now) << run.out;
    EXPECT_NEAR(20.0, std::atof(run.out.c_str() + now + std::strlen("Now P5 \"B1 Gain\" = ")), 2.0) << run.out;

    // The knob and its value text below it are drawn anew.
    SImage after;
    ASSERT_TRUE(ReadPNG(dragged, after));
    EXPECT_GT(DifferingPixels(editor, after, x, y, strip.width, strip.width), 10) << "the knob";
    EXPECT_GT(DifferingPixels(editor, after, x - 20, y + strip.width, strip.width + 40, 20), 10) << "its text";
}

// Splits set out of order from outside the editor (a host, a preset) stay as they are set, and the
// editor says so in amber over the two crossovers that crossed; in order, nothing is amber.
TEST_F(HostEditorTest, SplitsOutOfOrderAreFlaggedOverTheirCrossovers)
{
    const std::string ordered = scratch / "ordered.png";
    const std::string crossed = std::string(TESSEL_TEST_OUTPUT) + "/CrossedSplits.png";
    ASSERT_EQ(0, RunHost({"editor", TESSEL_MONO_BUNDLE, "--screenshot", ordered, "--after", "0"}, scratch).status);
    const SRun run = RunHost({"editor", TESSEL_MONO_BUNDLE, "--param", "Freq 1-2=5515", "--screenshot", crossed, "--after", "0"}, scratch);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("arning")) << run.err;
    SImage before;
    SImage after;
    ASSERT_TRUE(ReadPNG(ordered, before) && ReadPNG(crossed, after));
    // Amber, and its blends with the dark panel at the edges of the letters.
    const auto amber = [](const unsigned char* p) { return p[0] > p[2] + 70 && p[0] > p[1] + 25 && p[1] > p[2] + 30; };
    int flagged = 0;
    for (int y = 0; y < std::min(before.height, after.height); ++y)
        for (int x = 0; x < std::min(before.width, after.width); ++x)
            flagged += amber(after.At(x, y)) && !amber(before.At(x, y)) ? 1 : 0;
    EXPECT_GT(flagged, 40) << "no warning over the crossed splits";
}

// With noise playing, the analyser and the meters show it: the picture differs from the quiet one,
// and the meters are lit.
// Each is kept as <Variant>Editor.png in the build folder for a person to look at.
TEST_F(HostEditorTest, EachDeliverableShowsRenderedNoiseInItsEditor)
{
    for (const SDeliverable& b : kDeliverables)
    {
        SCOPED_TRACE(b.name);
        const std::string quietPath = scratch / "quiet.png";
        const std::string noisyPath = scratch / "noisy.png";
        ASSERT_EQ(0, RunHost({"editor", b.bundle, "--screenshot", quietPath, "--after", "0"}, scratch).status);
        const SRun run = RunHost({"editor", b.bundle, "--seconds", "1", "--screenshot", noisyPath}, scratch);
        ASSERT_EQ(0, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.out.find("Rendered 1 seconds of noise")) << run.out;
        SImage quiet;
        SImage noisy;
        ASSERT_TRUE(ReadPNG(quietPath, quiet) && ReadPNG(noisyPath, noisy));
        // The response curves show already without audio: the noise adds the spectrum and lights the
        // meters.
        EXPECT_GT(DifferingPixels(quiet, noisy, 0, 0, noisy.width, noisy.height), noisy.width * noisy.height / 200);
        EXPECT_GT(CountColoured(noisy, LitMeterColours(b.bundle), 0, noisy.height), 100);
        KeepPicture(noisyPath, std::string(b.name) + "Editor.png");
    }
}

TEST_F(HostEditorTest, UsageAndAMissingDisplayFail)
{
    for (const char* drag : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "1;2;3;4", "1,2,3,999999", ""})
        EXPECT_EQ(2, RunHost({"editor", TESSEL_GAIN_BUNDLE, "--drag", drag}, scratch).status) << drag;
    for (const char* seconds : {"0", "-1", "3601", "nan", "x"})
        EXPECT_EQ(2, RunHost({"editor", TESSEL_GAIN_BUNDLE, "--seconds", seconds}, scratch).status) << seconds;
    EXPECT_EQ(2, RunHost({"editor"}, scratch).status);
    EXPECT_EQ(2, RunHost({"editor", TESSEL_GAIN_BUNDLE, "--after", "10"}, scratch).status) << "--after alone";
    EXPECT_EQ(2, RunHost({"editor", TESSEL_GAIN_BUNDLE, "--screenshot", scratch / "x.png", "--after", "soon"}, scratch).status);
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    const SRun run = RunHost({"editor", TESSEL_GAIN_BUNDLE, "--screenshot", scratch / "x.png"}, scratch);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("X display")) << run.err;
    EXPECT_FALSE(fs::exists(scratch / "x.png"));
}

// Where a click or a drag presses is checked against the editor's size once the editor gives it,
// before the window opens: a gesture that would press beside the editor is a usage error, and no
// gesture is played. A drag may leave the editor once pressed on it, as the user's mouse may.
TEST_F(HostEditorTest, AGestureThatWouldPressOutsideTheEditorIsAUsageErrorAndNothingIsPlayed)
{
    const std::string png = scratch / "editor.png";
    const struct
    {
        std::vector<std::string> gestures;
        const char* outside; // the gesture named in the message
    } refused[] = {
        {{"--click", "5000,5000"}, "--click 5000,5000"},
        {{"--drag", "180,60,0,-12", "--right-click", "240,60", "--screenshot", png}, "--right-click 240,60"},
        {{"--double-click", "10,120"}, "--double-click 10,120"},
        {{"--key", "Up", "--drag=shift+-1,60,10,0"}, "--drag shift+-1,60,10,0"},
    };
    for (const auto& c : refused)
    {
        std::vector<std::string> arguments = {"editor", TESSEL_GAIN_BUNDLE};
        arguments.insert(arguments.end(), c.gestures.begin(), c.gestures.end());
        const SRun run = RunHost(arguments, scratch);
        EXPECT_EQ(2, run.status) << c.outside << "\n" << run.err;
        EXPECT_NE(std::string::npos, run.err.find(std::string(c.outside) + " presses outside the editor, whose 240 x 120 pixels go from "
                                                  "0,0 to 239,119; no gesture was played"))
            << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("The host received")) << run.out;
        EXPECT_FALSE(fs::exists(png));
    }

    // The far corner is the editor's; a drag pressed on it may go far beyond it.
    const SRun run = RunHost({"editor", TESSEL_GAIN_BUNDLE, "--click", "239,119", "--drag", "180,60,0,-500"}, scratch);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Click at 239,119\n")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Now P1 \"Gain\" = 24 (\"+24.0 dB\")")) << run.out;
}

// The global settings a user's editor cannot read (cut, as an editor killed while saving left them
// before saves were whole; a link loop) are said so on the error stream, and the editor opens on
// the defaults. It writes nothing as it opens: they stay as they were, to be kept aside by the
// first save that replaces them.
TEST_F(HostEditorTest, AnEditorOpensOnTheDefaultsAndLeavesGlobalSettingsItCannotReadAsTheyWere)
{
    const std::string cut = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<GlobalSettings>\n    <version>3</version>\n"
                            "    <skinFile>Skins/default.xml</skinFile>\n    <outputRefreshRate>25</outputRefr";
    const struct
    {
        const char* what;
        bool loop;
        const char* reason;
    } cases[] = {
        {"cut", false, "line "},
        {"a link loop", true, "Too many levels of symbolic links"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = scratch / ("user" + std::to_string(index++));
        const std::string preferences = folder + "/Library/Preferences/Halvard Audio/TesselMixerMono";
        fs::create_directories(preferences);
        const std::string settings = preferences + "/global.pref";
        if (c.loop)
            fs::create_symlink(settings, settings);
        else
            std::ofstream(settings, std::ios::binary) << cut;
        const std::string config = folder + "/GNUstep.conf";
        std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << folder << "/Library\nGNUSTEP_USER_DEFAULTS_DIR=" << folder
                              << "/Defaults\n";

        CHostProcess process({"editor", TESSEL_MONO_BUNDLE, "--screenshot", folder + "/editor.png", "--after", "0"},
                             scratch, "run" + std::to_string(index), std::string(), {"GNUSTEP_CONFIG_FILE=" + config});
        const SRun run = process.Wait();
        ASSERT_EQ(0, run.status) << run.err;
        const std::string read = "\"" + settings + "\": the global settings were not read: ";
        ASSERT_NE(std::string::npos, run.err.find(read)) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.reason, run.err.find(read))) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("kept as")) << run.err;
        if (c.loop)
        {
            EXPECT_TRUE(fs::is_symlink(settings));
        }
        else
        {
            std::ifstream left(settings, std::ios::binary);
            EXPECT_EQ(cut, std::string(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>()));
        }
        EXPECT_EQ((std::vector<std::string>{"global.pref"}), [&] {
            std::vector<std::string> names;
            for (const fs::directory_entry& entry : fs::directory_iterator(preferences))
                names.push_back(entry.path().filename().string());
            return names;
        }());
    }
}

// With a display, a bundle loads GNUstep's X back end as it makes its editor's views, and the back
// end set handlers for SIGINT and SIGTERM that left the process running: a host reading a state
// file from a named pipe whose writer stalls never ended. The signal ends it as it does without a
// display, leaving no temporary output. The pipe is held open by the test (a writer that never
// writes); the signal is sent once the host has opened it.
TEST_F(HostEditorTest, ASignalEndsAReadFromANamedPipeWithADisplaySet)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    const std::string fifo = scratch / "state.fifo";
    const std::string output = scratch / "out.wav";
    WriteWav(scratch / "in.wav", std::vector<float>(4800, 0.25f), 48000);
    const std::vector<std::vector<std::string>> commands = {
        {"state", "restore", TESSEL_MONO_BUNDLE, fifo},
        {"render", TESSEL_MONO_BUNDLE, scratch / "in.wav", output, "-s", fifo},
    };
    for (const int signal : {SIGINT, SIGTERM})
        for (const std::vector<std::string>& command : commands)
        {
            SCOPED_TRACE(std::string(strsignal(signal)) + " " + command[0]);
            ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
            const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(writer, 0);
            const int watch = inotify_init1(IN_CLOEXEC);
            ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
            CHostProcess host(command, scratch, command[0]);
            // A host that hangs is killed here, and fails below.
            const CDeadline deadline(host.Id(), 120);
            pollfd opened = {watch, POLLIN, 0};
            EXPECT_EQ(1, poll(&opened, 1, 120000)) << "the host did not open the pipe";
            ASSERT_EQ(0, kill(host.Id(), signal));
            const SRun run = host.Wait();
            EXPECT_EQ(run.status, 128 + signal) << "(137: killed at the deadline) " << run.err;
            close(watch);
            close(writer);
            unlink(fifo.c_str());
            for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
                EXPECT_NE(0u, entry.path().filename().string().rfind(".tessel-", 0)) << entry.path();
            EXPECT_FALSE(fs::exists(output));
        }
}

// The commands that open no window print only their own lines on the standard error stream, on a
// display without a window manager as this one: nothing of GNUstep's back end ("Failed to
// determine offsets for style N"), in the host or in validate's children. (The sanitizers'
// summary of the suppressed leaks is left out of the runs.)
TEST_F(HostEditorTest, CommandsThatOpenNoWindowPrintOnlyTheirOwnLines)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ASSERT_FALSE(TesselHost::DisplayHasWindowManager());
    const std::vector<std::string> environment = {LeakCheckWithoutSummary()};
    const std::string input = scratch / "in.wav";
    WriteWav(input, std::vector<float>(4800, 0.25f), 48000);
    const std::string state = scratch / "saved.state";
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"describe", bundle},
                 {"render", bundle, input, scratch / "out.wav", "-p", "Bands=3"},
                 {"state", "save", bundle, state, "-p", "Bands=3"},
                 {"state", "restore", bundle, state},
                 {"validate", bundle, "--seconds", "0.05"}})
        {
            SCOPED_TRACE(command[0] + " " + bundle);
            const SRun run = CHostProcess(command, scratch, command[0], std::string(), environment).Wait();
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_FALSE(run.out.empty());
            EXPECT_EQ("", LinesNotOfTheHost(run.err)) << "lines not of the host's";
        }
}

// GNUstep's programs keep a list of the user's running applications under a lock of their
// temporary folder, which each takes as it launches: one that finds it held by another program
// starting at the same time logs a line of its own. The editor keeps out of that list, and an
// editor that starts while the lock is held prints its own lines only, and leaves the lock and the
// list alone.
TEST_F(HostEditorTest, AnEditorStartedWhileAnotherProgramListsItselfPrintsOnlyItsOwnLines)
{
    CocoaTest::CPrivateGNUstepServers servers;
    ASSERT_TRUE(servers.Started()) << "GNUstep's servers did not start";
    const std::string lock = servers.Folder() + "/GSLaunchedApplications.lock";
    ASSERT_EQ(0, mkdir(lock.c_str(), 0755));
    // Taken just now, whatever the time the editor takes to start: GNUstep breaks a lock it finds
    // older than a few seconds.
    const timespec later[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, lock.c_str(), later, 0));
    const std::vector<std::string> environment = {servers.Environment(), LeakCheckWithoutSummary()};
    const SRun run = CHostProcess({"editor", TESSEL_MONO_BUNDLE, "--seconds", "0.2"}, scratch, "editor", std::string(),
                                  environment)
                         .Wait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", LinesNotOfTheHost(run.err)) << "lines not of the host's";
    struct stat held = {};
    EXPECT_TRUE(stat(lock.c_str(), &held) == 0 && held.st_mtime == later[1].tv_sec) << "the lock was taken";
    EXPECT_FALSE(fs::exists(servers.Folder() + "/GSLaunchedApplications")) << "the editor listed itself";
}

// The host's container: a view of the window, resized as the editor asks.
class CContainer : public AAX_IViewContainer
{
public:
    explicit CContainer(NSView* view) : view(view) {}
    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    void* GetPtr() const override { return view; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        [view setFrameSize:NSMakeSize(size.horz, size.vert)];
        return AAX_SUCCESS;
    }

private:
    NSView* view;
};

TEST_F(HostEditorTest, TwoBundlesShowTheirEditorsInOneProcess)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    [NSApp activateIgnoringOtherApps:YES]; // as the host's is
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, 2 * kGainWidth, kGainHeight)
                                                   styleMask:NSTitledWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    struct SOpened
    {
        TesselHost::CLoadedBundle bundle;
        std::unique_ptr<TesselHost::CHostInstance> instance;
        std::unique_ptr<AAX_IEffectGUI> editor;
        std::unique_ptr<CContainer> container;
        NSView* view = nil;
    };
    SOpened opened[2];
    const char* paths[2] = {TESSEL_GAIN_BUNDLE, TESSEL_MONO_BUNDLE};
    for (int i = 0; i < 2; ++i)
    {
        std::string error;
        SOpened& o = opened[i];
        const TesselHost::SEffectDescription* effect = nullptr;
        ASSERT_TRUE(o.bundle.Load(paths[i], error) && (effect = TesselHost::FirstEffect(o.bundle, error)) != nullptr) << error;
        o.instance = TesselHost::CreateInstance(*effect, 48000.0, error);
        ASSERT_NE(nullptr, o.instance) << error;
        ASSERT_NE(nullptr, effect->guiFactory);
        o.editor.reset(effect->guiFactory());
        ASSERT_EQ(AAX_SUCCESS, o.editor->Initialize(&o.instance->Effect()));
        AAX_Point size = {0.0f, 0.0f};
        ASSERT_EQ(AAX_SUCCESS, o.editor->GetViewSize(&size));
        if (i == 0)
            EXPECT_EQ(kGainWidth, static_cast<int>(size.horz));
        else
            EXPECT_GT(size.horz, 400.0f) << "the Mono editor's skin";
        o.view = [[NSView alloc] initWithFrame:NSMakeRect(i * kGainWidth, 0, size.horz, size.vert)];
        [[window contentView] addSubview:o.view];
        o.container.reset(new CContainer(o.view));
        ASSERT_EQ(AAX_SUCCESS, o.editor->SetViewContainer(o.container.get()));
    }
    [window orderFront:nil];
    NSView* content = [window contentView];
    NSBitmapImageRep* bitmap = [content bitmapImageRepForCachingDisplayInRect:[content bounds]];
    [content cacheDisplayInRect:[content bounds] toBitmapImageRep:bitmap];
    const unsigned char* data = [bitmap bitmapData];
    const NSInteger row = [bitmap bytesPerRow];
    const int channels = static_cast<int>([bitmap samplesPerPixel]);
    ExpectGainPicture(data + 60 * row + 60 * channels, data + 60 * row + 180 * channels);

    // Host order: the container goes, then the editor, then the instance.
    for (SOpened& o : opened)
    {
        o.editor->SetViewContainer(nullptr);
        o.editor.reset();
        o.instance.reset();
        [o.view removeFromSuperview];
        [o.view release];
    }
    [window close];
    [window release];
    [pool release];
}

} // namespace

namespace {

// The hostile skins of the skin engine's table that tessel-host runs, unattended, as a bundle's
// global skin and as its factory default skin: each run ends with the picture of the skin that
// loaded (or of the view that says none did), the messages and the host's answers on the standard
// error stream, and less than 500 MB at its peak. A run that has not ended after ten minutes has
// hung, however busy the machine: it is killed and fails. The test command runs them again on a
// host and bundle built without sanitizers (TestedHost, TestedMonoBundle), where an alert made at
// the address of one answered and freed before must still be answered with its note.
const char* const kHostileCaseNames[] = {
    "malformed XML", "a file including itself", "a missing include", "huge sizes", "a negative size",
    "sizes that are no numbers", "a skin larger than any screen", "images that are no PNG",
    "a 100000 x 100000 PNG header", "a PNG lying about its size", "a missing background image", "a division by zero",
    "a formula nested 10000 deep", "elements nested 10000 deep", "an unknown element", "a 50 MB skin",
    "an unknown parameter", "bytes that are not UTF-8"};
const double kHungAfterSeconds = 600.0;
const long kMaxRunKilobytes = 500L * 1024;
// Runs side by side, each on a core of a two-core machine and the display server's turns.
const int kParallelRuns = 3;

// The unattended modes, one after the other over the cases.
std::vector<std::string> ModeArguments(int index, const std::string& png)
{
    switch (index % 3)
    {
    case 0:
        return {"--screenshot", png, "--after", "0"};
    case 1:
        return {"--seconds", "0.2", "--screenshot", png};
    default:
        return {"--drag", "5,5,0,-5", "--screenshot", png};
    }
}

struct SHostileRun
{
    std::string name;
    bool asFactorySkin = false;
    HostileSkinTest::EOutcome outcome = HostileSkinTest::eEither;
    const char* message = nullptr;
    SRun run;
    SImage picture;
    bool pictureRead = false;
};

class HostEditorHostileSkins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display";
        // The host runs, one after the other or side by side, share the program's servers.
        ASSERT_TRUE(CocoaTest::StartGNUstepServers()) << "GNUstep's servers did not start";
    }

    // GNUstep folders of the run's own, so that runs side by side keep their global settings apart;
    // with a global skin, the Mono bundle's global settings name it.
    std::vector<std::string> Environment(const std::string& folder, const std::string& globalSkin) const
    {
        const std::string library = folder + "/Library";
        if (!globalSkin.empty())
        {
            const std::string preferences = library + "/Preferences/Halvard Audio/TesselMixerMono";
            fs::create_directories(preferences);
            std::ofstream(preferences + "/global.pref")
                << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<GlobalSettings><version>3</version><skinFile>"
                << globalSkin << "</skinFile></GlobalSettings>\n";
        }
        const std::string config = folder + "/GNUstep.conf";
        std::ofstream(config) << "GNUSTEP_USER_DIR_LIBRARY=" << library << "\nGNUSTEP_USER_DEFAULTS_DIR=" << folder
                              << "/Defaults\n";
        return {"GNUSTEP_CONFIG_FILE=" + config};
    }

    // A Mono bundle whose factory skin folder holds the case: its binary linked (or copied), its
    // other data folders linked, "Skins/default.xml" a link to the case's skin file.
    std::string FactoryBundle(const HostileSkinTest::SHostileCase& c, const std::string& folder) const
    {
        const std::string binary = OwnMonoBundle(folder, {"Model", "Presets", "Legal"});
        const fs::path skins = fs::path(binary).parent_path() / "TesselMixerMono data/Skins";
        const std::string skin = HostileSkinTest::InstallHostileCase(c, skins.string() + "/");
        fs::create_symlink(skin, skins / "default.xml");
        return binary;
    }

    void Run(SHostileRun& entry, const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& png)
    {
        // A display server busy with several clients connecting at once may turn one away, when
        // the host looks for it or when GNUstep connects a moment later: that run, and only that,
        // is made again.
        const auto turnedAway = [](const SRun& run) {
            return run.status == 1 && (run.err.find("editor needs an X display") != std::string::npos
                                       || run.err.find("Unable to connect to X Server") != std::string::npos);
        };
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            CHostProcess process(arguments, scratch, entry.name, std::string(), environment);
            const CDeadline deadline(process.Id(), kHungAfterSeconds);
            entry.run = process.Wait();
            if (!turnedAway(entry.run))
                break;
        }
        entry.pictureRead = ReadPNG(png, entry.picture);
    }

    // Every case of the list, as the global skin or as the factory skin, side by side; then the
    // checks of each run.
    void RunAndCheck(bool asFactorySkin)
    {
        // The picture of the factory skin.
        SImage factory;
        ASSERT_EQ(0, RunHost({"editor", TestedMonoBundle(), "--screenshot", scratch / "factory.png", "--after", "0"},
                             scratch)
                         .status);
        ASSERT_TRUE(ReadPNG(scratch / "factory.png", factory));

        std::vector<HostileSkinTest::SHostileCase> cases;
        for (const HostileSkinTest::SHostileCase& c : HostileSkinTest::HostileSkinCases())
            if (std::find_if(std::begin(kHostileCaseNames), std::end(kHostileCaseNames), [&](const char* name) {
                    return c.name == std::string(name);
                }) != std::end(kHostileCaseNames))
                cases.push_back(c);
        ASSERT_EQ(std::size(kHostileCaseNames), cases.size());
        const std::vector<SHostileRun> runs = RunAll(cases, asFactorySkin);
        for (size_t i = 0; i < runs.size(); ++i)
        {
            SCOPED_TRACE(cases[i].name);
            Check(runs[i], factory);
        }
    }

    std::vector<SHostileRun> RunAll(const std::vector<HostileSkinTest::SHostileCase>& cases, bool asFactorySkin)
    {
        std::vector<SHostileRun> runs(cases.size());
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i = next++; i < runs.size(); i = next++)
            {
                const HostileSkinTest::SHostileCase& c = cases[i];
                SHostileRun& entry = runs[i];
                entry.name = "case" + std::to_string(i);
                entry.asFactorySkin = asFactorySkin;
                entry.outcome = c.outcome;
                entry.message = c.message;
                const std::string folder = scratch / entry.name;
                const std::string png = folder + "/editor.png";
                std::string bundle = TestedMonoBundle();
                std::string globalSkin;
                if (asFactorySkin)
                    bundle = FactoryBundle(c, folder + "/bundle");
                else
                    globalSkin = HostileSkinTest::InstallHostileCase(c, folder + "/skin/");
                std::vector<std::string> arguments = {"editor", bundle};
                const std::vector<std::string> mode = ModeArguments(static_cast<int>(i), png);
                arguments.insert(arguments.end(), mode.begin(), mode.end());
                Run(entry, arguments, Environment(folder, globalSkin), png);
            }
        };
        std::vector<std::thread> workers;
        for (int w = 0; w < kParallelRuns; ++w)
            workers.emplace_back(work);
        for (std::thread& worker : workers)
            worker.join();
        return runs;
    }

    void Check(const SHostileRun& entry, const SImage& factory)
    {
        const std::string& err = entry.run.err;
        EXPECT_EQ(0, entry.run.status) << err;
        EXPECT_LT(entry.run.peakKilobytes, kMaxRunKilobytes);
        ASSERT_TRUE(entry.pictureRead) << err;
        if (entry.message != nullptr)
        {
            // As the factory skin, the case's skin file is read as "default.xml".
            std::string message = entry.message;
            const std::string root = "skin.xml, line";
            if (entry.asFactorySkin && message.rfind(root, 0) == 0)
                message.replace(0, root.size(), "default.xml, line");
            EXPECT_NE(std::string::npos, err.find(message)) << err;
        }
        // Every alert the editor showed was answered, and said on the standard error stream.
        EXPECT_EQ(Occurrences(err, " box]"), Occurrences(err, "note: answered the alert")) << err;

        const bool factoryPicture = entry.picture.width == factory.width && entry.picture.height == factory.height;
        const bool ownPicture = entry.picture.width == 200 && entry.picture.height == 100;
        if (entry.outcome == HostileSkinTest::eOpens)
        {
            EXPECT_TRUE(ownPicture) << entry.picture.width << " x " << entry.picture.height;
            return;
        }
        if (!entry.asFactorySkin)
        {
            // The global skin that does not load falls back to the factory skin.
            if (entry.outcome == HostileSkinTest::eRefused)
            {
                EXPECT_TRUE(factoryPicture) << entry.picture.width << " x " << entry.picture.height;
                EXPECT_EQ(1u, Occurrences(err, "answered the file dialog \"Choose global skin\" with Cancel")) << err;
            }
            return;
        }
        const std::string box = "[error box] Error\nCould not load factory default skin. Please reinstall the software.";
        if (entry.outcome == HostileSkinTest::eRefused || Occurrences(err, box) > 0)
        {
            // Said once, and the picture is the view that says so, of a size to read.
            EXPECT_EQ(1u, Occurrences(err, box)) << err;
            EXPECT_GE(entry.picture.width, 400);
            EXPECT_GE(entry.picture.height, 80);
            EXPECT_LT(entry.picture.width, factory.width);
            if (!keptNoSkinPicture)
            {
                KeepPicture(scratch / (entry.name + "/editor.png"), "NoSkinEditor.png");
                keptNoSkinPicture = true;
            }
        }
    }

    static size_t Occurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    CScratchFolder scratch;
    bool keptNoSkinPicture = false;
};

TEST_F(HostEditorHostileSkins, AsTheGlobalSkinEachEndsWithThePictureOfWhatLoadedAndItsMessages)
{
    RunAndCheck(false);
}

TEST_F(HostEditorHostileSkins, AsTheFactorySkinEachEndsWithItsPictureOrAViewThatSaysNoneLoaded)
{
    RunAndCheck(true);
    EXPECT_TRUE(keptNoSkinPicture);
}

} // namespace
