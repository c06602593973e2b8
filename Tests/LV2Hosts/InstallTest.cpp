// tools/lv2.sh puts the three bundles where hosts look (a home's ~/.lv2) and takes them away again:
// lilv then finds the three plug-ins there; an older copy is replaced whole; the user's other
// bundles stay.

#include "LV2HostRun.h"

namespace InstallTests {

using namespace LV2HostTest;

std::vector<std::string> ListedPlugins(const CScratch& scratch, const std::string& lv2ls)
{
    std::vector<std::string> environment = scratch.HostEnvironment(CScratch::ESanitizers::none);
    environment.push_back("LV2_PATH=" + (scratch.Home() / ".lv2").string());
    const SRun listed = Run({lv2ls}, scratch / "lv2ls", environment);
    std::vector<std::string> plugins;
    std::istringstream lines(listed.out);
    std::string line;
    while (std::getline(lines, line))
        plugins.push_back(line);
    return plugins;
}

TEST(Install, InstallsReplacesAndRemovesOnlyOurBundles)
{
    LV2_REQUIRE_PROGRAM(lv2ls, "lv2ls", "lilv-utils");
    LV2_REQUIRE_PROGRAM(bash, "bash", "bash");
    CScratch scratch("Install");
    const fs::path lv2 = scratch.Home() / ".lv2";
    const std::string script = std::string(TESSEL_SOURCE_DIR) + "/tools/lv2.sh";
    const std::vector<std::string> environment = {"HOME=" + scratch.Home().string(), "LV2_INSTALL_DIR="};

    // An older copy of one bundle with a file the build no longer makes, and a bundle of another
    // maker's.
    fs::create_directories(lv2 / "TesselMixerMono.lv2");
    WriteText(lv2 / "TesselMixerMono.lv2/stale.ttl", "# an older copy\n");
    fs::create_directories(lv2 / "other.lv2");
    WriteText(lv2 / "other.lv2/manifest.ttl", "");

    const SRun installed = LV2HostTest::Run({bash, script, "install", TESSEL_LV2_FOLDER}, scratch / "install", environment);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    for (const SVariant* variant : {&kMono, &kDual, &kStereo})
    {
        EXPECT_TRUE(fs::is_regular_file(lv2 / (BundleName(*variant) + ".lv2") / "manifest.ttl")) << variant->name;
        EXPECT_TRUE(fs::is_directory(lv2 / (BundleName(*variant) + ".lv2") / (BundleName(*variant) + " data")))
            << variant->name;
    }
    EXPECT_FALSE(fs::exists(lv2 / "TesselMixerMono.lv2/stale.ttl")) << "the older copy was not replaced whole";
    const std::vector<std::string> plugins = ListedPlugins(scratch, lv2ls);
    for (const SVariant* variant : {&kMono, &kDual, &kStereo})
        EXPECT_NE(std::find(plugins.begin(), plugins.end(), PluginUri(*variant)), plugins.end()) << variant->name;
    // Nothing temporary is left beside the bundles.
    for (const auto& entry : fs::directory_iterator(lv2))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();

    const SRun removed = LV2HostTest::Run({bash, script, "uninstall"}, scratch / "uninstall", environment);
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    for (const SVariant* variant : {&kMono, &kDual, &kStereo})
        EXPECT_FALSE(fs::exists(lv2 / (BundleName(*variant) + ".lv2"))) << variant->name;
    EXPECT_TRUE(fs::exists(lv2 / "other.lv2/manifest.ttl"));

    // Usage errors and a build without the bundles change nothing.
    EXPECT_EQ(LV2HostTest::Run({bash, script, "remove"}, scratch / "usage", environment).status, 2);
    EXPECT_EQ(LV2HostTest::Run({bash, script, "install", scratch.Path().string()}, scratch / "missing", environment).status, 1);
    EXPECT_FALSE(fs::exists(lv2 / "TesselMixerMono.lv2"));
}

} // namespace InstallTests
