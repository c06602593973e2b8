// One editor frame's worth of drawing into a 1000 x 600 ARGB32 bitmap: a background image, 30
// knobs from a film strip, 8 meters and 40 short texts, each drawn by the drawable a skin would use
// (image graphics, film-strip drawer, linear drawer, text drawer) through a surface made for the
// frame, as a native view's paint request makes one. Knob frames and meter levels move from frame
// to frame; the texts keep their values, so no frame measures text.

#include "Zelvo/Core/Value.h"
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageGraphics.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"
#include "Zelvo/Graphics/TextDrawer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace EditorFrameBenchmarks {

using namespace Zelvo::Graphics;
using Zelvo::Core::C2DPoint;
using Zelvo::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;

namespace {

const int kFrameCount = 64;

// A shared image whose pixels follow the rule (premultiplied words).
template <class Rule>
std::unique_ptr<ISharedImage> MakeImage(int width, int height, Rule rule)
{
    CDIBBitmap bitmap(C2DPoint(width, height), 32);
    unsigned char* pixels = bitmap.GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            CDIB32BGRIterator::Write(pixels, width, x, y, rule(x, y));
    return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// The drawables of one editor, each with its place in the window.
class CEditor
{
public:
    CEditor()
        : m_backgroundImage(MakeImage(1000, 600, [](int x, int y) { return 0xFF000000u | ((x ^ y) & 0x3F) * 0x010101u; })),
          // 48 x 48 frames stacked; partly transparent edges, as anti-aliased knob renderings have.
          m_knobStrip(MakeImage(48, 48 * kFrameCount, [](int x, int y) {
              const int dx = x - 24, dy = y % 48 - 24, d = dx * dx + dy * dy;
              return d < 400 ? 0xFF506080u + std::uint32_t(y / 48) : d < 576 ? 0x80404040u : 0u;
          })),
          m_meterEmpty(MakeImage(16, 200, [](int, int) { return 0xFF303030u; })),
          m_meterFull(MakeImage(16, 200, [](int, int y) { return 0xFF20C040u + std::uint32_t(y << 16); }))
    {
        m_background.SetImage(m_backgroundImage.get(), nullptr);
        m_background.FitToImage();
        for (int i = 0; i < 30; ++i)
        {
            std::unique_ptr<CMultiFilmStripDrawer> knob(new CMultiFilmStripDrawer);
            knob->GetCatalog().SetCount(1);
            knob->GetCatalog().SetImage(0, m_knobStrip.get(), nullptr);
            knob->SetFrameCount(kFrameCount);
            knob->FitToImages();
            m_knobs.push_back(std::move(knob));
            m_knobPlaces.emplace_back(20 + (i % 10) * 96, 40 + (i / 10) * 120);
        }
        for (int i = 0; i < 8; ++i)
        {
            std::unique_ptr<CMultiBitmapLinearDrawer> meter(new CMultiBitmapLinearDrawer);
            meter->GetEmptyImages().SetCount(1);
            meter->GetFullImages().SetCount(1);
            meter->GetEmptyImages().SetImage(0, m_meterEmpty.get(), nullptr);
            meter->GetFullImages().SetImage(0, m_meterFull.get(), nullptr);
            meter->SetStartMargin(2);
            meter->SetEndMargin(2);
            meter->FitToImages();
            m_meters.push_back(std::move(meter));
            m_meterPlaces.emplace_back(40 + i * 120, 390);
        }
        for (int i = 0; i < 40; ++i)
        {
            char text[32];
            // One call per format: a conditional argument would hand "%d" a double.
            if (i % 2 == 0)
                std::snprintf(text, sizeof text, "%+.1f dB", -0.5 * i);
            else
                std::snprintf(text, sizeof text, "%d Hz", 50 * i);
            m_texts.emplace_back(new Zelvo::Core::TValue<const char*>(text));
            std::unique_ptr<CTextDrawer> label(new CTextDrawer(m_texts.back().get()));
            label->SetTransparent(true);
            label->SetColor(CColor(230, 230, 230));
            m_labels.push_back(std::move(label));
            m_labelPlaces.emplace_back(20 + (i % 10) * 96, 92 + (i / 10) * 120 + (i >= 30 ? 100 : 0));
        }
    }

    // Moves the knobs and meters to the positions of frame n.
    void Animate(int n)
    {
        for (std::size_t i = 0; i < m_knobs.size(); ++i)
            m_knobs[i]->SetFrameIndex(int((n + 7 * i) % kFrameCount));
        for (std::size_t i = 0; i < m_meters.size(); ++i)
            m_meters[i]->SetPosition(float((n + 13 * i) % 100) / 99.0f);
    }

    void Draw(IDrawSurface& surface)
    {
        m_background.Draw(surface, nullptr);
        DrawAll(surface, m_knobs, m_knobPlaces);
        DrawAll(surface, m_meters, m_meterPlaces);
        DrawAll(surface, m_labels, m_labelPlaces);
    }

private:
    template <class Drawer>
    static void DrawAll(IDrawSurface& surface, const std::vector<std::unique_ptr<Drawer>>& drawers,
                        const std::vector<C2DPoint>& places)
    {
        for (std::size_t i = 0; i < drawers.size(); ++i)
        {
            surface.SaveState();
            surface.Translate(places[i]);
            drawers[i]->Draw(surface, nullptr);
            surface.RestoreState();
        }
    }

    std::unique_ptr<ISharedImage> m_backgroundImage, m_knobStrip, m_meterEmpty, m_meterFull;
    CImageGraphics m_background;
    std::vector<std::unique_ptr<CMultiFilmStripDrawer>> m_knobs;
    std::vector<std::unique_ptr<CMultiBitmapLinearDrawer>> m_meters;
    std::vector<std::unique_ptr<Zelvo::Core::TValue<const char*>>> m_texts;
    std::vector<std::unique_ptr<CTextDrawer>> m_labels;
    std::vector<C2DPoint> m_knobPlaces, m_meterPlaces, m_labelPlaces;
};

void EditorFrame(benchmark::State& state)
{
    CEditor editor;
    CDIBBitmap window(C2DPoint(1000, 600), 32);
    int frame = 0;
    for (auto _ : state)
    {
        editor.Animate(frame++);
        const std::unique_ptr<IDrawSurface> surface(window.CreateDrawSurface());
        editor.Draw(*surface);
        benchmark::DoNotOptimize(window.GetPixels());
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(EditorFrame)->Unit(benchmark::kMillisecond);

} // namespace EditorFrameBenchmarks
