/*
 * Stores the portable font fields and tells listeners when they change. Setters compare first and
 * notify after storing, so a listener that reads the description sees the new value, while Assign
 * copies a whole description under a single notification. IsSameFont decides both whether Assign
 * copies and which entry the font manager finds, and HashFontFace agrees with it. Both functions
 * treat a null face name as an empty one.
 */
#include "Zelvo/Graphics/FontDescription.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace Graphics {

namespace {

const char* TextOf(const char* face)
{
    return face != nullptr ? face : "";
}

} // namespace

CFontDescription::CFontDescription()
    : m_face(""), m_width(0), m_height(0), m_quality(1), m_weight(400), m_italic(false), m_underline(false),
      m_styleFlag(false), m_escapement(0)
{
}

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(), m_face(other.m_face), m_width(other.m_width), m_height(other.m_height),
      m_quality(other.m_quality), m_weight(other.m_weight), m_italic(other.m_italic),
      m_underline(other.m_underline), m_styleFlag(other.m_styleFlag), m_escapement(other.m_escapement)
{
}

CFontDescription::CFontDescription(const IFontDescription& other) : CFontDescription()
{
    Assign(other);
}

template <class T>
void CFontDescription::Store(T& field, const T& value)
{
    // Setting height 16 over 16 ends here without an event; over 12 it stores 16 and notifies
    // once. The escapement is compared exactly, so even a tiny difference counts as a change.
    if (field == value)
        return;
    field = value;
    m_changed.Notify();
}

void CFontDescription::SetFace(const char* face)
{
    // Null is compared and stored as empty text, so setting null over an empty face fires nothing.
    if (m_face == TextOf(face))
        return;
    m_face.Assign(TextOf(face));
    m_changed.Notify();
}

const char* CFontDescription::GetFace() const
{
    return m_face.GetString();
}

void CFontDescription::SetWidth(int width)
{
    Store(m_width, width);
}

int CFontDescription::GetWidth() const
{
    return m_width;
}

void CFontDescription::SetHeight(int height)
{
    Store(m_height, height);
}

int CFontDescription::GetHeight() const
{
    return m_height;
}

void CFontDescription::SetQuality(int quality)
{
    Store(m_quality, quality);
}

int CFontDescription::GetQuality() const
{
    return m_quality;
}

void CFontDescription::SetWeight(int weight)
{
    Store(m_weight, weight);
}

int CFontDescription::GetWeight() const
{
    return m_weight;
}

void CFontDescription::SetItalic(bool italic)
{
    Store(m_italic, italic);
}

bool CFontDescription::IsItalic() const
{
    return m_italic;
}

void CFontDescription::SetUnderline(bool underline)
{
    Store(m_underline, underline);
}

bool CFontDescription::IsUnderline() const
{
    return m_underline;
}

void CFontDescription::SetStyleFlag(bool flag)
{
    Store(m_styleFlag, flag);
}

bool CFontDescription::GetStyleFlag() const
{
    return m_styleFlag;
}

void CFontDescription::SetEscapement(float degrees)
{
    Store(m_escapement, degrees);
}

float CFontDescription::GetEscapement() const
{
    return m_escapement;
}

void CFontDescription::Assign(const IFontDescription& other)
{
    if (IsSameFont(*this, other))
        return;
    // The fields are written directly, not through the setters, which would fire once for each
    // differing field and show listeners a half-copied description.
    m_escapement = other.GetEscapement();
    m_face.Assign(TextOf(other.GetFace()));
    m_height = other.GetHeight();
    m_italic = other.IsItalic();
    m_quality = other.GetQuality();
    m_styleFlag = other.GetStyleFlag();
    m_underline = other.IsUnderline();
    m_weight = other.GetWeight();
    m_width = other.GetWidth();
    m_changed.Notify();
}

void CFontDescription::Assign(const CFontDescription& other)
{
    // The cast picks the other overload; without it this call would recurse for ever.
    Assign(static_cast<const IFontDescription&>(other));
}

bool IsSameFont(const IFontDescription& first, const IFontDescription& second)
{
    return first.GetEscapement() == second.GetEscapement() &&
           CoreUtilities::StringsEqual(TextOf(first.GetFace()), TextOf(second.GetFace())) &&
           first.GetHeight() == second.GetHeight() && first.GetWeight() == second.GetWeight() &&
           first.IsItalic() == second.IsItalic();
}

std::size_t HashFontFace(const IFontDescription& description)
{
    // Same fonts must hash alike, so a null face goes in as empty text, as in IsSameFont. Heights
    // 12 and 16 of one face get the same hash and are told apart only by the comparison.
    const char* face = TextOf(description.GetFace());
    return static_cast<std::size_t>(CoreUtilities::HashText(face, static_cast<std::size_t>(CoreUtilities::SafeStrLen(face))));
}

} // namespace Graphics
} // namespace Zelvo
