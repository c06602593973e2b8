// Text styles of the skin: the font and colour stacks, text layouts, pens and font files.

#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/TextDrawer.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Zelvo {
namespace SkinEngine {

namespace {

using SkinNumbers::Bounded;
using SkinNumbers::kMaxOffset;
using SkinNumbers::kMaxPercent;

// A font metric as written in a skin: "12" sets it, "150%" scales the current value, "+2" and
// "-2" move it. The relative form wins over the percentage when both marks occur.
struct CFontMetric
{
    enum EForm
    {
        eAbsolute,
        ePercent,
        eRelative
    };

    // Returns false for null text or text that does not begin with a number, and then leaves form
    // and value as they were. This lets one metric object serve several attributes in turn,
    // provided Apply is called only after a successful Read.
    bool Read(const char* text)
    {
        if (text == nullptr)
            return false;
        char* end = nullptr;
        // Parsing stops at the first character that is not a digit, so "150%" gives 150 and the
        // mark is looked up separately in the whole text.
        const long parsed = std::strtol(text, &end, 10);
        if (end == text)
            return false;
        const bool percent = std::strchr(text, '%') != nullptr;
        form = std::strpbrk(text, "+-") != nullptr ? eRelative : percent ? ePercent : eAbsolute;
        // The limits depend on the form, which must therefore be settled first. "+10%" counts as
        // relative, so its 10 is held within kMaxOffset rather than kMaxPercent.
        value = Bounded(parsed, form == ePercent ? -kMaxPercent : -kMaxOffset,
                        form == ePercent ? kMaxPercent : kMaxOffset);
        return true;
    }

    // Works out the new metric without storing it. With a current value of 12, "150%" gives 12 *
    // 150 / 100 = 18 and "-2" gives 10, while a plain "20" ignores the current value. The division
    // drops the fraction, so "50%" of 15 is 7.
    int Apply(int current) const
    {
        switch (form)
        {
            case ePercent:
                return Bounded(static_cast<long>(current) * value / 100, -kMaxOffset, kMaxOffset);
            case eRelative:
                return Bounded(static_cast<long>(current) + value, -kMaxOffset, kMaxOffset);
            default:
                return value;
        }
    }

