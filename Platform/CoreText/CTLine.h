#pragma once

// One line of text in one font, colour and underline style, laid out from the attributes of an
// attributed string (kCTFontAttributeName, kCTForegroundColorAttributeName,
// kCTUnderlineStyleAttributeName). The line's origin is the start of its baseline; in text space
// y grows upwards. Control characters take no room and draw nothing.

#include <CoreFoundation/CFAttributedString.h>
#include <CoreGraphics/CGContext.h>

typedef const struct CTLine* CTLineRef;

// At most this many characters of a text are laid out; the rest is ignored.
const long kCTLineMaxCharacters = 1L << 18;

// Without a font attribute the line uses the default family at 12 points; without a colour it is
// black. Null for a null string.
CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string);
// The advance width; ascent and descent (both positive) and the leading (line gap) of the font,
// for each pointer that is not null. All are 0 for a line of an empty text.
double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent, CGFloat* descent, CGFloat* leading);
// The union of the glyphs' ink boxes in text space, moved by the context's text position when a
// context is given; an empty rectangle there for a line without ink.
CGRect CTLineGetImageBounds(CTLineRef line, CGContextRef context);
// Draws the line with its origin at the context's text position, through the text matrix and the
// transformation, in the line's colour times the context's alpha.
void CTLineDraw(CTLineRef line, CGContextRef context);
