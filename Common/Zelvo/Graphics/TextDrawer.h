#pragma once

// The drawable that shows one line of text taken from an observable text value: parameter
// read-outs, skin labels and text views. It keeps its own font, colours and format, repaints its
// whole area whenever the text or a setting changes and, with auto size on, takes the measured
// size of its text (an auto-sized multi-line format measures, and so shrinks to, nothing).
//
// The text value is not owned and outlives the drawer. Main thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/Graphics/DrawTypes.h"
#include "Zelvo/Graphics/GraphicsBase.h"

namespace Zelvo {
namespace Graphics {

class IFont;

class CTextDrawer : public C2DGraphicsBase
{
public:
    // A copy of the default font, black text on an opaque black background, single line centred
    // both ways, auto width and height; null text draws and measures as no text.
    explicit CTextDrawer(Core::TIConstValue<const char*>* text);
    ~CTextDrawer() override;

    // Fills the whole area with the background colour unless transparent, then the text in it.
    // The clip is not used.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    // True everywhere.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    void SetColor(const CColor& color);
    CColor GetColor() const { return m_color; }
    void SetBackgroundColor(const CColor& color);
    void SetTransparent(bool transparent);
    // Takes a copy of the font (the caller keeps its own); always repaints and re-measures.
    void SetFont(const IFont& font);
    // The drawer's own font, never null; it is deleted when replaced or with the drawer.
    IFont* GetFont() { return m_font; }
    const IFont* GetFont() const { return m_font; }
    // Always repaints and re-measures.
    void SetTextFormat(const CTextFormat& format);
    CTextFormat GetTextFormat() const { return m_format; }
    void SetAutoSize(bool autoWidth, bool autoHeight);
    void SetAutoSize(bool both);

    // The current text's extent in the drawer's font and format; width is the available width
    // (not used on this platform); without surface a temporary one measures.
    Core::C2DPoint MeasureText(int width, IDrawSurface* surface) const;
    // Takes the measured size in the auto-sized directions.
    void UpdateAutoSize();

private:
    void OnTextChanged();
    const char* GetText() const;

    Core::TIConstValue<const char*>* m_text;
    IFont* m_font;
    CTextFormat m_format;
    CColor m_color;
    CColor m_backgroundColor;
    bool m_transparent;
    bool m_autoWidth;
    bool m_autoHeight;
    Core::TCommand<CTextDrawer> m_textListener;
};

} // namespace Graphics
} // namespace Zelvo
