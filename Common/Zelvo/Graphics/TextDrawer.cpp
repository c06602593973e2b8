/*
 * Draws the current value of an observable text into a surface, with settings kept in the drawer.
 * Text changes arrive through a listener that lives as long as the drawer, and the string is read
 * afresh for each draw and measurement, not cached. Changes that can alter the text's extent go on
 * to UpdateAutoSize, while colours and transparency only ask for a redraw.
 */
#include "Zelvo/Graphics/TextDrawer.h"

#include "Zelvo/Graphics/BitmapSurface.h"
#include "Zelvo/Graphics/Font.h"

namespace Zelvo {
namespace Graphics {

namespace {

CTextFormat CentredSingleLine()
{
    CTextFormat format;
    format.SingleLine = 1;
    format.WordBreak = 0;
    format.VAlign = CTextFormat::eCentre;
    format.HAlign = CTextFormat::eCentre;
    return format;
}

} // namespace

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>* text)
    : m_text(text), m_font(GetDefaultFont().Clone()), m_format(CentredSingleLine()), m_color(0, 0, 0),
      m_backgroundColor(0, 0, 0), m_transparent(false), m_autoWidth(true), m_autoHeight(true),
      m_textListener(this, &CTextDrawer::OnTextChanged)
{
    // The listener is a member of this drawer, so the destructor has to take it off again before
    // the member goes away.
    if (m_text != nullptr)
        m_text->GetValueChangedEvent().AddListener(&m_textListener);
    UpdateAutoSize();
}

CTextDrawer::~CTextDrawer()
{
    if (m_text != nullptr)
        m_text->GetValueChangedEvent().RemoveListener(&m_textListener);
    delete m_font;
}

const char* CTextDrawer::GetText() const
{
    return m_text != nullptr ? m_text->GetValue() : nullptr;
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    // The state is saved first and restored last, so the colour, font and background mode set here
    // do not leak into whatever is drawn next on the surface.
    surface.SaveState();
    surface.SetColor(m_color);
    surface.SetTransparentBackground(m_transparent);
    surface.SetFont(*m_font);
    if (!m_transparent)
    {
        surface.SetFillColor(m_backgroundColor);
        surface.FillRectangle(Core::C2DRectangle(0, 0, size.x, size.y));
    }
    surface.DrawTextInRect(GetText(), Core::C2DRectangle(0, 0, size.x, size.y), m_format);
    surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint&)
{
    return true;
}

bool CTextDrawer::IsTransparent()
{
    return m_transparent;
}

void CTextDrawer::SetColor(const CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    RedrawAll();
}

void CTextDrawer::SetBackgroundColor(const CColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    RedrawAll();
}

void CTextDrawer::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    RedrawAll();
}

void CTextDrawer::SetFont(const IFont& font)
{
    // The clone is made before the old font is deleted because the argument may be this drawer's
    // own font, obtained from GetFont.
    IFont* clone = font.Clone();
    delete m_font;
    m_font = clone;
    RedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::SetTextFormat(const CTextFormat& format)
{
    m_format = format;
    RedrawAll();
    UpdateAutoSize();
}

void CTextDrawer::SetAutoSize(bool autoWidth, bool autoHeight)
{
    if (autoWidth == m_autoWidth && autoHeight == m_autoHeight)
        return;
    m_autoWidth = autoWidth;
    m_autoHeight = autoHeight;
    UpdateAutoSize();
}

void CTextDrawer::SetAutoSize(bool both)
{
    // Returns early only if both flags already equal the argument: with width on and height off,
    // passing true still goes on, since the flags differ.
    if (both == m_autoWidth && m_autoWidth == m_autoHeight)
        return;
    m_autoWidth = m_autoHeight = both;
    UpdateAutoSize();
}

Core::C2DPoint CTextDrawer::MeasureText(int width, IDrawSurface* surface) const
{
    return Graphics::MeasureText(GetText(), m_format, width, m_font, surface);
}

void CTextDrawer::UpdateAutoSize()
{
    if (!m_autoWidth && !m_autoHeight)
        return;
    const Core::C2DPoint current = GetSize();
    // A width of 0 is passed when the width itself is to be found. An axis that is not auto-sized
    // then gets its current value back: measured 80 x 14 on a 50 x 20 drawer with only auto width
    // on gives 80 x 20.
    Core::C2DPoint measured = MeasureText(m_autoWidth ? 0 : current.x, nullptr);
    if (!m_autoHeight)
        measured.y = current.y;
    if (!m_autoWidth)
        measured.x = current.x;
    SetSize(measured);
}

void CTextDrawer::OnTextChanged()
{
    RedrawAll();
    UpdateAutoSize();
}

} // namespace Graphics
} // namespace Zelvo