    int value = 0;
    EForm form = eAbsolute;
};

// Red goes into the lowest byte, so r=255, g=128, b=0 becomes 0x000080FF. Unpack relies on the
// same order.
std::uint32_t Pack(const Containers::CRGBColor& color)
{
    return std::uint32_t(color.r) | (std::uint32_t(color.g) << 8) | (std::uint32_t(color.b) << 16);
}

// Reverses Pack; bits above the lower 24 are ignored.
Containers::CRGBColor Unpack(std::uint32_t packed)
{
    return Containers::CRGBColor{static_cast<unsigned char>(packed & 0xFF),
                                 static_cast<unsigned char>((packed >> 8) & 0xFF),
                                 static_cast<unsigned char>((packed >> 16) & 0xFF)};
}

// The index of value in names (null-terminated), or -1.
int IndexOf(const char* value, const char* const* names)
{
    // A missing attribute gives the same -1 as an unknown word, so callers treat both as "not
    // specified".
    if (value == nullptr)
        return -1;
    for (int index = 0; names[index] != nullptr; ++index)
        if (std::strcmp(value, names[index]) == 0)
            return index;
    return -1;
}

// Gives 0 for the start word, 2 for the end word and 1 for anything else, so an unrecognised word
// falls into the middle case instead of being reported.
int ReadAlignment(const Containers::IConstNamedAttributes& attributes, const char* name, const char* start,
                  const char* end)
{
    if (Containers::IsAttributeEqual(attributes, name, start))
        return 0;
    return Containers::IsAttributeEqual(attributes, name, end) ? 2 : 1;
}

} // namespace

// Derives a nested style from the one in force: whatever the attributes leave out is inherited
// from the current font and colour. The overload taking a font and a packed colour does the actual
// push.
bool CSkinUIElementsHandler::PushTextStyle(const Containers::IConstNamedAttributes& attributes)
{
    auto font = std::make_shared<Graphics::CSharedFont>(*GetCurrentFont());
    ApplyFontAttributes(*font, attributes);
    // The current colour goes in as the default, unpacked for the attribute reader and packed
    // again for the stack.
    const std::uint32_t color = Pack(Containers::GetColorAttribute(attributes, "text_color", Unpack(GetCurrentTextColor())));
    PushTextStyle(std::move(font), color);
    return true;
}

// Changes only what the attributes name. The order matters for sizes: "font_size" is applied
// first, then "font_height" and "font_width" adjust its result, so a size of "20" with a height of
// "+2" ends at 22.
void CSkinUIElementsHandler::ApplyFontAttributes(Graphics::IFontDescription& font,
                                                 const Containers::IConstNamedAttributes& attributes)
{
    if (const char* face = attributes.GetValue("font_face"))
        font.SetFace(face);

    CFontMetric metric;
    // A percentage scales width and height together, which keeps the proportions. The absolute and
    // relative forms act on the height and set the width to 0, dropping any width inherited from
    // the outer style.
    if (metric.Read(attributes.GetValue("font_size")))
    {
        int height = metric.value;
        int width = 0;
        if (metric.form == CFontMetric::ePercent)
        {
            width = metric.Apply(font.GetWidth());
            height = metric.Apply(font.GetHeight());
        }
        else if (metric.form == CFontMetric::eRelative)
        {
            height = metric.Apply(font.GetHeight());
            // A relative step can pass below zero: height 10 with "-12" gives -2, which is turned
            // into 0.
            if (height < 1)
                height = 0;
        }
        font.SetHeight(height);
        font.SetWidth(width);
    }
    if (metric.Read(attributes.GetValue("font_height")))
        font.SetHeight(metric.Apply(font.GetHeight()));
    if (metric.Read(attributes.GetValue("font_width")))
        font.SetWidth(metric.Apply(font.GetWidth()));

    static const char* const weights[] = {"normal", "bold", nullptr};
    const int weight = IndexOf(attributes.GetValue("font_weight"), weights);
    // Index 1 is "bold". A result of -1 skips the call and so keeps the inherited weight;
    // decoration, style and quality below follow the same pattern.
    if (weight >= 0)
        font.SetWeight(weight == 1 ? 700 : 400);
    static const char* const decorations[] = {"none", "underline", nullptr};
    const int decoration = IndexOf(attributes.GetValue("text_decoration"), decorations);
    if (decoration >= 0)
        font.SetUnderline(decoration == 1);
    static const char* const styles[] = {"normal", "italic", nullptr};
    const int style = IndexOf(attributes.GetValue("font_style"), styles);
    if (style >= 0)
        font.SetItalic(style == 1);
    static const char* const qualities[] = {"default", "anti_alias", "cleartype", "no_anti_alias", nullptr};
    const int quality = IndexOf(attributes.GetValue("font_quality"), qualities);
    // The index itself is handed over, so the order of the names in qualities must match the
    // numbers SetQuality expects.
    if (quality >= 0)
        font.SetQuality(quality);
    if (const char* escapement = attributes.GetValue("font_escapement"))
    {
        const float degrees = std::strtof(escapement, nullptr);
        // strtof also accepts "inf" and "nan" and overflows to infinity; such values become 0
        // degrees. Text without a number reads as 0 as well.
        font.SetEscapement(std::isfinite(degrees) ? degrees : 0.0f);
    }
}

// Takes font and colour from the style in force at the time of the call, so an element's own style
// must be pushed before this runs.
bool CSkinUIElementsHandler::ApplyTextLayout(Graphics::CTextDrawer& drawer,
                                             const Containers::IConstNamedAttributes& attributes)
{
    drawer.SetFont(*GetCurrentFont());
    drawer.SetColor(Graphics::CColor(Unpack(GetCurrentTextColor())));
    drawer.SetTransparent(true);
    Graphics::CTextFormat format;
    format.SingleLine = Containers::IsAttributeEqual(attributes, "multiline", "true") ? 0 : 1;
    format.WordBreak = Containers::IsAttributeEqual(attributes, "word_break", "true") ? 1 : 0;
    format.HAlign = ReadAlignment(attributes, "text_h_align", "left", "right");
    format.VAlign = ReadAlignment(attributes, "text_v_align", "top", "bottom");
    drawer.SetTextFormat(format);
    return true;
}

// The position in the list is the result: "dash_dot" gives 3. A missing or unknown name gives 0,
// the solid pen.
int CSkinUIElementsHandler::ParsePenStyle(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static const char* const styles[] = {"solid", "dash", "dot", "dash_dot", "dash_dot_dot", nullptr};
    const int style = IndexOf(attributes.GetValue(name), styles);
    return style > 0 ? style : 0;
}

// Returns false when the path is missing or the font cannot be loaded. The message log is
// optional, so the result is the only sign of failure when there is none.
bool CSkinUIElementsHandler::OnLoadFont(const Containers::IConstNamedAttributes& attributes)
{
    const char* const name = "file";
    const CNameParts parts(1, &name);
    // The returned array is owned here and released with delete[] on every way out.
    std::unique_ptr<char[]> path(parser->GetFilePathAttribute(attributes, parts));
    if (path == nullptr)
    {
        if (messageLog != nullptr)
            messageLog->AddMessage(Core::IMessageLog::eError, "Cannot load font. \"file\" attribute missing.", 0);
        return false;
    }
    std::string reason;
    const bool loaded = Graphics::LoadFontFile(path.get(), &reason);
    skinUI->AddFontFile(path.get());
    if (!loaded && messageLog != nullptr)
        messageLog->AddMessage(Core::IMessageLog::eError,
                               (std::string("Could not load font ") + path.get() + ": " + reason).c_str(), 0);
    return loaded;
}

} // namespace SkinEngine
} // namespace Zelvo
