/*
 * Exercises bitmap contexts, images, clipping, strings and shapes through the ApplicationServices
 * interface. The drawing tests hand a vector to a context as its pixel memory and read the result
 * back as 32-bit words. Contexts and images work on these vectors without copying them, so a
 * vector has to outlive what was made from it. Several tables also hold input that must be
 * refused, which shows as a null result.
 */
#include <ApplicationServices/ApplicationServices.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace CoreGraphicsTests {

namespace {

// Stored little-endian with alpha first, a pixel lies in memory as blue, green, red, alpha and
// reads back as 0xAARRGGBB on a little-endian machine.
const CGBitmapInfo kARGB = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// The index counts pixels through the whole buffer, not within a row: in a context 2 pixels wide,
// 2 is the start of the second row. The rows must have no padding for this to hold.
std::uint32_t Word(const std::vector<unsigned char>& memory, std::size_t index)
{
    std::uint32_t word;
    std::memcpy(&word, memory.data() + 4 * index, 4);
    return word;
}

} // namespace

TEST(CoreGraphicsTest, BitmapContextsAcceptOnlyTheirThreeLayouts)
{
    // Enough for the largest case: 4 rows of 4 pixels at 4 bytes each.
    std::vector<unsigned char> memory(64);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGColorSpaceRef grey = CGColorSpaceCreateDeviceGray();
    const struct
    {
        CGColorSpaceRef space;
        std::size_t bitsPerComponent;
        std::size_t bytesPerRow;
        CGBitmapInfo info;
        std::size_t bitsPerPixel; // 0: refused
    } cases[] = {
        {rgb, 8, 16, kARGB, 32},
        {rgb, 5, 8, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little, 16},
        {grey, 8, 4, kCGImageAlphaNone, 8},
        {rgb, 8, 12, kCGImageAlphaNone, 0},          // no 24-bit contexts
        {rgb, 8, 8, kARGB, 0},                       // rows too short
        {grey, 8, 4, kCGImageAlphaPremultipliedLast, 0},
    };
    for (const auto& c : cases)
    {
        CGContextRef context = CGBitmapContextCreate(memory.data(), 4, 4, c.bitsPerComponent, c.bytesPerRow, c.space, c.info);
        EXPECT_EQ(c.bitsPerPixel != 0, context != nullptr) << c.bitsPerPixel;
        // A refused context is null, and asking it for its depth is expected to give 0, which is
        // why the table can use 0 for a refusal.
        EXPECT_EQ(c.bitsPerPixel, CGBitmapContextGetBitsPerPixel(context));
        CGContextRelease(context);
    }
    CGColorSpaceRelease(rgb);
    CGColorSpaceRelease(grey);
}

TEST(CoreGraphicsTest, ImagesDrawUprightAndSubImagesShareThePixels)
{
    // A 1 x 2 image: red on top, blue below (first row in memory is the top).
    std::vector<unsigned char> pixels = {0, 0, 255, 255, 255, 0, 0, 255};
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // No release callback is passed, so the vector keeps ownership of the bytes and the image
    // reads them in place.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.data(), pixels.size(), nullptr);
    CGImageRef image = CGImageCreate(1, 2, 8, 32, 4, rgb, kARGB, provider, nullptr, true, kCGRenderingIntentDefault);
    // The image holds its own reference to the provider, so ours can go at once.
    CGDataProviderRelease(provider);
    ASSERT_NE(nullptr, image);

    std::vector<unsigned char> memory(4 * 2 * 2);
    CGContextRef context = CGBitmapContextCreate(memory.data(), 2, 2, 8, 8, rgb, kARGB);
    // The image covers only the left column of the 2 x 2 context, which is words 0 and 2.
    CGContextDrawImage(context, CGRectMake(0, 0, 1, 2), image);
    EXPECT_EQ(0xFFFF0000u, Word(memory, 0)); // top-left
    EXPECT_EQ(0xFF0000FFu, Word(memory, 2)); // bottom-left

    // The rectangle counts from the top row and is cut to the image, so 5 x 5 from row 1 leaves
    // the single blue pixel.
    CGImageRef lower = CGImageCreateWithImageInRect(image, CGRectMake(0, 1, 5, 5));
    ASSERT_NE(nullptr, lower);
    EXPECT_EQ(1u, CGImageGetHeight(lower));
    pixels[4] = 0x80; // seen through the sub-image: no copy was made
    // Context coordinates run upwards, so y = 1 is the upper row and this lands top-right, in word
    // 1.
    CGContextDrawImage(context, CGRectMake(1, 1, 1, 1), lower);
    EXPECT_EQ(0xFF000080u, Word(memory, 1));
    // A rectangle wholly outside the image leaves nothing to show, so there is no image.
    EXPECT_EQ(nullptr, CGImageCreateWithImageInRect(image, CGRectMake(3, 0, 1, 1)));

    CGImageRelease(lower);
    CGImageRelease(image);
    CGContextRelease(context);
    CGColorSpaceRelease(rgb);
}

