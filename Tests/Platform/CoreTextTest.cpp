// The text stand-in measures against the installed DejaVu fonts, so the tests assert relations
// (sizes scale, boxes contain ink, bold is wider) rather than exact metrics.

#include <ApplicationServices/ApplicationServices.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CoreTextTests {

namespace {

// Read as a word on a little-endian machine, a pixel is 0xAARRGGBB: opaque red is 0xFFFF0000, and
// a pixel never drawn on stays 0.
const CGBitmapInfo kARGB = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// The caller owns the string and has to release it.
CFStringRef MakeString(const char* text)
{
    return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

std::string FamilyOf(CTFontRef font)
{
    CFStringRef name = CTFontCopyFamilyName(font);
    const char* text = CFStringGetCStringPtr(name, kCFStringEncodingASCII);
    // The characters belong to the name, so they are copied before it is released. A name without
    // a direct pointer gives an empty family.
    std::string family = text != nullptr ? text : "";
    CFRelease(name);
    return family;
}

// The caller releases the font. A size of 0 asks for the default size, which the tests expect to
// be 12.
CTFontRef MakeFont(const char* family, CGFloat size)
{
    CFStringRef name = MakeString(family);
    CTFontRef font = CTFontCreateWithName(name, size, nullptr);
    CFRelease(name);
    return font;
}

// A line of the text in the font (may be null: the default font) and colour.
CTLineRef MakeLine(const char* text, CTFontRef font, CGColorRef color = nullptr, bool underline = false)
{
    // Keys and values are matched by position, so each pair must be pushed together; an attribute
    // not given is left out altogether.
    std::vector<const void*> keys, values;
    if (font != nullptr)
    {
        keys.push_back(kCTFontAttributeName);
        values.push_back(font);
    }
    if (color != nullptr)
    {
        keys.push_back(kCTForegroundColorAttributeName);
        values.push_back(color);
    }
    // The number is read through a pointer as kCFNumberSInt32Type, so the variable must be exactly
    // 32 bits wide.
    const std::int32_t style = underline ? kCTUnderlineStyleSingle : kCTUnderlineStyleNone;
    CFNumberRef underlineNumber = CFNumberCreate(nullptr, kCFNumberSInt32Type, &style);
    keys.push_back(kCTUnderlineStyleAttributeName);
    values.push_back(underlineNumber);
    // With the CFType callbacks the dictionary retains what it holds. That is why the underline
    // number can be released below, while the font and colour remain the caller's.
    CFDictionaryRef attributes = CFDictionaryCreate(nullptr, keys.data(), values.data(), CFIndex(keys.size()),
                                                    &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef string = MakeString(text);
    CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
    CTLineRef line = CTLineCreateWithAttributedString(attributed);
    // These drop only the references made here; the line keeps what it needs, and the caller
    // releases the line.
    CFRelease(attributed);
    CFRelease(string);
    CFRelease(attributes);
    CFRelease(underlineNumber);
    return line;
}

double WidthOf(CTLineRef line)
{
    return CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
}

// A y-down 32-bit context with upright text, as the framework makes them.
class CCanvas
{
public:
    CCanvas(int width, int height) : width(width), height(height), memory(std::size_t(4) * width * height)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // Rows are exactly 4 * width bytes without padding, which At relies on. The context draws
        // straight into the vector, so the vector must not be resized.
        context = CGBitmapContextCreate(memory.data(), width, height, 8, 4 * width, rgb, kARGB);
        CGColorSpaceRelease(rgb);
        // Turns the glyphs over once, to cancel the flip that the transformation below gives
        // everything; without it text would stand on its head.
        CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        // The move must come before the flip. Together they send y to height - y, so in a canvas
        // 40 high y = 5 lands at 35 from the bottom, which is 5 from the top.
        CGContextTranslateCTM(context, 0, height);
        CGContextScaleCTM(context, 1, -1);
    }
    // The body runs before the members are destroyed, so the context goes while its pixel memory
    // still exists.
    ~CCanvas() { CGContextRelease(context); }

    // Counts from the top-left corner, as the drawing coordinates do, because the first row in
    // memory is the top one. The coordinates are not checked.
    std::uint32_t At(int x, int y) const
    {
        std::uint32_t word;
        std::memcpy(&word, memory.data() + 4 * (std::size_t(y) * width + x), 4);
        return word;
    }
    // The bounding box of the pixels that are not zero, as {left, top, right, bottom} (inclusive);
    // {-1, -1, -1, -1} for none.
    std::vector<int> InkBox() const
    {
        std::vector<int> box = {-1, -1, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != 0)
                {
                    // Rows are visited from the top down, so the first row with ink is the top and
                    // the latest is the bottom; only x needs a minimum and a maximum. The test for
                    // -1 keeps the empty mark from winning the minimum.
                    box[0] = box[0] < 0 ? x : std::min(box[0], x);
                    box[1] = box[1] < 0 ? y : box[1];
                    box[2] = std::max(box[2], x);
                    box[3] = y;
                }
        return box;
    }

    const int width;
    const int height;
    std::vector<unsigned char> memory;
    CGContextRef context;
};

} // namespace

TEST(CoreTextTest, FontsComeFromFontconfigWithTheDefaultFamilyAsFallback)
{
    CTFontRef sans = MakeFont("DejaVu Sans", 12);
    // Neither the family nor the size is usable here, so the default family at size 12 is
    // expected.
    CTFontRef unknown = MakeFont("No Such Family Anywhere", 0);
    CTFontRef huge = MakeFont("DejaVu Sans", 1e9);
    // The system font has a default size of its own for 0: 13, not 12.
    CTFontRef ui = CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0, nullptr);
    ASSERT_NE(nullptr, sans);
    ASSERT_NE(nullptr, unknown);
    ASSERT_NE(nullptr, ui);
    EXPECT_EQ("DejaVu Sans", FamilyOf(sans));
    EXPECT_EQ("DejaVu Sans", FamilyOf(unknown));
    EXPECT_EQ(12, CTFontGetSize(unknown));
    EXPECT_EQ(kCTFontMaxSize, CTFontGetSize(huge));
    EXPECT_EQ("DejaVu Sans", FamilyOf(ui));
    EXPECT_EQ(13, CTFontGetSize(ui));
    EXPECT_EQ(0u, CTFontGetSymbolicTraits(sans));
    EXPECT_EQ(nullptr, CTFontCreateWithName(nullptr, 12, nullptr));

