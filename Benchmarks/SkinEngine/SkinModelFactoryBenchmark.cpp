// Loading a model file of 2,000 elements as the plug-in model loads its file: both passes, the
// objects created and registered, and the linking step (400 parameters, 400 formulas over them,
// 400 parameter links, 400 strings and 400 parameter-to-string links), into a fresh model each
// time.

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace SkinModelFactoryBenchmarks {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

const int kGroups = 400;

std::string ModelText()
{
    std::string text = "<MODEL id=\"bench\">";
    for (int i = 0; i < kGroups; ++i)
    {
        const std::string n = std::to_string(i);
        text += "<PARAM id=\"p" + n + "\" min=\"0\" max=\"10\" default=\"1\" persistent=\"true\"/>";
        text += "<FORMULA_PARAM id=\"f" + n + "\" formula=\"p" + n + "*2+1\" persistent=\"true\"/>";
        text += "<PARAM_LINK from=\"f" + n + "\" to=\"p" + std::to_string((i + 1) % kGroups) + "\"/>";
        text += "<STRING id=\"s" + n + "\" persistent=\"true\"/>";
        text += "<PARAM_TO_STRING_LINK from=\"p" + n + "\" to=\"s" + n + "\" value_format=\".1\"/>";
    }
    return text + "</MODEL>";
}

void SkinModelFactoryLoad(benchmark::State& state)
{
    char pattern[] = "/tmp/model-bench-XXXXXX.model";
    const int descriptor = mkstemps(pattern, 6);
    if (descriptor < 0)
    {
        state.SkipWithError("no temporary file");
        return;
    }
    close(descriptor);
    std::ofstream(pattern) << ModelText();
    for (auto _ : state)
    {
        CoreUtilities::CMemMessageLog log;
        CSkinModel model(nullptr, nullptr, &log);
        benchmark::DoNotOptimize(ParseModelFile(model, pattern, log));
    }
    std::remove(pattern);
    state.counters["elements"] = 5 * kGroups;
}

} // namespace

BENCHMARK(SkinModelFactoryLoad)->Unit(benchmark::kMillisecond);

} // namespace SkinModelFactoryBenchmarks
