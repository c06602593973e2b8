/*
 * Builds a CoreText line once, in the constructor, and keeps it with its metrics for the object's
 * lifetime. The text becomes a CFString, is joined with an attribute dictionary and turned into
 * the line; a failure at any step leaves the line null and the metrics at 0. The temporary objects
 * are released on the way, so only the line remains to be released by the destructor.
 */
#include "Zelvo/Graphics/TextLine.h"

#include "Zelvo/Graphics/PixelMath.h"
#include "Zelvo/Graphics/QuartzUtilities.h"

#include <cmath>
#include <cstdint>

namespace Zelvo {
namespace Graphics {

namespace {

// Returns a dictionary the caller must release, or null if the colour or the number could not be
// made.
CFDictionaryRef CreateAttributes(CTFontRef font, const CColor& color, bool underline)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    const CGFloat components[4] = {ToColorComponent(color.r), ToColorComponent(color.g), ToColorComponent(color.b), 1};
    CGColorRef foreground = CGColorCreate(space, components);
    CGColorSpaceRelease(space);
    const std::int32_t style = underline ? 1 : 0;
    CFNumberRef underlineStyle = CFNumberCreate(nullptr, kCFNumberSInt32Type, &style);
    const void* keys[] = {kCTFontAttributeName, kCTForegroundColorAttributeName, kCTUnderlineStyleAttributeName};
    const void* values[] = {font, foreground, underlineStyle};
    CFDictionaryRef attributes = nullptr;
    // The CFType callbacks retain each value, so a null must not get in. That retain also lets the
    // local references be dropped below while the dictionary lives on.
    if (foreground != nullptr && underlineStyle != nullptr)
        attributes = CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks);
    if (foreground != nullptr)
        CGColorRelease(foreground);
    if (underlineStyle != nullptr)
        CFRelease(underlineStyle);
    return attributes;
}

} // namespace

CTextLine::CTextLine(const char* text, CTFontRef font, const CColor& color, bool underline)
    : m_line(nullptr), m_width(0), m_ascent(0), m_descent(0)
{
    if (text == nullptr || font == nullptr)
        return;
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    if (string == nullptr)
        return;
    CFDictionaryRef attributes = CreateAttributes(font, color, underline);
    if (attributes != nullptr)
    {
        CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
        if (attributed != nullptr)
        {
            m_line = CTLineCreateWithAttributedString(attributed);
            CFRelease(attributed);
        }
        CFRelease(attributes);
    }
    CFRelease(string);
    if (m_line != nullptr)
        m_width = CTLineGetTypographicBounds(m_line, &m_ascent, &m_descent, nullptr);
}

CTextLine::~CTextLine()
{
    if (m_line != nullptr)
        CFRelease(m_line);
}

Core::C2DPoint CTextLine::GetSize() const
{
    // Ascent and descent are added before rounding up, so 10.2 and 3.1 give 14, not the 15 that
    // rounding each would give.
    return Core::C2DPoint(TruncateToPixels(std::ceil(m_width)), TruncateToPixels(std::ceil(m_ascent + m_descent)));
}

} // namespace Graphics
} // namespace Zelvo
