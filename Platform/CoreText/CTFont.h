#pragma once

// Fonts: one face of a family at a size in points. A family that is not installed falls back,
// through fontconfig, to the default family "DejaVu Sans" (fonts-dejavu-core); only scalable
// faces are used. Fonts are immutable and may be used from any thread.

#include <CoreFoundation/CFString.h>
#include <CoreGraphics/CGGeometry.h>

#include <cstdint>

typedef const struct CTFont* CTFontRef;

typedef std::uint32_t CTFontSymbolicTraits;
const CTFontSymbolicTraits kCTFontItalicTrait = 1u << 0;
const CTFontSymbolicTraits kCTFontBoldTrait = 1u << 1;

typedef std::uint32_t CTFontUIFontType;
const CTFontUIFontType kCTFontUIFontSystem = 2;

// Sizes that are not above 0 (or not numbers) give 12 points; sizes are capped at kCTFontMaxSize.
// The matrix must be null: a given one is ignored. Null for a null name.
CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform* matrix);
// The face of the same family with the traits of mask set as in value (the others kept); size 0
// keeps the font's size. Null when the family has no such face.
CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size, const CGAffineTransform* matrix,
                                             CTFontSymbolicTraits value, CTFontSymbolicTraits mask);
// The interface font: the default family at 13 points (size 0), whatever the type and language.
CTFontRef CTFontCreateUIFontForLanguage(CTFontUIFontType type, CGFloat size, CFStringRef language);

CGFloat CTFontGetSize(CTFontRef font);
// Bold and italic as the face's file declares them.
CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font);
// The face's family name (ASCII for the installed families); the caller releases it.
CFStringRef CTFontCopyFamilyName(CTFontRef font);

// Larger sizes would put glyph coordinates beyond what the drawing can represent.
const CGFloat kCTFontMaxSize = 4096;
