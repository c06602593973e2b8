/*
 * Turns a family name or an existing font, with the wanted traits and a size, into a new font
 * object. The creating functions settle the size through UsableSize, then MakeFont asks the font
 * registry for a face and hands back an object the caller must release. The getters only read what
 * was stored at that moment.
 */
#include "CoreText/Private/FontFace.h"

#include "CoreFoundation/Private/CFValues.h"

#include <cmath>

using ZelvoPlatform::CFontChoice;

namespace {

const CGFloat kDefaultSize = 12;
const CGFloat kInterfaceSize = 13;

// Infinity and NaN take the fallback rather than the cap: with the default fallback 5000 becomes
// 4096, but an infinite size becomes 12.
CGFloat UsableSize(CGFloat size, CGFloat fallback)
{
    if (!std::isfinite(size) || size <= 0)
        return fallback;
    return size < kCTFontMaxSize ? size : kCTFontMaxSize;
}

CTFontRef MakeFont(const std::string& family, CTFontSymbolicTraits traits, CGFloat size)
{
    CFontChoice choice;
    if (!ZelvoPlatform::ChooseFont(family, traits, choice))
        return nullptr;
    CTFont* font = new CTFont;
    font->choice = choice;
    font->size = size;
    return font;
}

} // namespace

CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform*)
{
    if (name == nullptr)
        return nullptr;
    return MakeFont(name->text, 0, UsableSize(size, kDefaultSize));
}

CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size, const CGAffineTransform*,
                                             CTFontSymbolicTraits value, CTFontSymbolicTraits mask)
{
    if (font == nullptr)
        return nullptr;
    // Bits outside mask come from the font, bits inside it from value: a bold font (2) with value
    // 1 and mask 1 gives 3, bold and italic.
    const CTFontSymbolicTraits wanted = (font->choice.traits & ~mask) | (value & mask);
    CTFontRef copy = MakeFont(font->choice.family, wanted, UsableSize(size, font->size));
    // fontconfig answers with the closest face it has; the platform answers only with a face of
    // the same family that has the traits.
    if (copy != nullptr && (copy->choice.family != font->choice.family || copy->choice.traits != wanted))
    {
        CFRelease(copy);
        return nullptr;
    }
    return copy;
}

CTFontRef CTFontCreateUIFontForLanguage(CTFontUIFontType, CGFloat size, CFStringRef)
{
    return MakeFont(ZelvoPlatform::kDefaultFontFamily, 0, UsableSize(size, kInterfaceSize));
}

CGFloat CTFontGetSize(CTFontRef font)
{
    return font != nullptr ? font->size : 0;
}

CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font)
{
    return font != nullptr ? font->choice.traits : 0;
}

CFStringRef CTFontCopyFamilyName(CTFontRef font)
{
    return font != nullptr ? new CFString(font->choice.family) : nullptr;
}
