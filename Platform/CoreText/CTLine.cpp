// Lines: a text laid out glyph by glyph at the font's advances, drawn as one filled path of glyph
// outlines. Glyphs wholly outside the clip are skipped, which also keeps coordinates that cairo
// cannot represent away from it.

#include "CoreText/Private/FontFace.h"

#include "CoreFoundation/Private/CFValues.h"
#include "CoreGraphics/Private/CGObjects.h"

#include <CoreText/CoreText.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

using ZelvoPlatform::CFontFace;
using ZelvoPlatform::CGlyph;

namespace {

CFString fontAttribute("CTFont", true);
CFString colorAttribute("CTForegroundColor", true);
CFString underlineAttribute("CTUnderlineStyle", true);

// Characters that take no room and draw nothing.
bool IsControl(std::uint32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The font's face and the scale from its units to points.
CFontFace& FaceOf(CTFontRef font)
{
    return *font->choice.face;
}

// Points per font unit: a 12 point font with 2048 units per em gives 12 / 2048, so an advance of
// 1024 units becomes 6 points.
double ScaleOf(CTFontRef font)
{
    return font->size / font->choice.face->GetUnitsPerEm();
}

} // namespace

const CFStringRef kCTFontAttributeName = &fontAttribute;
const CFStringRef kCTForegroundColorAttributeName = &colorAttribute;
const CFStringRef kCTUnderlineStyleAttributeName = &underlineAttribute;

// The finished layout, filled once by CTLineCreateWithAttributedString and only read afterwards.
// It keeps glyph indices, not outlines; measuring and drawing fetch those from the face again.
struct CTLine : public ZelvoPlatform::CCFObject
{
    ~CTLine() override { CFRelease(font); }

