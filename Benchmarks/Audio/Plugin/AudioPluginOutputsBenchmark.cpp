#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Math/LUTFunctions.h"

#include "BenchmarkSignals.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace AudioPluginOutputsBenchmarks {

using namespace Zelvo::Audio;
using namespace Zelvo::Audio::Plugin;

namespace {

const int kCurvePoints = 1024;
const int kTexts = 2;

// Output curves as the analyser and the band responses publish them: sampled tables of 1024
// points, all changed at every publication; two texts, one of which changes every time.
class CPublishingDSP : public DSP::CBaseCoreDSPFilter
{
public:
    explicit CPublishingDSP(int curves)
        : processInfo(1, 1), tables(static_cast<std::size_t>(curves)), pointers(curves), changed(curves, nullptr),
          texts(kTexts)
    {
        curvesInfo.GetStorage().SetSize(curves, true);
        stringsInfo.GetStorage().SetSize(kTexts, true);
        const std::vector<float> noise = Benchmarks::Noise(kCurvePoints);
        for (int i = 0; i < curves; ++i)
        {
            auto& table = tables[static_cast<std::size_t>(i)];
            table = std::make_unique<Zelvo::Math::CSplineLUTFunction>(kCurvePoints, nullptr, 0.0f, 1.0f);
            for (int k = 0; k < kCurvePoints; ++k)
                table->GetTable().SetValue(k, noise[static_cast<std::size_t>(k)]);
            pointers.GetPointers()[i] = table.get();
        }
        texts.SetValue(0, "-12.5 dB");
    }

    IFilter* Clone() const override { return nullptr; }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Zelvo::DataModel::Objects::CProductInfo info("Publisher", "1", "", "");
        return info;
    }
    const DSP::IProcessInfo& GetProcessInfo() const override { return processInfo; }
    const ICurves& GetCurves() const override { return pointers; }
    IDirtyFlags& GetCurvesDirty() override { return changed; }
    const Zelvo::Containers::IConstValueVector<const char*>& GetStringsValues() const override { return texts; }

    // What UpdateOutputs leaves: every curve flagged, the second text new.
    void Update(int round)
    {
        for (int i = 0; i < changed.GetCount(); ++i)
            dynamic_cast<Zelvo::Core::CDirty&>(changed.GetAt(i)).SetDirty();
        texts.SetValue(1, round % 2 == 0 ? "Peak -3.0" : "Peak -2.5");
    }

private:
    DSP::CProcessInfo processInfo;
    std::vector<std::unique_ptr<Zelvo::Math::CSplineLUTFunction>> tables;
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> pointers;
    Zelvo::CoreUtilities::TCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> changed;
    Zelvo::Containers::TValueVector<const char*, Zelvo::Core::CCharString> texts;
};

// Paths to no files: no bank file, no global settings.
class CNoFiles : public CAudioPluginFilePathsBase
{
public:
    CNoFiles() { SetFolders("/nonexistent/Publisher data", ""); }
};

// Notes the time of the first and the last notification of a publication: the holder of curve 0
// is told first, right after the lock is taken, the factory of the last text last, right before
// it is released.
class CLockWatch
{
public:
    CLockWatch(IPluginOutputCurves& curves, IPluginOutputStrings& texts)
        : first(this, &CLockWatch::OnFirst), last(this, &CLockWatch::OnLast)
    {
        auto& curve = dynamic_cast<TMTCaptureObjectFactory<const Zelvo::Math::IFunction&,
                                                           Zelvo::DataModel::Objects::IConstCurveInfo>&>(curves.GetAt(0));
        curve.GetValueHolder().GetValueChangedEvent().AddListener(&first);
        texts.GetAt(texts.GetCount() - 1).GetValueChangedEvent().AddListener(&last);
    }

    double AverageNanoseconds() const { return count > 0 ? total / count : 0.0; }

private:
    typedef std::chrono::steady_clock CClock;

    void OnFirst() { start = CClock::now(); }
    void OnLast()
    {
        total += std::chrono::duration<double, std::nano>(CClock::now() - start).count();
        ++count;
    }

    Zelvo::Core::TCommand<CLockWatch> first;
    Zelvo::Core::TCommand<CLockWatch> last;
    CClock::time_point start;
    double total = 0.0;
    long count = 0;
};

// One output publication of the internals per iteration, with the argument's number of changed
// curves; with a second argument of 1, an editor thread keeps copying curve 0 out under the same
// lock meanwhile. "locked_ns" is the part of a publication spent holding the instance's lock.
void PluginOutputPublication(benchmark::State& state)
{
    static TAudioPluginConfig<CNoFiles> settings;
    auto* dsp = new CPublishingDSP(static_cast<int>(state.range(0)));
    CAudioPluginInternalsBase instance(dsp, new CHeadlessPluginGUI(), nullptr, 50.0, &settings);
    instance.Connect(nullptr, nullptr);
    IPluginOutputCurves& curves = *instance.GetGUIConnections().GetOutputCurves();
    CLockWatch watch(curves, *instance.GetGUIConnections().GetOutputStrings());

    std::atomic<bool> done{false};
    std::thread editor;
    if (state.range(1) != 0)
    {
        editor = std::thread([&] {
            while (!done)
                delete curves.GetAt(0).CreateValue();
        });
    }

    int round = 0;
    for (auto _ : state)
    {
        dsp->Update(++round);
        instance.UpdateOutputCaptureFactories();
    }
    done = true;
    if (editor.joinable())
        editor.join();
    state.counters["locked_ns"] = watch.AverageNanoseconds();
}

} // namespace

BENCHMARK(PluginOutputPublication)->ArgsProduct({{1, 9, 32}, {0, 1}})->ArgNames({"curves", "reader"});

} // namespace AudioPluginOutputsBenchmarks
