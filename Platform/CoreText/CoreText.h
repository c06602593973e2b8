#pragma once

// The CoreText names the framework uses, answered on Linux by our own stand-in: fonts found by
// fontconfig and read by FreeType, lines of text laid out glyph by glyph (no kerning, ligatures or
// fallback fonts: a character the font lacks shows the font's missing-glyph shape) and drawn by
// cairo as filled outlines, so that they follow the context's transformation, clip, alpha and
// anti-aliasing switch. Glyphs are not hinted.

#include <CoreText/CTFont.h>
#include <CoreText/CTFontManager.h>
#include <CoreText/CTLine.h>
#include <CoreText/CTStringAttributes.h>
