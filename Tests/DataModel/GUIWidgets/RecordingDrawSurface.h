/*
 * Stands in for a real drawing target in tests by turning calls into text. A drawing override
 * formats its arguments with P, Ps, R or Colour and hands them to Record, which applies the filter
 * and appends to calls; Of and Count read that list back by operation name. Translate, SaveState
 * and RestoreState also maintain an origin, which is added to text positions alone: other
 * coordinates are recorded as they were passed, so a test that needs them absolute must take the
 * recorded translations into account.
 */
#pragma once

// A draw surface that draws nothing and records every drawing operation as a line of text with
// its coordinates ("line 0,100 10,90", "polyline 0,50 10,40 ...", "text 12,0 5 Hz"), so that
// the graphs' tests read as the operations expected. Texts are recorded at the current origin
// (the sum of the translations in force) and measure 6 pixels per byte by 10. Bitmaps drawn are
// kept, to read their pixels.

#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <sstream>
#include <string>
#include <vector>

namespace GraphTest {

class CRecordingDrawSurface : public Zelvo::Graphics::IDrawSurface
{
public:
    typedef Zelvo::Core::C2DPoint CPoint;
    typedef Zelvo::Core::C2DRectangle CRect;
    typedef Zelvo::Graphics::C2DPointF CPointF;
    typedef Zelvo::Graphics::CColor CColor;

    // Only the operations whose name is one of these are recorded (all when empty), for example
    // {"line", "polyline"}.
    std::vector<std::string> only;
    // One entry per operation in drawing order: the name, then a space and the arguments if there
    // are any. The class never empties it, so a test that draws twice has to clear it in between.
    std::vector<std::string> calls;
    // The bitmaps of DrawBitmapStretched, in order.
    std::vector<const Zelvo::Graphics::IBitmap*> bitmaps;

