// The skins' images generator: two runs write the same bytes, and every image decodes with the
// framework's own PNG reader at the size its drawing gives it.

#include "SkinArt.h"

#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageLoading.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace SkinArtTests {

namespace {

// The image the framework's PNG reader makes of the file; empty when it refuses it.
struct CLoaded
{
    explicit CLoaded(const std::string& path)
        : image(Zelvo::Graphics::LoadImageFile(path.c_str(), &hasAlpha)), size(image.GetSize())
    {
    }
    bool hasAlpha = false;
    Zelvo::Graphics::CImage image;
    Zelvo::Core::C2DPoint size;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SkinArtTest, TwoRunsWriteTheSameBytes)
{
    SkinTest::CTempFolder first;
    SkinTest::CTempFolder second;
    std::string error;
    ASSERT_TRUE(TesselSkinArt::WriteAll(first.Path(""), error)) << error;
    ASSERT_TRUE(TesselSkinArt::WriteAll(second.Path(""), error)) << error;
    ASSERT_FALSE(TesselSkinArt::ImageNames().empty());
    for (const std::string& name : TesselSkinArt::ImageNames())
    {
        const std::string bytes = ReadBytes(first.Path(name));
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == ReadBytes(second.Path(name))) << name;
    }
}

TEST(SkinArtTest, EveryImageDecodesWithTheFrameworksReader)
{
    SkinTest::CTempFolder folder;
    std::string error;
    ASSERT_TRUE(TesselSkinArt::WriteAll(folder.Path(""), error)) << error;
    for (const std::string& name : TesselSkinArt::ImageNames())
    {
        const CLoaded loaded(folder.Path(name));
        EXPECT_NE(nullptr, loaded.image.GetNativeImage()) << name;
        EXPECT_GT(loaded.size.x, 0) << name;
        EXPECT_GT(loaded.size.y, 0) << name;
    }
}

// A film strip holds whole square frames; a two-state button two frames of one size.
TEST(SkinArtTest, StripsHoldWholeFrames)
{
    SkinTest::CTempFolder folder;
    std::string error;
    ASSERT_TRUE(TesselSkinArt::WriteAll(folder.Path(""), error)) << error;
    const struct
    {
        const char* name;
        int frames;
        bool square;
    } strips[] = {{"knob_gain.png", 121, true},       {"knob_small.png", 121, true},
                  {"knob_small_bipolar.png", 121, true}, {"button_mute.png", 2, false},
                  {"button_ms.png", 2, false},           {"button_analysis.png", 2, false},
                  {"button_reset.png", 1, false},        {"button_reset_pushed.png", 1, false}};
    for (const auto& strip : strips)
    {
        const CLoaded loaded(folder.Path(strip.name));
        ASSERT_NE(nullptr, loaded.image.GetNativeImage()) << strip.name;
        EXPECT_EQ(0, static_cast<int>(loaded.size.y) % strip.frames) << strip.name;
        if (strip.square)
        {
            EXPECT_EQ(loaded.size.x * strip.frames, loaded.size.y) << strip.name;
        }
    }
}

} // namespace

} // namespace SkinArtTests
