// The model files the three bundles ship, loaded as a host loads the bundles: each bundle's
// instances read "Model/model.model" from its data folder without a word, and a copy of a bundle
// whose model file is garbage still works, renders as the original does and passes validation.

#include "LoadedDeliverable.h"

#include "Host/Commands.h"
#include "Host/Session.h"

#include "Audio/Plugin/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace PluginModelBundlesTests {

namespace {

using TesselHost::CHostInstance;

// Each path names the binary inside a bundle, not the bundle folder. The mono one is followed up
// three parents below to find the folder to copy.
const char* const kBundles[] = {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE};

// The folder stands beside the binary and takes its whole file name, extension included, so
// "Linux/X" has its data in "Linux/X data".
std::string DataFolder(const std::string& binary)
{
    return binary + " data";
}

using AdapterTest::CLoadedDeliverable;

// Noise through the instance in blocks of 256 frames, planar.
std::vector<std::vector<float>> Render(CHostInstance& instance)
{
    const int frames = 4096;
    const int block = 256;
    // The generator restarts from the same seed at each call, so two instances with the same
    // channels hear identical noise and their outputs can be compared sample by sample.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    std::vector<std::vector<float>> output(static_cast<size_t>(instance.OutputChannelCount()),
                                           std::vector<float>(frames));
    CHostInstance* instances[] = {&instance};
    // 4096 frames make 16 whole blocks. The frame count must stay a multiple of the block, or the
    // last copy would run past the end of the output vectors.
    for (int position = 0; position < frames; position += block)
    {
        for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
        {
            float* channel = instance.InputChannel(c);
            for (int i = 0; i < block; ++i)
                channel[i] = noise(random);
        }
        TesselHost::RenderBlock(instances, 1, block);
        for (int32_t c = 0; c < instance.OutputChannelCount(); ++c)
            std::memcpy(output[static_cast<size_t>(c)].data() + position, instance.OutputChannel(c),
                        sizeof(float) * block);
    }
    return output;
}

TEST(PluginModelBundlesTest, EachBundleShipsAModelThatLoadsWithoutAMessage)
{
    for (const char* bundle : kBundles)
    {
        SCOPED_TRACE(bundle);
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder(bundle) + "/Model/model.model"));
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder(bundle) + "/Model/shared.model"));
        // Capturing starts before the bundle is loaded, and the inner scope destroys the instances
        // and the deliverable before the text is read, so messages from loading, rendering and
        // teardown all count.
        testing::internal::CaptureStderr();
        {
            CLoadedDeliverable deliverable(bundle);
            std::unique_ptr<CHostInstance> first = deliverable.NewInstance();
            std::unique_ptr<CHostInstance> second = deliverable.NewInstance();
            ASSERT_NE(nullptr, first);
            ASSERT_NE(nullptr, second);
            EXPECT_FALSE(Render(*first).empty());
        }
        const std::string reported = testing::internal::GetCapturedStderr();
        // Only text containing "model" fails the test; other output on stderr is let through.
        EXPECT_EQ(std::string::npos, reported.find("model")) << reported;
    }
}

TEST(PluginModelBundlesTest, ABundleWithAGarbageModelRendersAsTheOriginalAndPassesValidation)
{
    const std::filesystem::path original(TESSEL_MONO_BUNDLE);
    const std::filesystem::path bundleFolder = original.parent_path().parent_path().parent_path();
    PluginTest::CTemporaryFolder folder;
    const std::filesystem::path copyFolder = std::filesystem::path(folder.Path()) / bundleFolder.filename();
    std::filesystem::copy(bundleFolder, copyFolder, std::filesystem::copy_options::recursive);
    const std::string copy = (copyFolder / "Contents" / "Linux" / original.filename()).string();
    {
        // Opening the stream truncates the model file of the copy; the shipped bundle is not
        // touched. The bytes start 7, 138, 13 and, since 131 is odd, run through all 256 values
        // every 256 bytes.
        std::ofstream garbage(DataFolder(copy) + "/Model/model.model", std::ios::binary);
        for (int i = 0; i < 65536; ++i)
            garbage.put(static_cast<char>((i * 131 + 7) % 256));
    }

    // Only the samples outlive this scope: the original's deliverable is gone before the copy is
    // loaded.
    std::vector<std::vector<float>> expected;
    {
        CLoadedDeliverable deliverable(original.string());
        std::unique_ptr<CHostInstance> instance = deliverable.NewInstance();
        ASSERT_NE(nullptr, instance);
        expected = Render(*instance);
    }
    testing::internal::CaptureStderr();
    {
        CLoadedDeliverable deliverable(copy);
        std::unique_ptr<CHostInstance> first = deliverable.NewInstance();
        std::unique_ptr<CHostInstance> second = deliverable.NewInstance();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(expected, Render(*first));
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    const std::string path = DataFolder(copy) + "/Model/model.model";
    ASSERT_NE(std::string::npos, reported.find(path)) << reported;
    // The first and the last find meet only if the path occurs once, although two instances were
    // made. The assertion before is needed because two failed searches would also be equal.
    EXPECT_EQ(reported.find(path), reported.rfind(path)) << "reported once: " << reported;
    EXPECT_NE(std::string::npos, reported.find("running without a model")) << reported;

    EXPECT_EQ(0, TesselHost::RunValidate({copy, "--seconds", "1"}));
}

} // namespace

} // namespace PluginModelBundlesTests