    // The mask names the traits to change and the value gives their new state. The size of 0
    // passed below keeps the original's 12.
    const struct
    {
        CTFontSymbolicTraits value, mask, expected;
    } copies[] = {
        {kCTFontBoldTrait, kCTFontBoldTrait, kCTFontBoldTrait},
        {kCTFontItalicTrait, kCTFontItalicTrait, kCTFontItalicTrait},
        {kCTFontBoldTrait | kCTFontItalicTrait, kCTFontBoldTrait | kCTFontItalicTrait,
         kCTFontBoldTrait | kCTFontItalicTrait},
        {kCTFontBoldTrait, 0, 0}, // outside the mask: unchanged
    };
    for (const auto& c : copies)
    {
        CTFontRef copy = CTFontCreateCopyWithSymbolicTraits(sans, 0, nullptr, c.value, c.mask);
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(c.expected, CTFontGetSymbolicTraits(copy));
        EXPECT_EQ("DejaVu Sans", FamilyOf(copy));
        EXPECT_EQ(12, CTFontGetSize(copy));
        CFRelease(copy);
    }
    for (CTFontRef font : {sans, unknown, huge, ui})
        CFRelease(font);
}

TEST(CoreTextTest, LineMetricsScaleWithTheFontAndIgnoreControlCharacters)
{
    CTFontRef small = MakeFont("DejaVu Sans", 10);
    CTFontRef large = MakeFont("DejaVu Sans", 20);
    CTFontRef bold = CTFontCreateCopyWithSymbolicTraits(small, 0, nullptr, kCTFontBoldTrait, kCTFontBoldTrait);

    CTLineRef smallLine = MakeLine("Gain -6 dB", small);
    CTLineRef largeLine = MakeLine("Gain -6 dB", large);
    CTLineRef boldLine = MakeLine("Gain -6 dB", bold);
    // Without the tab, the line feed and the delete character this is the same text as above, so
    // equal widths show that they add nothing.
    CTLineRef withControls = MakeLine("Gain\t -6\n dB\x7f", small);
    CTLineRef empty = MakeLine("", small);

    // Leading starts at -1, so the check that it is not negative also shows that it was written.
    CGFloat ascent = 0, descent = 0, leading = -1;
    const double width = CTLineGetTypographicBounds(smallLine, &ascent, &descent, &leading);
    EXPECT_GT(width, 30);
    EXPECT_GT(ascent, 5);
    EXPECT_GT(descent, 1);
    EXPECT_GE(leading, 0);
    // The tight tolerance means that advances are not rounded to whole pixels: the width at size
    // 20 is twice that at size 10.
    EXPECT_NEAR(2 * width, WidthOf(largeLine), 1e-9);
    EXPECT_GT(WidthOf(boldLine), width);
    EXPECT_NEAR(width, WidthOf(withControls), 1e-9);
    CGFloat emptyAscent = -1;
    EXPECT_EQ(0, CTLineGetTypographicBounds(empty, &emptyAscent, nullptr, nullptr));
    EXPECT_EQ(0, emptyAscent); // an empty text has no height either

    // The box is relative to the baseline with y upwards, so its top is compared with the ascent
    // and its bottom with the negated descent.
    const CGRect ink = CTLineGetImageBounds(smallLine, nullptr);
    EXPECT_GE(ink.origin.x, 0);
    EXPECT_LE(ink.origin.x + ink.size.width, width + 1);
    EXPECT_LE(ink.origin.y + ink.size.height, ascent + 1e-9);
    EXPECT_GE(ink.origin.y, -descent - 1e-9); // "G" reaches below the baseline a little
    EXPECT_EQ(0, CTLineGetImageBounds(empty, nullptr).size.height);

    // The casts give the list a single element type, since lines and fonts are different pointer
    // types.
    for (CFTypeRef object : {(CFTypeRef)smallLine, (CFTypeRef)largeLine, (CFTypeRef)boldLine, (CFTypeRef)withControls,
                             (CFTypeRef)empty, (CFTypeRef)small, (CFTypeRef)large, (CFTypeRef)bold})
        CFRelease(object);
}

