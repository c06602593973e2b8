// Font faces: fontconfig chooses the file, FreeType reads it. Everything here is kept for the life
// of the process (the registry is never destroyed), because fonts may still be released by other
// objects' destructors while the process exits.

#include "CoreText/Private/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace ZelvoPlatform {

namespace {

// Appends FreeType's outline to a cairo path, quadratic segments raised to cubic ones.
class COutlineBuilder
{
public:
    explicit COutlineBuilder(std::vector<cairo_path_data_t>& path) : m_path(path) {}

    static int MoveTo(const FT_Vector* to, void* user)
    {
        COutlineBuilder& b = *static_cast<COutlineBuilder*>(user);
        b.Close();
        b.Add(CAIRO_PATH_MOVE_TO, {to});
        b.m_open = true;
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        static_cast<COutlineBuilder*>(user)->Add(CAIRO_PATH_LINE_TO, {to});
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        COutlineBuilder& b = *static_cast<COutlineBuilder*>(user);
        const double cx = double(control->x), cy = double(control->y);
        const double first[2] = {b.m_x + 2.0 / 3.0 * (cx - b.m_x), b.m_y + 2.0 / 3.0 * (cy - b.m_y)};
        const double second[2] = {double(to->x) + 2.0 / 3.0 * (cx - double(to->x)),
                                  double(to->y) + 2.0 / 3.0 * (cy - double(to->y))};
        b.Header(CAIRO_PATH_CURVE_TO, 4);
        b.Point(first[0], first[1]);
        b.Point(second[0], second[1]);
        b.Point(double(to->x), double(to->y));
        return 0;
    }
    static int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
    {
        static_cast<COutlineBuilder*>(user)->Add(CAIRO_PATH_CURVE_TO, {first, second, to});
        return 0;
    }

    void Close()
    {
        if (m_open)
            Header(CAIRO_PATH_CLOSE_PATH, 1);
        m_open = false;
    }

private:
    void Add(cairo_path_data_type_t type, std::initializer_list<const FT_Vector*> points)
    {
        Header(type, static_cast<int>(points.size()) + 1);
        for (const FT_Vector* p : points)
            Point(double(p->x), double(p->y));
    }
    void Header(cairo_path_data_type_t type, int length)
    {
        cairo_path_data_t data;
        data.header.type = type;
        data.header.length = length;
        m_path.push_back(data);
    }
    void Point(double x, double y)
    {
        cairo_path_data_t data;
        data.point.x = x;
        data.point.y = y;
        m_path.push_back(data);
        m_x = x;
        m_y = y;
    }

    std::vector<cairo_path_data_t>& m_path;
    double m_x = 0, m_y = 0;
    bool m_open = false;
};

class CFontRegistry
{
public:
    static CFontRegistry& Get()
    {
        static CFontRegistry* registry = new CFontRegistry;
        return *registry;
    }

    bool Choose(const std::string& family, CTFontSymbolicTraits traits, CFontChoice& choice)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        FollowCurrentConfiguration();
        const auto key = std::make_pair(family, traits);
        auto known = m_choices.find(key);
        if (known == m_choices.end())
            known = m_choices.emplace(key, Match(family, traits)).first;
        choice = known->second;
        return choice.face != nullptr;
    }

    // Fonts chosen before stay as they are; new choices see the change.
    bool AddFile(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        FollowCurrentConfiguration();
        if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) != FcTrue)
            return false;
        m_addedFiles.push_back(path);
        m_choices.clear();
        return true;
    }

    // fontconfig forgets only all application fonts at once: the others are added again.
    bool RemoveFile(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = std::find(m_addedFiles.begin(), m_addedFiles.end(), path);
        if (found == m_addedFiles.end())
            return false;
        m_addedFiles.erase(found);
        FollowCurrentConfiguration();
        FcConfigAppFontClear(nullptr);
        for (const std::string& file : m_addedFiles)
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
        m_choices.clear();
        return true;
    }