TEST(CoreGraphicsTest, TheClipBoxFollowsTheTransformationAndTheStateStack)
{
    std::vector<unsigned char> memory(4 * 10 * 10);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef context = CGBitmapContextCreate(memory.data(), 10, 10, 8, 40, rgb, kARGB);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 2, 3);
    // In device space this clips x from 2 to 6 and y from 3 to 7. The box is reported in the moved
    // coordinates, hence an origin of 0 and not 2.
    CGContextClipToRect(context, CGRectMake(0, 0, 4, 4));
    CGRect box = CGContextGetClipBoundingBox(context);
    EXPECT_DOUBLE_EQ(0, box.origin.x);
    EXPECT_DOUBLE_EQ(4, box.size.width);
    // Restoring brings back the clip together with the transformation, so the full 10 x 10 is
    // visible again.
    CGContextRestoreGState(context);
    CGContextRestoreGState(context); // unmatched: ignored
    box = CGContextGetClipBoundingBox(context);
    EXPECT_DOUBLE_EQ(10, box.size.width);
    EXPECT_DOUBLE_EQ(10, box.size.height);
    CGContextRelease(context);
    CGColorSpaceRelease(rgb);
}

TEST(CoreGraphicsTest, StringsRefuseTextThatIsNotUTF8)
{
    // Lengths count UTF-16 units, not bytes: a two-byte sequence is one unit, and a four-byte one
    // needs a surrogate pair, so 2. The refused texts are a sequence cut short, an overlong form,
    // an encoded surrogate and a byte that UTF-8 does not use.
    const struct
    {
        const char* text;
        long length; // -1: refused
    } cases[] = {
        {"", 0}, {"knob", 4}, {"\xc3\xa9t\xc3\xa9", 3}, {"\xf0\x9f\x8e\x9b", 2},
        {"\xc3", -1}, {"\xc0\xaf", -1}, {"\xed\xa0\x80", -1}, {"\xff", -1},
    };
    for (const auto& c : cases)
    {
        CFStringRef string = CFStringCreateWithCString(nullptr, c.text, kCFStringEncodingUTF8);
        EXPECT_EQ(c.length >= 0, string != nullptr) << c.text;
        if (string != nullptr)
        {
            EXPECT_EQ(c.length, CFStringGetLength(string));
        }
        CFRelease(string);
    }
}

TEST(CoreGraphicsTest, ShapesUniteIntersectAndMove)
{
    const HIRect first = CGRectMake(0, 0, 4, 4), second = CGRectMake(10, 2, 2, 2);
    HIMutableShapeRef shape = HIShapeCreateMutableWithRect(&first);
    HIShapeUnionWithRect(shape, &second);
    HIRect bounds;
    HIShapeGetBounds(shape, &bounds);
    // The bounds span both rectangles and the gap between them: from 0 to 10 + 2 = 12.
    EXPECT_DOUBLE_EQ(12, bounds.size.width);
    const HIRect cut = CGRectMake(3, 0, 8, 3);
    HIShapeRef cutter = HIShapeCreateWithRect(&cut);
    // The shape is both source and result. The cutter spans x 3 to 11 and y 0 to 3, so a piece at
    // 3 to 4 and one at 10 to 11 remain, giving bounds 8 wide and 3 high.
    HIShapeIntersect(shape, cutter, shape);
    HIShapeGetBounds(shape, &bounds);
    EXPECT_DOUBLE_EQ(3, bounds.origin.x);
    EXPECT_DOUBLE_EQ(8, bounds.size.width);
    EXPECT_DOUBLE_EQ(3, bounds.size.height);
    HIShapeOffset(shape, -3, 1);
    HIShapeGetBounds(shape, &bounds);
    EXPECT_DOUBLE_EQ(0, bounds.origin.x);
    EXPECT_DOUBLE_EQ(1, bounds.origin.y);
    EXPECT_FALSE(HIShapeIsEmpty(shape));
    CFRelease(cutter);
    CFRelease(shape);
}

} // namespace CoreGraphicsTests
