/*
 * Checks that LoadPNG and LoadImageFile turn files into premultiplied 32-bit pixels, and that
 * whatever can't be loaded gives null and one logged error. The helpers describe a PNG through
 * CPNGSpec or assemble its bytes by hand, the tests write these to disk, load them by path and
 * read the result back as words. LoadImageFile chooses between the PNG loader and the system
 * loader by extension, so several tests use file names that lead to one or the other. Contexts and
 * images returned by a loader are released by the test that asked for them.
 */
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/QuartzUtilities.h"

#include "Graphics/GraphicsTestSupport.h"
#include "Support/UnwrittenFifo.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>

namespace ImageLoadingTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::CoreUtilities::CMemMessageLog;
using namespace GraphicsTest;

namespace {

typedef std::vector<unsigned char> Row;

// Each row holds packed bytes as the colour type and bit depth lay them out, not one entry per
// pixel: three 1-bit pixels are a single byte, one 16-bit RGB pixel is six.
CPNGSpec Spec(int width, int height, int colorType, int bitDepth, std::vector<Row> rows)
{
    CPNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.rows = std::move(rows);
    return spec;
}

// Lists the pixels row by row, starting with row 0. The width is passed as the row length in
// words, so this suits only 32-bit contexts whose rows have no padding.
std::vector<std::uint32_t> Words(CGContextRef context)
{
    std::vector<std::uint32_t> words;
    const C2DPoint size = GetBitmapSize(context);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            words.push_back(Word(GetBitmapData(context), size.x, x, y));
    return words;
}

// A chunk with its length and CRC, as a PNG file holds it.
std::string Chunk(const char* type, const std::string& data)
{
    std::string chunk;
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    // PNG stores numbers with the high byte first. The length counts the data alone, without the
    // type: the 13 bytes of a header give 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(length >> shift));
    // The CRC covers the type and the data but not the length, so these two are joined before it
    // is computed.
    const std::string body = std::string(type, 4) + data;
    chunk += body;
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(crc >> shift));
    return chunk;
}

// A well-formed signature and header claiming the given size, with image data far too short.
std::string HeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<char>(v >> shift));
    // The explicit length is needed here and for the image data below, because a plain literal
    // would end at its first zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + Chunk("IEND", "");
}

} // namespace

TEST(ImageLoadingTest, PNGsOfEveryKindLoadAsPremultipliedWords)
{
    CPNGSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}});
    // The pixels are indices into this table, so the row {0, 1} means one red and one blue pixel.
    // The copy below adds an alpha for each entry: entry 0 becomes clear, and blue at 128
    // premultiplies to 0x80000080.
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    CPNGSpec paletteAlpha = palette;
    paletteAlpha.paletteAlpha = {0, 128};
    CPNGSpec greyKey = Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 255}});
    greyKey.greyKey = true;
    CPNGSpec interlaced = Spec(3, 2, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}});
    interlaced.interlaced = true;

    // Colours are expected multiplied by alpha: grey 200 at alpha 128 gives 200 * 128 / 255 = 100,
    // or 0x64. The 1-bit row 0xA0 starts with the bits 1, 0, 1, so white, black, white. Of 16-bit
    // channels the high byte remains. The alpha flag follows the pixels and not the colour type:
    // an RGBA file whose only pixel has alpha 255 reports none, while 254 is enough to report it.
    const struct
    {
        const char* name;
        CPNGSpec spec;
        std::vector<std::uint32_t> words;
        bool hasAlpha;
    } cases[] = {
        {"grey", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 200}}), {0xFF000000, 0xFFC8C8C8}, false},
        {"grey-alpha", Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 128}}), {0x80646464}, true},
        {"grey-1bit", Spec(3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, false},
        {"grey-key", greyKey, {0x00000000, 0xFFFFFFFF}, true},
        {"palette", palette, {0xFFFF0000, 0xFF0000FF}, false},
        {"palette-alpha", paletteAlpha, {0x00000000, 0x80000080}, true},
        {"rgb-16bit", Spec(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}}), {0xFFFF8000}, false},
        // (A, R, G, B) = (128, 255, 0, 255) keeps R' = 128, G' = 0, B' = 128.
        {"rgba", Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 0, 255, 128, 10, 20, 30, 255}}),
         {0x80800080, 0xFF0A141E}, true},
        {"rgba-254", Spec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 255, 255, 254}}), {0xFEFEFEFE}, true},
        {"rgba-opaque", Spec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 255}}), {0xFF010203}, false},
        {"interlaced", interlaced,
         {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WritePNG(std::string(c.name) + ".png", c.spec);
        // Starts as the opposite of what is expected, so the check fails if the loader leaves the
        // flag untouched.
        bool hasAlpha = !c.hasAlpha;
        CGContextRef context = LoadPNG(path.c_str(), &hasAlpha);
        ASSERT_NE(nullptr, context);
        EXPECT_EQ(32, GetBitmapBitsPerPixel(context));
        EXPECT_EQ(C2DPoint(c.spec.width, c.spec.height), GetBitmapSize(context));
        EXPECT_EQ(c.words, Words(context));
        EXPECT_EQ(c.hasAlpha, hasAlpha);
        ReleaseBitmapContext(context);
    }
}

