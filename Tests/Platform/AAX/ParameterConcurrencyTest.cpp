#include "Platform/AAX/FakeHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace ParameterConcurrencyTests {

namespace {

// Counts automation calls from several threads at once.
class CCountingAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result TouchParameter(const char*) override { return Count(touches); }
    AAX_Result ReleaseParameter(const char*) override { return Count(releases); }
    AAX_Result PostSetValueRequest(const char*, double) override { return Count(requests); }
    AAX_Result PostCurrentValue(const char*, double) override { return Count(currentValues); }

    std::atomic<int> touches{0};
    std::atomic<int> releases{0};
    std::atomic<int> requests{0};
    std::atomic<int> currentValues{0};

private:
    static AAX_Result Count(std::atomic<int>& counter)
    {
        counter.fetch_add(1);
        return AAX_SUCCESS;
    }
};

// Output values are stored quietly on the audio thread while the main thread records edits: the
// quiet store must never keep an edit from reaching the host.
TEST(ParameterConcurrencyTest, QuietUpdatesOnOneThreadNeverSwallowEditsFromAnother)
{
    std::unique_ptr<AAX_CParameter<float>> parameter(AAXTest::NewParameter("P1", 0.0f));
    CCountingAutomation automation;
    parameter->SetAutomationDelegate(&automation);

    const int edits = 2000;
    std::atomic<bool> editing{true};
    std::thread audio([&] {
        for (int i = 0; editing.load(); ++i)
            parameter->UpdateNormalizedValueWithoutAutomation((i % 100) / 100.0);
    });
    for (int i = 0; i < edits; ++i)
        parameter->SetValue((i % 10) / 10.0f);
    editing.store(false);
    audio.join();

    EXPECT_EQ(automation.touches.load(), edits);
    EXPECT_EQ(automation.requests.load(), edits);
    EXPECT_EQ(automation.releases.load(), edits);
    EXPECT_EQ(automation.currentValues.load(), 0);
}

} // namespace

} // namespace ParameterConcurrencyTests
