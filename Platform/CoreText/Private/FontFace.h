#pragma once

// Inside the stand-in only: the font faces behind fonts and lines. A face is one face of one font
// file, opened once per process with FreeType and kept to the end, together with what has been
// read of its glyphs (metrics and outlines in font units, y upwards). Fonts of any size share it.

#include <CoreText/CTFont.h>

#include "CoreFoundation/Private/CFObject.h"

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace ZelvoPlatform {

struct CGlyph
{
    double advance = 0;
    // The ink box; empty (min above max) for a glyph without ink.
    double xMin = 0, yMin = 0, xMax = -1, yMax = -1;
    std::vector<cairo_path_data_t> outline;

    bool HasInk() const { return xMin <= xMax && yMin <= yMax && !outline.empty(); }
};

class CFontFace
{
public:
    // Takes over the FreeType face, which is scalable and has its Unicode map selected.
    explicit CFontFace(FT_FaceRec_* face);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // Font units per em and the vertical metrics, in font units (descent positive).
    double GetUnitsPerEm() const { return m_unitsPerEm; }
    double GetAscent() const { return m_ascent; }
    double GetDescent() const { return m_descent; }
    double GetLineGap() const { return m_lineGap; }
    // Centre and thickness of the underline.
    double GetUnderlinePosition() const { return m_underlinePosition; }
    double GetUnderlineThickness() const { return m_underlineThickness; }
    // Bold and italic as the font file declares them.
    CTFontSymbolicTraits GetTraits() const { return m_traits; }

    // The glyphs are read under this lock, which the caller holds around the two calls below.
    std::mutex& GetLock() { return m_lock; }
    // The glyph of a character (0, the missing-glyph shape, for characters the face lacks).
    unsigned GetGlyphIndex(std::uint32_t character);
    // Read on first use and kept.
    const CGlyph& GetGlyph(unsigned index);

private:
    FT_FaceRec_* m_face;
    double m_unitsPerEm, m_ascent, m_descent, m_lineGap, m_underlinePosition, m_underlineThickness;
    CTFontSymbolicTraits m_traits;
    std::mutex m_lock;
    std::unordered_map<unsigned, CGlyph> m_glyphs;
};

// What fontconfig chose for a family and traits.
struct CFontChoice
{
    CFontFace* face = nullptr; // kept for the life of the process
    std::string family;
    CTFontSymbolicTraits traits = 0;
};

// The installed face that fontconfig finds closest to the family with those traits (the default
// family when none is close); false when no scalable face can be opened.
bool ChooseFont(const std::string& family, CTFontSymbolicTraits traits, CFontChoice& choice);

// The font files of a file added to (or removed from) what fontconfig chooses from; false when it
// holds no font (or was not added).
bool AddFontFile(const std::string& path);
bool RemoveFontFile(const std::string& path);

const char* const kDefaultFontFamily = "DejaVu Sans";

} // namespace ZelvoPlatform

struct CTFont : public ZelvoPlatform::CCFObject
{
    ZelvoPlatform::CFontChoice choice;
    CGFloat size = 12;
};