TEST(CoreTextTest, LinesDrawUprightAtTheTextPositionInTheirColour)
{
    CTFontRef font = MakeFont("DejaVu Sans", 20);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    const CGFloat red[] = {1, 0, 0, 1};
    CGColorRef color = CGColorCreate(rgb, red);
    CTLineRef line = MakeLine("T", font, color);
    CGFloat ascent = 0;
    CTLineGetTypographicBounds(line, &ascent, nullptr, nullptr);

    CCanvas canvas(40, 40);
    // Without antialiasing a pixel is either untouched or fully red, which the check of every
    // pixel below depends on.
    CGContextSetShouldAntialias(canvas.context, false);
    // The text position lies on the baseline, and y runs down here, so the ascent is added to the
    // wanted top.
    CGContextSetTextPosition(canvas.context, 10, 5 + ascent); // the line's top at y = 5
    CTLineDraw(line, canvas.context);
    const std::vector<int> box = canvas.InkBox();
    // The box is used to pick rows below, so an empty one has to end the test here.
    ASSERT_NE(-1, box[0]);
    // "T": its bar is on top, its stem reaches the baseline.
    EXPECT_GE(box[1], 5);
    EXPECT_LE(box[3], int(5 + ascent));
    EXPECT_GE(box[0], 10);
    const int top = box[1];
    int barWidth = 0, stemWidth = 0;
    for (int x = 0; x < 40; ++x)
    {
        // Both samples are taken one row inside the ink, away from its outermost rows: one through
        // the bar and one through the stem.
        barWidth += canvas.At(x, top + 1) != 0;
        stemWidth += canvas.At(x, box[3] - 1) != 0;
    }
    EXPECT_GT(barWidth, 2 * stemWidth);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_TRUE(canvas.At(x, y) == 0 || canvas.At(x, y) == 0xFFFF0000u) << x << ", " << y;

    // A clip keeps the ink inside; alpha 0 draws nothing.
    CCanvas clipped(40, 40);
    CGContextClipToRect(clipped.context, CGRectMake(0, 0, 40, 12));
    CGContextSetTextPosition(clipped.context, 10, 5 + ascent);
    CTLineDraw(line, clipped.context);
    // The clip admits rows 0 to 11 and the stem runs further down, so the last inked row is
    // exactly 11.
    EXPECT_EQ(11, clipped.InkBox()[3]);
    CCanvas invisible(40, 40);
    CGContextSetAlpha(invisible.context, 0);
    CTLineDraw(line, invisible.context);
    EXPECT_EQ(-1, invisible.InkBox()[0]);

    CFRelease(line);
    CFRelease(color);
    CFRelease(rgb);
    CFRelease(font);
}

TEST(CoreTextTest, UnderlineDrawsBelowTheBaseline)
{
    CTFontRef font = MakeFont("DejaVu Sans", 20);
    // Spaces leave no marks themselves, so whatever ink appears later comes from the underline
    // alone.
    CTLineRef plain = MakeLine("  ", font);
    CTLineRef underlined = MakeLine("  ", font, nullptr, true);
    CCanvas canvas(60, 40);
    CGContextSetTextPosition(canvas.context, 5, 20);
    CTLineDraw(plain, canvas.context);
    EXPECT_EQ(-1, canvas.InkBox()[0]); // spaces have no ink
    CTLineDraw(underlined, canvas.context);
    const std::vector<int> box = canvas.InkBox();
    EXPECT_GE(box[1], 20);              // below the baseline (y down)
    EXPECT_LE(box[3], 24);
    // The right edge in the box is inclusive, so 1 is added to compare it with the start at 5 plus
    // the line's width; the spaces are underlined to their end.
    EXPECT_NEAR(5 + WidthOf(underlined), box[2] + 1, 1.0);
    CFRelease(plain);
    CFRelease(underlined);
    CFRelease(font);
}

} // namespace CoreTextTests