TEST(ImageLoadingTest, HostileFilesFailCleanlyWithAMessage)
{
    const std::string valid =
        ReadBytes(WritePNG("valid.png", Spec(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<Row>(4, Row(12, 7)))));
    // The edits below need this many bytes. The signature takes 8 and the header chunk 4 + 4 + 13
    // + 4 = 25, so it ends at byte 33, with its CRC in bytes 29 to 32.
    ASSERT_GT(valid.size(), 40u);
    std::string wrongCRC = valid;
    wrongCRC[30] = static_cast<char>(wrongCRC[30] ^ 0x55); // inside the header chunk's CRC

    // The claimed sizes lie on both sides of the pixel limit: 16384 x 16384 is 268,435,456 pixels
    // and is refused for its size alone, while 8192 x 8192, 67,108,864 pixels, passes that test
    // and is refused for the few bytes behind it.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason; // part of the message, or null for any
    } cases[] = {
        {"truncated.png", valid.substr(0, valid.size() / 2), nullptr},
        {"header-only.png", valid.substr(0, 33), nullptr},
        {"wrong-crc.png", wrongCRC, nullptr},
        {"bomb.png", HeaderOnly(100000, 100000), "more than an image may have"},
        {"wide.png", HeaderOnly(16384, 16384), "more than an image may have"},
        // Within the bound, but the file's few bytes could never unpack to a gigabyte of pixels:
        // refused before anything is made for them.
        {"lying.png", HeaderOnly(8192, 8192), "cannot hold the 8192 x 8192 pixels it claims"},
        {"lying-strip.png", HeaderOnly(64, 100000), "cannot hold the 64 x 100000 pixels it claims"},
        {"zero.png", HeaderOnly(0, 5), nullptr},
        {"text.png", "This is not an image at all.", nullptr},
        {"empty.png", "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteBytes(c.name, c.bytes);
        CMemMessageLog log;
        // Set to true so that the check below proves a failed load clears it.
        bool hasAlpha = true;
        EXPECT_EQ(nullptr, LoadPNG(path.c_str(), &hasAlpha, &log));
        EXPECT_FALSE(hasAlpha);
        // Stops the test unless there is exactly one error, since the next line reads the first
        // message.
        ASSERT_EQ(1, log.GetCount(Zelvo::Core::IMessageLog::eError));
        const std::string message = log.GetMessages()[0].text.GetString();
        EXPECT_NE(std::string::npos, message.find(path)) << message;
        if (c.reason != nullptr)
        {
            EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
        }
        // The image path gives the same clean failure.
        EXPECT_EQ(nullptr, LoadImageFile(path.c_str(), &hasAlpha));
    }

    // The log and the alpha flag may both be null, and a null or empty path must give null like a
    // missing file does.
    CMemMessageLog log;
    EXPECT_EQ(nullptr, LoadImageFile((TemporaryFolder() + "/missing.png").c_str(), nullptr, &log));
    EXPECT_EQ(1, log.GetCount(Zelvo::Core::IMessageLog::eError));
    EXPECT_EQ(nullptr, LoadImageFile("", nullptr));
    EXPECT_EQ(nullptr, LoadImageFile(nullptr, nullptr));
}

