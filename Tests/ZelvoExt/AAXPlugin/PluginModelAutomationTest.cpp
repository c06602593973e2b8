// What the plug-in model writes reaches the host as any other change made outside the audio
// thread: as automation of the host parameter.

#include "AdapterHarness.h"

#include "System/SystemTestSupport.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace PluginModelAutomationTests {

namespace {

// The data folder beside this program, as the plug-in layer finds it for its own binary.
std::string ModelFile()
{
    return std::filesystem::read_symlink("/proc/self/exe").string() + " data/Model/model.model";
}

TEST(PluginModelAutomationTest, AModelWriteReachesTheHostAsAutomation)
{
    const std::string path = ModelFile();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<MODEL id=\"tessel\"><PARAM_LINK from=\"dsp.input1\" to=\"dsp.input2\"/></MODEL>";
    // The program's other suites run without a model: the file goes however this test ends.
    struct CRemoved
    {
        ~CRemoved() { std::filesystem::remove(path); }
        const std::string& path;
    } removed{path};

    CProbeFilter* probe = nullptr;
    AdapterTest::CInstance instance(AdapterTest::ProbeProduct(probe, 1, 1, 2));
    ASSERT_EQ(AAX_SUCCESS, instance.initResult);
    Zelvo::Audio::Plugin::CAudioPluginModel& model = instance.effect->GetInternals().GetPluginModel();
    ASSERT_NE(nullptr, model.GetModel()) << model.GetLoadMessages();
    ZelvoTest::CCountingCommand changes;
    model.GetChangeEvent().AddListener(&changes);
    instance.automation.calls.clear();

    instance.Set("P1", 0.75);
    EXPECT_TRUE(ZelvoTest::WaitUntil([&] { return changes.count > 0; }, 60000));
    ZelvoTest::CFunctionCommand barrier;
    model.GetThread()->InvokeSync(&barrier, false);

    bool requested = false;
    for (const std::string& call : instance.automation.calls)
        requested = requested || call.rfind("request P2", 0) == 0;
    EXPECT_TRUE(requested) << ::testing::PrintToString(instance.automation.calls);
    model.GetChangeEvent().RemoveListener(&changes);
}

} // namespace

} // namespace PluginModelAutomationTests