    CTFontRef font = nullptr; // retained
    double color[4] = {0, 0, 0, 1};
    bool underline = false;
    // Parallel to positions: entry i of both describes the same glyph, so they must grow together.
    std::vector<unsigned> glyphs;
    std::vector<double> positions; // of each glyph's origin along the baseline, in points
    double width = 0;
    bool empty = true; // no text: no height either
};

namespace {

void ReadAttributes(CFDictionaryRef attributes, CTLine& line)
{
    const CTFontRef font = static_cast<CTFontRef>(CFDictionaryGetValue(attributes, kCTFontAttributeName));
    // A value of another type is ignored, which leaves the font null for the caller to replace
    // with the default. The retain balances the release in the destructor.
    if (font != nullptr && dynamic_cast<const CTFont*>(ZelvoPlatform::AsObject(font)) != nullptr)
        line.font = static_cast<CTFontRef>(CFRetain(font));

    const CGColorRef color = static_cast<CGColorRef>(
        const_cast<void*>(CFDictionaryGetValue(attributes, kCTForegroundColorAttributeName)));
    if (color != nullptr && dynamic_cast<const CGColor*>(ZelvoPlatform::AsObject(color)) != nullptr)
    {
        const std::vector<CGFloat>& c = color->components;
        // Two components are grey and alpha, four are red, green, blue and alpha. With any other
        // count the colour stays black, though the last component still sets the alpha.
        if (c.size() == 2)
            line.color[0] = line.color[1] = line.color[2] = c[0];
        else if (c.size() == 4)
            std::copy(c.begin(), c.begin() + 3, line.color);
        line.color[3] = c.empty() ? 1 : c.back();
    }

    const CFNumberRef underline = static_cast<CFNumberRef>(CFDictionaryGetValue(attributes, kCTUnderlineStyleAttributeName));
    std::int32_t style = kCTUnderlineStyleNone;
    if (underline != nullptr && dynamic_cast<const CFNumber*>(ZelvoPlatform::AsObject(underline)) != nullptr &&
        CFNumberGetValue(underline, kCFNumberSInt32Type, &style))
        line.underline = style != kCTUnderlineStyleNone;
}

void LayOut(const std::string& text, CTLine& line)
{
    CFontFace& face = FaceOf(line.font);
    const double scale = ScaleOf(line.font);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The face and its glyph cache are shared by the lines that use it, and GetGlyph may add to
    // that cache, so the lock is held for the whole loop.
    std::lock_guard<std::mutex> guard(face.GetLock());
    long characters = 0;
    // Control characters count towards the limit too, because the increment also runs after the
    // continue below.
    for (std::size_t i = 0; i < text.size() && characters < kCTLineMaxCharacters; ++characters)
    {
        std::uint32_t character = 0;
        const int size = ZelvoPlatform::DecodeUtf8(bytes, text.size(), i, character);
        if (size == 0)
            break; // strings hold valid UTF-8 only
        i += static_cast<std::size_t>(size);
        if (IsControl(character))
            continue;
        const unsigned index = face.GetGlyphIndex(character);
        line.glyphs.push_back(index);
        // The origin is the width so far, taken before this glyph's advance is added: advances of
        // 6, 4 and 5 points give origins 0, 6 and 10 and a width of 15.
        line.positions.push_back(line.width);
        line.width += face.GetGlyph(index).advance * scale;
    }
}

CGRect GlyphBox(const CGlyph& glyph)
{
    return CGRectMake(glyph.xMin, glyph.yMin, glyph.xMax - glyph.xMin, glyph.yMax - glyph.yMin);
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 and 10 to
// 20 are apart.
bool Overlaps(const CGRect& a, const CGRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

} // namespace

CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string)
{
    if (string == nullptr)
        return nullptr;
    CTLine* line = new CTLine;
    ReadAttributes(string->attributes, *line);
    if (line->font == nullptr)
    {
        CFStringRef family = CFStringCreateWithCString(nullptr, ZelvoPlatform::kDefaultFontFamily, kCFStringEncodingUTF8);
        // Size 0 selects the 12 point default. The line takes over the reference returned here, so
        // no retain is needed as it is for a font from the attributes.
        line->font = CTFontCreateWithName(family, 0, nullptr);
        CFRelease(family);
        if (line->font == nullptr)
        {
            CFRelease(line);
            return nullptr;
        }
    }
    // Taken from the text, not from the glyphs: a text of control characters alone has no glyphs
    // and width 0, yet still reports the font's ascent and descent.
    line->empty = string->string->text.empty();
    LayOut(string->string->text, *line);
    return line;
}

double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent, CGFloat* descent, CGFloat* leading)
{
    if (line == nullptr || line->empty)
    {
        for (CGFloat* metric : {ascent, descent, leading})
            if (metric != nullptr)
                *metric = 0;
        return 0;
    }
    // No lock is needed here, as these metrics are set in the face's constructor and the glyph
    // cache is not touched.
    const CFontFace& face = FaceOf(line->font);
    const double scale = ScaleOf(line->font);
    if (ascent != nullptr)
        *ascent = face.GetAscent() * scale;
    if (descent != nullptr)
        *descent = face.GetDescent() * scale;
    if (leading != nullptr)
        *leading = face.GetLineGap() * scale;
    return line->width;
}

CGRect CTLineGetImageBounds(CTLineRef line, CGContextRef context)
{
    const CGPoint origin = CGContextGetTextPosition(context);
    if (line == nullptr)
        return CGRectMake(origin.x, origin.y, 0, 0);
    CFontFace& face = FaceOf(line->font);
    const double scale = ScaleOf(line->font);
    CGRect bounds = CGRectZero;
    bool any = false;
    std::lock_guard<std::mutex> guard(face.GetLock());
    for (std::size_t i = 0; i < line->glyphs.size(); ++i)
    {
        const CGlyph& glyph = face.GetGlyph(line->glyphs[i]);
        if (!glyph.HasInk())
            continue;
        // From font units to points, then along the baseline: at scale 0.01 and position 20, a box
        // from 100 to 600 units spans 21 to 26 points.
        const CGRect box = CGRectApplyAffineTransform(
            GlyphBox(glyph), CGAffineTransformMake(scale, 0, 0, scale, line->positions[i], 0));
        // The first box replaces the zero rectangle instead of joining it; a union would stretch
        // the bounds to the line's origin even when no ink lies there.
        bounds = any ? CGRectUnion(bounds, box) : box;
        any = true;
    }
    return any ? CGRectOffset(bounds, origin.x, origin.y) : CGRectMake(origin.x, origin.y, 0, 0);
}

void CTLineDraw(CTLineRef line, CGContextRef context)
{
    if (line == nullptr || (line->glyphs.empty() && !line->underline))
        return;
    ZelvoPlatform::CDrawPass pass(context);
    if (!pass.IsReady())
        return;
    CFontFace& face = FaceOf(line->font);
    const double scale = ScaleOf(line->font);
    // The text matrix applies first, then the step from user space to the device.
    const CGAffineTransform textToDevice = CGAffineTransformConcat(context->textMatrix, ZelvoPlatform::UserToDevice(*context));
    const CGRect& clip = context->state.deviceClip;
    // The clip grown by one device unit on each side, so that glyphs right at its edge are kept: a
    // clip of 100 by 50 at 0, 0 becomes 102 by 52 at -1, -1.
    const CGRect reach = CGRectMake(clip.origin.x - 1, clip.origin.y - 1, clip.size.width + 2, clip.size.height + 2);

    cairo_t* cr = context->cairo;
    cairo_save(cr);
    // cairo_save does not cover the current path, so anything left in it would otherwise be filled
    // along with the text.
    cairo_new_path(cr);
    {
        std::lock_guard<std::mutex> guard(face.GetLock());
        for (std::size_t i = 0; i < line->glyphs.size(); ++i)
        {
            const CGlyph& glyph = face.GetGlyph(line->glyphs[i]);
            if (!glyph.HasInk())
                continue;
            const CGAffineTransform glyphToDevice =
                CGAffineTransformConcat(CGAffineTransformMake(scale, 0, 0, scale, line->positions[i], 0), textToDevice);
            // A matrix that cannot be inverted would put the cairo context into an error state
            // that stops later drawing, so this test must come before cairo_set_matrix.
            if (!ZelvoPlatform::IsInvertible(glyphToDevice) ||
                !Overlaps(CGRectApplyAffineTransform(GlyphBox(glyph), glyphToDevice), reach))
                continue;
            const cairo_matrix_t m = ZelvoPlatform::ToCairo(glyphToDevice);
            cairo_set_matrix(cr, &m);
            // A view of the cached outline without a copy. cairo only reads it and transforms its
            // points by the current matrix while appending, so each glyph needs its own matrix set
            // beforehand.
            cairo_path_t path = {CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(glyph.outline.data()),
                                 static_cast<int>(glyph.outline.size())};
            cairo_append_path(cr, &path);
        }
    }
    if (line->underline && line->width > 0)
    {
        const double thickness = face.GetUnderlineThickness() * scale;
        // The underline position is the centre of the bar, so half the thickness is taken off to
        // reach its lower edge: centre -2 and thickness 1 give a bar from -2.5 to -1.5.
        const CGRect bar = CGRectMake(0, face.GetUnderlinePosition() * scale - thickness / 2, line->width, thickness);
        if (ZelvoPlatform::IsInvertible(textToDevice) &&
            Overlaps(CGRectApplyAffineTransform(bar, textToDevice), reach))
        {
            const cairo_matrix_t m = ZelvoPlatform::ToCairo(textToDevice);
            cairo_set_matrix(cr, &m);
            cairo_rectangle(cr, bar.origin.x, bar.origin.y, bar.size.width, bar.size.height);
        }
    }
    // The path already holds device coordinates, so resetting the matrix does not move it.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, line->color[0], line->color[1], line->color[2], line->color[3] * context->state.alpha);
    // One fill for glyphs and underline together, so a translucent colour is not blended twice
    // where they overlap. It also empties the path.
    cairo_fill(cr);
    cairo_restore(cr);
}
