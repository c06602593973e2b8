#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"

#include "SkinEngine/Formula/FormulaTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace FormulaConcurrencyTests {

using namespace FormulaTest;
using Zelvo::SkinEngine::CFormulaFactory;

namespace {

// Skins are read on the main thread and model files on the plug-in model's thread, at the same
// time: parsing and building must share nothing but the read-only library functions, whose shared
// instances are created on first use from whichever thread comes first.
TEST(FormulaConcurrencyTest, ThreadsParseAndBuildAtOnce)
{
    std::atomic<int> wrong(0);
    const auto work = [&wrong](int seed) {
        for (int i = 0; i < 100; ++i)
        {
            const float x = static_cast<float>(seed + i);
            const std::unique_ptr<IFunction> curve = Function("max(x, 0) * 2 + sqrt(x) - round(x / 4)", "x");
            std::unique_ptr<TIParametrizedFunction<IFunction>> parametrized(
                CFormulaFactory().CreateParametrizedFunctionFromFormula("gain * g(x) + (x <= 1 or", "x"));
            const bool broken = parametrized != nullptr;
            parametrized.reset(CFormulaFactory().CreateParametrizedFunctionFromFormula("gain * g(x)", "x"));
            if (!curve || broken || !parametrized || !parametrized->SetConstantParameter("gain", 3.0f))
            {
                ++wrong;
                continue;
            }
            const float expected = x * 2.0f + std::sqrt(x) - std::round(x / 4.0f);
            if (curve->Evaluate(x) != expected || parametrized->GetFunction()->Evaluate(x) != 3.0f * x)
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int seed = 0; seed < 4; ++seed)
        threads.emplace_back(work, seed * 1000);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

} // namespace

} // namespace FormulaConcurrencyTests