// A named pipe or a device where a skin names an image is refused at once by both loaders, with
// what it is; nobody ever writes to the pipe.
TEST(ImageLoadingTest, AnythingButARegularFileIsRefusedByEitherLoaderWithoutWaiting)
{
    const Support::CUnwrittenFifo pngPipe(TemporaryFolder() + "/pipe.png");
    const Support::CUnwrittenFifo otherPipe(TemporaryFolder() + "/pipe.gif");
    ASSERT_TRUE(pngPipe.IsMade() && otherPipe.IsMade());
    const struct
    {
        std::string path;
        // The pipe that watches over the call. The device and the folder have none of their own
        // and borrow the PNG one.
        const Support::CUnwrittenFifo* pipe;
        const char* reason;
    } cases[] = {
        {pngPipe.Path(), &pngPipe, "the file is a named pipe, not a regular file"},
        {otherPipe.Path(), &otherPipe, "the file is a named pipe, not a regular file"},
        {"/dev/zero", &pngPipe, "the file is a device, not a regular file"},
        {TemporaryFolder(), &pngPipe, "the file is a folder, not a regular file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CMemMessageLog log;
        CGImageRef image = nullptr;
        // The load runs inside the pipe's check, which tells whether it came back without help. A
        // loader that simply opened the pipe for reading would block until a writer appeared.
        EXPECT_TRUE(c.pipe->EndsUnaided([&] { image = LoadImageFile(c.path.c_str(), nullptr, &log); }))
            << "waited for a writer";
        EXPECT_EQ(nullptr, image);
        ASSERT_EQ(1, log.GetCount(Zelvo::Core::IMessageLog::eError));
        // Compares the whole message, so both loaders have to word the refusal alike and name the
        // path as it was passed.
        EXPECT_EQ("The image file \"" + c.path + "\" could not be loaded: " + c.reason,
                  log.GetMessages()[0].text.GetString());
    }
}

TEST(ImageLoadingTest, TheExtensionChoosesTheLoader)
{
    const CPNGSpec rgba = Spec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 0, 0, 128}});
    const CPNGSpec rgb = Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 40, 50, 60}});

    // Capitals still mean PNG: premultiplied 32-bit words.
    bool hasAlpha = false;
    CGImageRef upper = LoadImageFile(WritePNG("UPPER.PNG", rgba).c_str(), &hasAlpha);
    ASSERT_NE(nullptr, upper);
    EXPECT_TRUE(hasAlpha);
    // Tells the loaders apart: this is the PNG loader's own format, whereas the system loader
    // below hands back alpha that is last and not premultiplied.
    EXPECT_EQ(kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little, CGImageGetBitmapInfo(upper));
    CGImageRelease(upper);

    // Anything else goes to the system loader: 32 bits per pixel as it delivers them means alpha.
    CGImageRef system32 = LoadImageFile(WritePNG("translucent.image", rgba).c_str(), &hasAlpha);
    ASSERT_NE(nullptr, system32);
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(32, GetImageBitsPerPixel(system32));
    EXPECT_EQ(kCGImageAlphaLast, CGImageGetAlphaInfo(system32));
    CGImageRelease(system32);

    // 24 bits per pixel come back as the 32-bit premultiplied format over a buffer of their own.
    hasAlpha = true;
    CGImageRef system24 = LoadImageFile(WritePNG("opaque.png.bak", rgb).c_str(), &hasAlpha);
    ASSERT_NE(nullptr, system24);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(32, GetImageBitsPerPixel(system24));
    EXPECT_EQ(kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little, CGImageGetBitmapInfo(system24));
    // Drawing the image at its own size into a 32-bit context makes its pixels readable as words:
    // 10, 20, 30 becomes 0xFF0A141E.
    CGContextRef target = CreateBitmapContext(C2DPoint(2, 1), 32);
    CGContextDrawImage(target, CGRectMake(0, 0, 2, 1), system24);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF0A141E, 0xFF28323C}), Words(target));
    ReleaseBitmapContext(target);
    CGImageRelease(system24);

    CMemMessageLog log;
    EXPECT_EQ(nullptr, LoadImageFile(WriteBytes("photo.jpg", "not a picture").c_str(), &hasAlpha, &log));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(1, log.GetCount(Zelvo::Core::IMessageLog::eError));
}

TEST(ImageLoadingTest, PixelFormatsFollowTheBitsPerPixel)
{
    // Rows are padded to multiples of 4 bytes: five 16-bit pixels take 10 bytes, so 12. One bit
    // per pixel shares the 8-bit layout, 5 bytes padded to 8, and 24 shares the 32-bit one, 5 * 4
    // = 20. An unsupported depth such as 12 gives zeros.
    const struct
    {
        int bitsPerPixel;
        std::size_t bytesPerRow; // for a width of 5
        std::size_t bitsPerComponent;
        CGBitmapInfo info;
    } cases[] = {
        {1, 8, 8, kCGImageAlphaNone},
        {8, 8, 8, kCGImageAlphaNone},
        {16, 12, 5, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little},
        {24, 20, 8, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little},
        {32, 20, 8, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little},
        {12, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bitsPerPixel);
        // Left uninitialised, so the function has to set each output, also for the unsupported
        // depth; the colour space is released below in every case.
        CGBitmapInfo info;
        CGColorSpaceRef space;
        std::size_t bytesPerRow, bitsPerComponent;
        GetPixelFormat(c.bitsPerPixel, C2DPoint(5, 3), info, space, bytesPerRow, bitsPerComponent);
        EXPECT_EQ(c.bytesPerRow, bytesPerRow);
        EXPECT_EQ(c.bitsPerComponent, bitsPerComponent);
        EXPECT_EQ(c.info, info);
        CGColorSpaceRelease(space);
    }
    // An empty or negative size and an unknown depth give null, so callers have to check the
    // result.
    EXPECT_EQ(nullptr, CreateBitmapContext(C2DPoint(0, 10), 32));
    EXPECT_EQ(nullptr, CreateBitmapContext(C2DPoint(10, -1), 32));
    EXPECT_EQ(nullptr, CreateBitmapContext(C2DPoint(10, 10), 12));
}

} // namespace ImageLoadingTests
