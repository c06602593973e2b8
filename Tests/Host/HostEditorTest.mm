// The editor end to end, on a display of the program's own (Tests/Support/CocoaTestEnvironment):
// tessel-host editor --screenshot on the test bundle (checked on pixels, the PNG kept as
// GainEditor.png in the build folder) and on each deliverable, without a display, and the
// editors of two bundles open side by side in one process as a host has them.

#include "HostRun.h"
#include "Support/CocoaTestEnvironment.h"

#include "Host/Session.h"

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

TEST_F(HostEditorTest, EachDeliverableOpensItsStillEmptyEditor)
{
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        const SRun run = RunHost({"editor", bundle, "--screenshot", scratch / "product.png", "--after", "0"}, scratch);
        EXPECT_EQ(0, run.status) << bundle << "\n" << run.err;
    }
}

TEST_F(HostEditorTest, UsageAndAMissingDisplayFail)
{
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
        // The Mono editor has its default skin's size.
        if (i == 0)
            EXPECT_EQ(kGainWidth, static_cast<int>(size.horz));
        else
            EXPECT_GT(size.horz, 0.0f);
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
