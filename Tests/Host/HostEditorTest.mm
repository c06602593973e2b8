// The editor end to end, on a display of the program's own (Tests/Support/CocoaTestEnvironment):
// tessel-host editor --screenshot on the test bundle (checked on pixels, the PNG kept as
// GainEditor.png in the build folder) and on each deliverable, --drag and --seconds, without a
// display, and the editors of two bundles open side by side in one process as a host has them.

#include "HostRun.h"
#include "Support/CocoaTestEnvironment.h"

#include "Host/Session.h"

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace HostTest;

const int kGainWidth = 240;
const int kGainHeight = 120;

struct SImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool ReadPNG(const std::string& path, SImage& image)
{
    png_image reader = {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgba.resize(PNG_IMAGE_SIZE(reader));
    return png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

// Red left half, blue right half.
void ExpectGainPicture(const unsigned char* left, const unsigned char* right)
{
    EXPECT_EQ(220, left[0]);
    EXPECT_EQ(30, left[2]);
    EXPECT_EQ(30, right[0]);
    EXPECT_EQ(220, right[2]);
}

class HostEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::HasDisplay()) << "no display"; }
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

TEST_F(HostEditorTest, EachDeliverableOpensItsSkinnedEditorWithoutAMessage)
{
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        const std::string png = scratch / "product.png";
        const SRun run = RunHost({"editor", bundle, "--screenshot", png, "--after", "0"}, scratch);
        EXPECT_EQ(0, run.status) << bundle << "\n" << run.err;
        EXPECT_EQ(std::string::npos, run.err.find(" box]")) << run.err;
        SImage image;
        ASSERT_TRUE(ReadPNG(png, image)) << bundle;
        EXPECT_GT(image.width, 400) << bundle;
        EXPECT_GT(image.height, 300) << bundle;
    }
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

// With noise playing, the analyser and the meters show it: the picture differs from the quiet one.
// Each is kept as <Variant>Editor.png in the build folder for a person to look at.
TEST_F(HostEditorTest, EachDeliverableShowsRenderedNoiseInItsEditor)
{
    const struct
    {
        const char* name;
        const char* bundle;
    } bundles[] = {{"Mono", TESSEL_MONO_BUNDLE}, {"Dual", TESSEL_DUAL_BUNDLE}, {"Stereo", TESSEL_STEREO_BUNDLE}};
    for (const auto& b : bundles)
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
        EXPECT_GT(DifferingPixels(quiet, noisy, 0, 0, noisy.width, noisy.height), noisy.width * noisy.height / 50);
        std::error_code ignored;
        fs::copy_file(noisyPath, std::string(TESSEL_TEST_OUTPUT) + "/" + b.name + "Editor.png", fs::copy_options::overwrite_existing,
                      ignored);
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
