// The image cache against PNG files written into a private folder. Whether a file was read again
// shows when it is rewritten in another colour between two requests.

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Graphics/GraphicResources.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageOperations.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace GraphicResourcesTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::CoreUtilities::CMemMessageLog;
using namespace GraphicsTest;

namespace {

// A 4 x 2 RGBA image of one colour and alpha.
std::string WriteImage(const std::string& name, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    CPNGSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.rows.assign(2, std::vector<unsigned char>{r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a});
    return WritePNG(name, spec);
}

std::unique_ptr<ISharedImage> Hold(ISharedImage* image)
{
    return std::unique_ptr<ISharedImage>(image);
}

CGImageRef NativeOf(const std::unique_ptr<ISharedImage>& image)
{
    return image != nullptr ? image->GetNativeImage() : nullptr;
}

// The premultiplied word of the image's top-left pixel.
std::uint32_t FirstPixel(const IImage& image)
{
    CDIBBitmap pixel(C2DPoint(1, 1), 32);
    DrawImageIntoBitmap(image, pixel, C2DPoint(0, 0));
    return Word(pixel.GetPixels(), 1, 0, 0);
}

} // namespace

TEST(GraphicResourcesTest, AFileIsLoadedOnceAndSharedUntilNobodyHoldsIt)
{
    const std::string path = WriteImage("shared.png", 10, 20, 30, 255);
    CGraphicResourcesManager cache;
    bool hasAlpha = true;
    auto first = Hold(cache.LoadImage(path.c_str(), &hasAlpha));
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(hasAlpha);
    WriteImage("shared.png", 40, 50, 60, 128);
    hasAlpha = true;
    auto second = Hold(cache.LoadImage(path.c_str(), &hasAlpha));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(NativeOf(first), NativeOf(second));
    EXPECT_EQ(0xFF0A141Eu, FirstPixel(*second)); // the file as it was first read
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(3, first->GetShareCount()); // two callers and the cache

    // In use elsewhere: Clear(false) keeps the entry.
    second.reset();
    cache.Clear(false);
    EXPECT_EQ(NativeOf(first), NativeOf(Hold(cache.LoadImage(path.c_str(), nullptr))));

    // Held by nobody but the cache: Clear(false) lets it go, and the next request reads the file.
    first.reset();
    cache.Clear(false);
    const auto reloaded = Hold(cache.LoadImage(path.c_str(), &hasAlpha));
    ASSERT_NE(nullptr, reloaded);
    const std::uint32_t rewritten = FirstPixel(*reloaded); // (40, 50, 60) at alpha 128
    EXPECT_EQ(0x80u, rewritten >> 24);
    EXPECT_NEAR(40 * 128 / 255, int((rewritten >> 16) & 0xFF), 1);
    EXPECT_TRUE(hasAlpha);

    // Keys are the paths as given: another spelling of the same file is another entry.
    const std::string other = TemporaryFolder() + "/./shared.png";
    EXPECT_NE(NativeOf(reloaded), NativeOf(Hold(cache.LoadImage(other.c_str(), nullptr))));
    EXPECT_EQ(nullptr, cache.LoadImage(nullptr, &hasAlpha));
    EXPECT_EQ(nullptr, cache.LoadImage("", &hasAlpha));
    EXPECT_FALSE(hasAlpha);
}

TEST(GraphicResourcesTest, AFailureIsRememberedUntilEverythingIsCleared)
{
    const std::string path = TemporaryFolder() + "/late.png";
    std::remove(path.c_str());
    CGraphicResourcesManager cache;
    CMemMessageLog log;
    EXPECT_EQ(nullptr, cache.LoadImage(path.c_str(), nullptr, &log));
    EXPECT_EQ(1, log.GetCount(Zelvo::Core::IMessageLog::eError));

    WriteImage("late.png", 1, 2, 3, 255);
    // Not read again, and refused alike: a skin that names it fails every time it loads.
    EXPECT_EQ(nullptr, cache.LoadImage(path.c_str(), nullptr, &log));
    ASSERT_EQ(2, log.GetCount(Zelvo::Core::IMessageLog::eError));
    EXPECT_EQ(log.GetMessages()[0].text, log.GetMessages()[1].text);
    EXPECT_EQ(nullptr, cache.GetCombinedImage(path.c_str(), path.c_str(), nullptr, &log));
    EXPECT_EQ(3, log.GetCount(Zelvo::Core::IMessageLog::eError));
    cache.Clear(false);
    EXPECT_EQ(nullptr, cache.LoadImage(path.c_str(), nullptr));
    cache.Clear(true);
    EXPECT_NE(nullptr, Hold(cache.LoadImage(path.c_str(), nullptr)));
}