    // The recorded calls whose name is op, without the name.
    std::vector<std::string> Of(const std::string& op) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.compare(0, op.size() + 1, op + " ") == 0)
                found.push_back(call.substr(op.size() + 1));
        return found;
    }
    int Count(const std::string& op) const { return static_cast<int>(Of(op).size()); }

    CGContextRef GetContext() override { return nullptr; }
    void SetColor(const CColor& c) override { Record("color", Colour(c)); }
    void SetPenStyle(int style) override { Record("penstyle", std::to_string(style)); }
    void DrawLine(const CPoint& from, const CPoint& to) override { Record("line", P(from) + " " + P(to)); }
    void DrawPolyline(const CPoint* points, int count) override { Record("polyline", Ps(points, count)); }
    void SetPixel(const CPoint& point) override { Record("point", P(point)); }
    void SetPixels(const CPoint* points, int count) override { Record("points", Ps(points, count)); }
    void DrawRectangle(const CRect& r) override { Record("rectangle", R(r)); }
    void DrawLineF(const CPointF& from, const CPointF& to) override { Record("lineF", P(from) + " " + P(to)); }
    void DrawPolylineF(const CPointF* points, int count) override { Record("polylineF", Ps(points, count)); }
    void SetPixelF(const CPointF& point) override { Record("pointF", P(point)); }
    void SetPixelsF(const CPointF* points, int count) override { Record("pointsF", Ps(points, count)); }
    void SetFillColor(const CColor& c) override { Record("fillcolor", Colour(c)); }
    void FillRectangle(const CRect& r) override { Record("fill", R(r)); }
    // Only the destination point d is recorded, not the image or the other two points.
    void DrawImage(const Zelvo::Graphics::IImage&, const CPoint&, const CPoint& d, const CPoint&) override
    {
        Record("image", P(d));
    }
    // Recorded under the same name as the opaque version and without the alpha, so a test cannot
    // tell the two apart by the text.
    void DrawImageAlpha(const Zelvo::Graphics::IImage&, const CPoint&, const CPoint& d, const CPoint&,
                        unsigned char) override
    {
        Record("image", P(d));
    }
    void DrawImageStretched(const Zelvo::Graphics::IImage&, const CRect& s, const CRect& d) override
    {
        Record("imagestretched", R(s) + " " + R(d));
    }
    void DrawBitmap(const Zelvo::Graphics::IBitmap&, const CPoint&, const CPoint& d, const CPoint&) override
    {
        Record("bitmap", P(d));
    }
    void DrawBitmapAlpha(const Zelvo::Graphics::IBitmap&, const CPoint&, const CPoint& d, const CPoint&,
                         unsigned char) override
    {
        Record("bitmap", P(d));
    }
    void DrawBitmapStretched(const Zelvo::Graphics::IBitmap& bitmap, const CRect& s, const CRect& d) override
    {
        // Stored whatever the filter says. It is a pointer and not a copy, so the bitmap must
        // still exist when a test reads its pixels.
        bitmaps.push_back(&bitmap);
        Record("bitmapstretched", R(s) + " " + R(d));
    }
    void DrawLayer(const Zelvo::Graphics::IDrawLayer&, const CPoint& d) override { Record("layer", P(d)); }
    void DrawLayerAlpha(const Zelvo::Graphics::IDrawLayer&, const CPoint& d, unsigned char) override
    {
        Record("layer", P(d));
    }
    // Shares the name "layer" with the unstretched calls, but is followed by four numbers instead
    // of two.
    void DrawLayerStretched(const Zelvo::Graphics::IDrawLayer&, const CRect& d) override { Record("layer", R(d)); }
    void DrawText(const char* text, const CPoint& p) override
    {
        // After a translation by 10,0 the text "5 Hz" drawn at 2,0 is recorded as "text 12,0 5
        // Hz". A null text is recorded as an empty one.
        Record("text", P(CPoint(m_origin.x + p.x, m_origin.y + p.y)) + " " + (text != nullptr ? text : ""));
    }
    void DrawTextInRect(const char* text, const CRect& r, const Zelvo::Graphics::CTextFormat&) override
    {
        // Only the corner of the rectangle is kept; its size and the text format do not show in
        // the record.
        Record("text", P(CPoint(m_origin.x + r.x, m_origin.y + r.y)) + " " + (text != nullptr ? text : ""));
    }
    void SetFont(const Zelvo::Graphics::IFont&) override {}
    void SetTransparentBackground(bool transparent) override { Record("transparent", transparent ? "1" : "0"); }
    CPoint GetTextExtent(const char* text) override { return Extent(text); }
    CPoint GetTextExtent(const char* text, const Zelvo::Graphics::CTextFormat&, int) override { return Extent(text); }
    void Translate(const CPoint& offset) override
    {
        // The origin moves even when the filter leaves "translate" out, so text positions stay
        // right. What is recorded is this step, not the sum.
        m_origin = CPoint(m_origin.x + offset.x, m_origin.y + offset.y);
        Record("translate", P(offset));
    }
    CPoint GetOrigin() override { return m_origin; }
    // Large enough that code which skips what lies outside the clip box still draws everything at
    // ordinary coordinates. ClipToRectangle does not narrow it.
    CRect GetClipBox() override { return CRect(-1000000, -1000000, 2000000, 2000000); }
    void ClipToRectangle(const CRect& r) override { Record("clip", R(r)); }
    void SaveState() override
    {
        // The origin is the only state saved; colours, pen style and clipping are merely recorded.
        m_saved.push_back(m_origin);
        Record("save", "");
    }
    void RestoreState() override
    {
        // A restore without a matching save leaves the origin as it is, but is still recorded.
        if (!m_saved.empty())
        {
            m_origin = m_saved.back();
            m_saved.pop_back();
        }
        Record("restore", "");
    }
    Zelvo::Graphics::IBitmap* GetBitmap() override { return nullptr; }
    const Zelvo::Graphics::IBitmap* GetBitmap() const override { return nullptr; }

    static std::string P(const CPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string P(const CPointF& p)
    {
        // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000". It keeps six
        // significant digits, so a third reads as 0.333333.
        std::ostringstream s;
        s << p.x << "," << p.y;
        return s.str();
    }

private:
    template <class Point>
    static std::string Ps(const Point* points, int count)
    {
        // A count of zero gives an empty string without reading points, and the operation is then
        // recorded by its name alone.
        std::string s;
        for (int i = 0; i < count; ++i)
            s += (i > 0 ? " " : "") + P(points[i]);
        return s;
    }
    static std::string R(const CRect& r)
    {
        // The last two numbers are width and height, not the opposite corner.
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height);
    }
    static std::string Colour(const CColor& c)
    {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    static CPoint Extent(const char* text)
    {
        const int length = text != nullptr ? static_cast<int>(std::string(text).size()) : 0;
        // "5 Hz" measures 24 by 10. A null or empty text has no height either.
        return length > 0 ? CPoint(6 * length, 10) : CPoint(0, 0);
    }
    void Record(const std::string& op, const std::string& arguments)
    {
        // Names are compared whole: a filter of "line" drops "lineF" and "polyline".
        if (!only.empty())
        {
            bool wanted = false;
            for (const std::string& name : only)
                wanted = wanted || name == op;
            if (!wanted)
                return;
        }
        calls.push_back(arguments.empty() ? op : op + " " + arguments);
    }

    CPoint m_origin;
    // Origins of the saves not yet restored, the latest at the back.
    std::vector<CPoint> m_saved;
};

} // namespace GraphTest
