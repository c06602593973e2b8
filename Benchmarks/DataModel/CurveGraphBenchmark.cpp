// One refresh of the editor's analyser display: a 1000 x 300 curve graph of a 1024-point analyser
// curve (log frequency, 20 Hz to 20 kHz, against -90..0 dB) over its grid, with a frequency ruler
// below it and a level ruler beside it, drawn into an ARGB32 bitmap through a surface made for the
// frame, as a native view's paint request makes one. The curve changes every frame, as the DSP
// publishes a new spectrum; the argument chooses the plain (0) or the anti-aliased (1) line.

#include "Zelvo/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/GUIGrid.h"
#include "Zelvo/DataModel/GUIWidgets/GUIRuler.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace CurveGraphBenchmarks {

using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::Core::C2DPoint;
using Zelvo::Graphics::CColor;

namespace {

const int kBins = 1024;

// A spectrum of kBins levels in dB, evenly spaced in log frequency, read with linear
// interpolation between bins.
class CSpectrum : public Zelvo::Math::IFunction
{
public:
    explicit CSpectrum(int frame) : levels(kBins)
    {
        for (int i = 0; i < kBins; ++i)
            levels[i] = -30.0f - 20.0f * std::sin(0.02f * i + 0.1f * frame) - 0.03f * i;
    }
    float Evaluate(float frequency) const override
    {
        const float bin = std::log(frequency / 20.0f) / std::log(1000.0f) * (kBins - 1);
        if (!(bin > 0.0f))
            return levels.front();
        if (!(bin < kBins - 1))
            return levels.back();
        const int i = static_cast<int>(bin);
        return levels[i] + (levels[i + 1] - levels[i]) * (bin - i);
    }
    IFunction* Clone() const override { return new CSpectrum(*this); }
    const char* GetTypeID() const override { return "{BE4C0000-0000-4000-8000-0000000042B1}"; }
    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override { return false; }

private:
    std::vector<float> levels;
};

struct CAnalyserDisplay
{
    explicit CAnalyserDisplay(bool antiAlias) : graph(curve), grid(curve), frequencies(curve), levels(curve)
    {
        Zelvo::DataModel::Objects::CParamInfo& x = curve.GetCurveInfo().GetXInfo();
        x.SetMin(20.0f);
        x.SetMax(20000.0f);
        x.SetDefault(20.0f);
        Zelvo::DataModel::Objects::CParamInfo& y = curve.GetCurveInfo().GetYInfo();
        y.SetMin(-90.0f);
        y.SetMax(0.0f);
        y.SetDefault(-90.0f);
        curve.SetValue(CSpectrum(0));
        for (Zelvo::DataModel::Controls::CCurveViewer* model :
             {&graph.GetViewModel(), &grid.GetViewModel(), &frequencies.GetViewModel(), &levels.GetViewModel()})
        {
            model->GetXConfig().SetLogScale(true);
            model->GetXConfig().SetPositionCount(4); // 20 Hz, 200 Hz, 2 kHz, 20 kHz
            model->GetYConfig().SetPositionCount(10); // every 10 dB
        }
        graph.GetViewModel().GetXConfig().SetPositionCount(-1);
        graph.GetCurveGraphics().SetColor(CColor(80, 220, 120));
        graph.GetCurveGraphics().SetAntiAlias(antiAlias);
        grid.GetGridGraphics().SetColor(CColor(60, 60, 60));
        grid.GetGridGraphics().SetSubdivColor(CColor(40, 40, 40));
        grid.GetGridGraphics().SetXSubdivCount(8);
        graph.SetSize(C2DPoint(1000, 300));
        grid.SetSize(C2DPoint(1000, 300));
        frequencies.SetSize(C2DPoint(1000, 16));
        levels.SetSize(C2DPoint(40, 300));
    }

    void Draw(Zelvo::Graphics::IDrawSurface& surface)
    {
        surface.SaveState();
        surface.Translate(C2DPoint(40, 0));
        grid.GetGraphics().Draw(surface, nullptr);
        graph.GetGraphics().Draw(surface, nullptr);
        surface.RestoreState();
        surface.SaveState();
        surface.Translate(C2DPoint(40, 300));
        frequencies.GetGraphics().Draw(surface, nullptr);
        surface.RestoreState();
        levels.GetGraphics().Draw(surface, nullptr);
    }

    Zelvo::DataModel::Objects::CCaptureCurve curve;
    CGUICurveViewer graph;
    CGUICurveGridViewer grid;
    CGUIXCurveRuler frequencies;
    CGUIYCurveRuler levels;
};

void AnalyserCurveGraph(benchmark::State& state)
{
    CAnalyserDisplay display(state.range(0) != 0);
    Zelvo::Graphics::CDIBBitmap window(C2DPoint(1040, 316), 32);
    int frame = 0;
    for (auto _ : state)
    {
        display.curve.SetValue(CSpectrum(++frame));
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(window.CreateDrawSurface());
        display.Draw(*surface);
        benchmark::DoNotOptimize(window.GetPixels());
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(AnalyserCurveGraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace CurveGraphBenchmarks
