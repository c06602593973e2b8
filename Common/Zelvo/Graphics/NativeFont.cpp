/*
 * Builds a CoreText font from a font description and reads a description back from a font. Both
 * directions go through the IFontDescription interface, and the factors 0.75 and 4/3 undo each
 * other between description height and point size. Fonts are handed out as references the caller
 * owns, so temporary CoreFoundation objects are released here before each return.
 */
#include "Zelvo/Graphics/NativeFont.h"

#include "Zelvo/Graphics/FontDescription.h"
#include "Zelvo/Graphics/PixelMath.h"

#include <vector>

namespace Zelvo {
namespace Graphics {

CTFontRef CreateNativeFont(const IFontDescription& description)
{
    const char* face = description.GetFace();
    CFStringRef name = CFStringCreateWithCString(nullptr, face != nullptr ? face : "", kCFStringEncodingUTF8);
    if (name == nullptr)
        return nullptr;
    CTFontRef font = CTFontCreateWithName(name, description.GetHeight() * 0.75, nullptr);
    CFRelease(name);
    const bool bold = description.GetWeight() == 700;
    if (font != nullptr && (description.IsItalic() || description.IsUnderline() || bold))
    {
        // The same bits serve as value and mask, so only the requested traits change: asking for
        // bold alone leaves the slant of an already italic face as it is.
        const CTFontSymbolicTraits traits = (bold ? kCTFontBoldTrait : 0u) | (description.IsItalic() ? kCTFontItalicTrait : 0u);
        CTFontRef styled = CTFontCreateCopyWithSymbolicTraits(font, 0, nullptr, traits, traits);
        if (styled != nullptr)
        {
            CFRelease(font);
            font = styled;
        }
    }
    return font;
}

void ReadFontDescription(CTFontRef font, IFontDescription& description)
{
    description.SetUnderline(false);
    description.SetStyleFlag(false);
    description.SetQuality(2);
    description.SetEscapement(0);
    description.SetWidth(0);
    description.SetFace("");
    CFStringRef family = CTFontCopyFamilyName(font);
    if (family != nullptr)
    {
        // This pointer can be null even for a plain ASCII name, so the copy below is tried before
        // the face stays empty. ASCII needs one byte per character, plus the terminator.
        const char* ascii = CFStringGetCStringPtr(family, kCFStringEncodingASCII);
        if (ascii != nullptr)
            description.SetFace(ascii);
        else
        {
            std::vector<char> buffer(static_cast<std::size_t>(CFStringGetLength(family)) + 1);
            if (CFStringGetCString(family, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingASCII))
                description.SetFace(buffer.data());
        }
        CFRelease(family);
    }
    // A 13 point font gives 17.33, stored as 17.
    description.SetHeight(TruncateToPixels(CTFontGetSize(font) * 1.3333333333333333));
    const CTFontSymbolicTraits traits = CTFontGetSymbolicTraits(font);
    description.SetItalic((traits & kCTFontItalicTrait) != 0);
    description.SetWeight((traits & kCTFontBoldTrait) != 0 ? 700 : 400);
}

CTFontRef GetSystemUIFont()
{
    static const CTFontRef font = CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0, nullptr);
    // The static keeps its own reference for the life of the process. CFRetain must not be given
    // null, hence the test.
    return font != nullptr ? static_cast<CTFontRef>(CFRetain(font)) : nullptr;
}

} // namespace Graphics
} // namespace Zelvo