TEST(GraphicResourcesTest, MasksComeFromTheAlphaChannelOrAGreyCopy)
{
    const std::string opaque = WriteImage("opaque.png", 200, 100, 0, 255);
    const std::string clear = WriteImage("quarter.png", 0, 0, 0, 64);
    CGraphicResourcesManager cache;

    EXPECT_EQ(nullptr, cache.GetAlphaMask(opaque.c_str()));
    EXPECT_EQ(nullptr, cache.GetAlphaMask(opaque.c_str()));
    EXPECT_EQ(nullptr, cache.GetAlphaMask(""));

    const std::unique_ptr<ISharedBitmap> alpha(cache.GetAlphaMask(clear.c_str()));
    ASSERT_NE(nullptr, alpha);
    EXPECT_EQ(C2DPoint(4, 2), alpha->GetSize());
    EXPECT_EQ(8, alpha->GetBitsPerPixel());
    EXPECT_EQ(64, GetBitmapPixel(*alpha, C2DPoint(3, 1)).g);
    const std::unique_ptr<ISharedBitmap> again(cache.GetAlphaMask(clear.c_str()));
    EXPECT_EQ(alpha->GetPixels(), again->GetPixels());

    const std::unique_ptr<ISharedBitmap> grey(cache.GetMask(opaque.c_str()));
    ASSERT_NE(nullptr, grey);
    EXPECT_EQ(8, grey->GetBitsPerPixel());
    EXPECT_EQ((200 + 2 * 100 + 0) / 4, GetBitmapPixel(*grey, C2DPoint(0, 0)).g);
    EXPECT_EQ(grey->GetPixels(), std::unique_ptr<ISharedBitmap>(cache.GetMask(opaque.c_str()))->GetPixels());
    EXPECT_EQ(nullptr, cache.GetMask((TemporaryFolder() + "/no-such-mask.png").c_str()));

    // Clear(false) keeps the masks that are held and drops the others.
    const unsigned char* held = grey->GetPixels();
    cache.Clear(false);
    EXPECT_EQ(held, std::unique_ptr<ISharedBitmap>(cache.GetMask(opaque.c_str()))->GetPixels());
    EXPECT_EQ(3, alpha->GetShareCount()); // the two held here and the cache's
}

TEST(GraphicResourcesTest, CombinedImagesTakeTheirAlphaFromTheLuminanceOfTheSecondFile)
{
    const std::string color = WriteImage("colour.png", 255, 0, 0, 255);
    const std::string mask = WriteImage("mask.png", 128, 128, 128, 255);
    const std::string later = TemporaryFolder() + "/later-mask.png";
    std::remove(later.c_str());
    CGraphicResourcesManager cache;

    bool hasAlpha = true;
    const auto plain = Hold(cache.GetCombinedImage(color.c_str(), "", &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(NativeOf(plain), NativeOf(Hold(cache.LoadImage(color.c_str(), nullptr))));
    EXPECT_EQ(NativeOf(plain), NativeOf(Hold(cache.GetCombinedImage(color.c_str(), nullptr, nullptr))));

    const auto combined = Hold(cache.GetCombinedImage(color.c_str(), mask.c_str(), &hasAlpha));
    ASSERT_NE(nullptr, combined);
    EXPECT_TRUE(hasAlpha);
    CDIBBitmap pixels(C2DPoint(4, 2), 32);
    DrawImageIntoBitmap(*combined, pixels, C2DPoint(0, 0));
    EXPECT_EQ(0x80800000u, Word(pixels.GetPixels(), 4, 2, 1)); // red at alpha 128, premultiplied
    hasAlpha = false;
    EXPECT_EQ(NativeOf(combined), NativeOf(Hold(cache.GetCombinedImage(color.c_str(), mask.c_str(), &hasAlpha))));
    EXPECT_TRUE(hasAlpha);

    // A missing alpha file gives the colour image, and is tried again next time.
    EXPECT_EQ(NativeOf(plain), NativeOf(Hold(cache.GetCombinedImage(color.c_str(), later.c_str(), &hasAlpha))));
    EXPECT_FALSE(hasAlpha);
    cache.Clear(true); // the alpha file's failure is remembered by the plain image cache
    WriteImage("later-mask.png", 255, 255, 255, 255);
    const auto retried = Hold(cache.GetCombinedImage(color.c_str(), later.c_str(), &hasAlpha));
    EXPECT_TRUE(hasAlpha);
    EXPECT_NE(NativeOf(plain), NativeOf(retried));

    // A missing colour file is a remembered failure under the combined key.
    EXPECT_EQ(nullptr, cache.GetCombinedImage((TemporaryFolder() + "/none.png").c_str(), mask.c_str(), &hasAlpha));
    EXPECT_EQ(nullptr, cache.GetCombinedImage("", mask.c_str(), &hasAlpha));
}

} // namespace GraphicResourcesTests
