// Building a skin model as the model factory does for a large skin: 100 id patterns (the ids that
// collection items build) and 5,000 exact ids noted in the exposure, then 5,000 parameters
// registered with the flags the exposure gives (one in five also with its description and
// limits), then 5,000 deferred connections run, each finding a parameter by id and connecting a
// link to it. SkinModelBuild times the whole, SkinModelConnect the connections alone.

#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/SkinEngine/ConnectCommands.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace SkinModelBenchmarks {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

const int kParameterCount = 5000;
const int kPatternCount = 100;

typedef Core::TConnectablePointer<IConstParamObject> CBinding;
typedef TConnectByRefCommand<Core::TIConnect<IConstParamObject>, IConstParamObject> CBindCommand;

std::string ParameterId(int i)
{
    return "band" + std::to_string(i % 100) + ".strip" + std::to_string(i / 100) + ".gain";
}

void NoteReferences(ISkinModelExposure& exposure)
{
    for (int p = 0; p < kPatternCount; ++p)
        exposure.AddReference(("bands[*].control" + std::to_string(p)).c_str());
    for (int i = 0; i < kParameterCount; ++i)
    {
        const std::string id = ParameterId(i);
        exposure.AddReference(id.c_str());
        if (i % 5 == 0)
            for (const char* suffix : {".info", ".min", ".max"})
                exposure.AddReference((id + suffix).c_str());
    }
}

void RegisterParameters(CSkinModel& model)
{
    ISkinModelExposure& exposure = *model.GetExposure();
    for (int i = 0; i < kParameterCount; ++i)
    {
        const std::string id = ParameterId(i);
        DataModel::Objects::CCaptureParam* param = new DataModel::Objects::CCaptureParam;
        param->GetParamInfo().SetMax(1.0f);
        const int flags = exposure.GetParamFlags(id.c_str());
        benchmark::DoNotOptimize(model.RegisterParam(id.c_str(), param, flags, 1));
    }
}

void Connect(CSkinModel& model, std::vector<CBinding>& bindings)
{
    std::vector<std::unique_ptr<CBindCommand> > queue;
    queue.reserve(kParameterCount);
    for (int i = 0; i < kParameterCount; ++i)
        queue.emplace_back(new CBindCommand(model.GetObjects(), bindings[static_cast<std::size_t>(i)],
                                            &Core::TIConnect<IConstParamObject>::Connect,
                                            ParameterId(kParameterCount - 1 - i).c_str()));
    bool result = true;
    for (std::unique_ptr<CBindCommand>& command : queue)
    {
        result = command->Execute() && result;
        command.reset();
    }
    if (!result)
        std::abort();
}

void SkinModelBuild(benchmark::State& state)
{
    std::vector<CBinding> bindings(kParameterCount);
    for (auto _ : state)
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        NoteReferences(*model.GetExposure());
        RegisterParameters(model);
        Connect(model, bindings);
        model.DestroyAll();
    }
    state.counters["parameters"] = kParameterCount;
}

void SkinModelConnect(benchmark::State& state)
{
    std::vector<CBinding> bindings(kParameterCount);
    CSkinModel model(nullptr, nullptr, nullptr);
    NoteReferences(*model.GetExposure());
    RegisterParameters(model);
    for (auto _ : state)
        Connect(model, bindings);
    state.counters["connections"] = kParameterCount;
}

} // namespace

BENCHMARK(SkinModelBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SkinModelConnect)->Unit(benchmark::kMillisecond);

} // namespace SkinModelBenchmarks