private:
    CFontRegistry()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }

    // Under the lock. fontconfig replaces its configuration when it is loaded again (after its files
    // or font folders changed, or when the process asks for it): the choices made under the old one
    // are dropped and the application's fonts are added to the new one.
    void FollowCurrentConfiguration()
    {
        FcConfig* current = FcConfigGetCurrent();
        if (current == m_configuration)
            return;
        if (m_configuration != nullptr)
        {
            m_choices.clear();
            for (const std::string& file : m_addedFiles)
                FcConfigAppFontAddFile(current, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
        m_configuration = current;
    }

    // Under the lock. A choice without face when nothing usable is found.
    CFontChoice Match(const std::string& family, CTFontSymbolicTraits traits)
    {
        CFontChoice choice;
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return choice;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFontFamily));
        FcPatternAddInteger(pattern, FC_WEIGHT, (traits & kCTFontBoldTrait) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (traits & kCTFontItalicTrait) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr)
            return choice;
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                choice.family = reinterpret_cast<const char*>(name);
            choice.face = Open(reinterpret_cast<const char*>(file), index);
            // The file's own style: fontconfig may have marked a plain face for slanting or
            // emboldening, which this stand-in does not do.
            if (choice.face != nullptr)
                choice.traits = choice.face->GetTraits();
        }
        FcPatternDestroy(match);
        return choice;
    }

    // Under the lock.
    CFontFace* Open(const std::string& file, int index)
    {
        const auto key = std::make_pair(file, index);
        const auto known = m_faces.find(key);
        if (known != m_faces.end())
            return known->second.get();
        FT_Face face = nullptr;
        if (m_library == nullptr || FT_New_Face(m_library, file.c_str(), index, &face) != 0)
            return nullptr;
        if (!FT_IS_SCALABLE(face))
        {
            FT_Done_Face(face);
            return nullptr;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        CFontFace* opened = new CFontFace(face);
        m_faces.emplace(key, std::unique_ptr<CFontFace>(opened));
        return opened;
    }

    std::mutex m_lock;
    // The configuration the choices were made under (only compared, never used: it may be gone).
    const FcConfig* m_configuration = nullptr;
    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<CFontFace>> m_faces;
    std::map<std::pair<std::string, CTFontSymbolicTraits>, CFontChoice> m_choices;
    // Registered by the application, in order; a file registered twice is listed twice.
    std::vector<std::string> m_addedFiles;
};

} // namespace

CFontFace::CFontFace(FT_FaceRec_* face) : m_face(face)
{
    m_unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    m_ascent = face->ascender;
    m_descent = -double(face->descender);
    const double gap = double(face->height) - (m_ascent + m_descent);
    m_lineGap = gap > 0 ? gap : 0;
    m_underlinePosition = face->underline_position;
    m_underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : m_unitsPerEm / 20;
    m_traits = ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? kCTFontBoldTrait : 0u) |
               ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? kCTFontItalicTrait : 0u);
}

CFontFace::~CFontFace()
{
    FT_Done_Face(m_face);
}

unsigned CFontFace::GetGlyphIndex(std::uint32_t character)
{
    return FT_Get_Char_Index(m_face, character);
}

const CGlyph& CFontFace::GetGlyph(unsigned index)
{
    const auto known = m_glyphs.find(index);
    if (known != m_glyphs.end())
        return known->second;
    CGlyph& glyph = m_glyphs[index];
    // Unscaled and unhinted: the outline in font units serves every size and transformation.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE) != 0)
        return glyph;
    const FT_GlyphSlot slot = m_face->glyph;
    glyph.advance = double(slot->metrics.horiAdvance);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
        return glyph;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = &COutlineBuilder::MoveTo;
    funcs.line_to = &COutlineBuilder::LineTo;
    funcs.conic_to = &COutlineBuilder::ConicTo;
    funcs.cubic_to = &COutlineBuilder::CubicTo;
    COutlineBuilder builder(glyph.outline);
    if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0)
    {
        glyph.outline.clear();
        return glyph;
    }
    builder.Close();
    FT_BBox box;
    FT_Outline_Get_BBox(&slot->outline, &box);
    glyph.xMin = double(box.xMin);
    glyph.yMin = double(box.yMin);
    glyph.xMax = double(box.xMax);
    glyph.yMax = double(box.yMax);
    return glyph;
}

bool ChooseFont(const std::string& family, CTFontSymbolicTraits traits, CFontChoice& choice)
{
    return CFontRegistry::Get().Choose(family, traits, choice);
}

bool AddFontFile(const std::string& path)
{
    return CFontRegistry::Get().AddFile(path);
}

bool RemoveFontFile(const std::string& path)
{
    return CFontRegistry::Get().RemoveFile(path);
}

} // namespace ZelvoPlatform
