#include "Isolation/BundleProbe.h"
#include "Support/ExportedSymbols.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <dlfcn.h>

#include <string>
#include <vector>

namespace ModuleIsolationTests {

namespace {

// The bundles draw with cairo, which (through pixman) allocates once when it is loaded and keeps
// that for the life of the process. A host keeps such system libraries loaded; so does this one,
// by using cairo itself, so that unloading the bundles does not unload them and turn their
// one-time allocations into leaks of an unknown module.
const int kCairoVersion = cairo_version();

const char* const ExpClassID = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";

struct SLoadedBundle
{
    void* handle;
    const SZelvoBundleProbe* probe;
};

// Two stand-in bundles in one process, as a host loads several deliverables.
// The first is even loaded with its symbols made global, which would let it
// capture the second one's framework symbols if it exported any.
class ModuleIsolationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        mono = Load(ZELVO_MONO_BUNDLE, RTLD_NOW | RTLD_GLOBAL);
        dual = Load(ZELVO_DUAL_BUNDLE, RTLD_NOW | RTLD_LOCAL);
    }

    static void TearDownTestSuite()
    {
        for (SLoadedBundle* bundle : {&dual, &mono})
            if (bundle->handle != nullptr)
                dlclose(bundle->handle);
    }

    void SetUp() override
    {
        ASSERT_NE(mono.probe, nullptr) << dlerror();
        ASSERT_NE(dual.probe, nullptr) << dlerror();
    }

    static SLoadedBundle Load(const char* path, int mode)
    {
        SLoadedBundle bundle = {dlopen(path, mode), nullptr};
        if (bundle.handle != nullptr)
        {
            auto entry = reinterpret_cast<TZelvoBundleProbeEntry>(dlsym(bundle.handle, ZELVO_BUNDLE_PROBE_ENTRY));
            if (entry != nullptr)
                bundle.probe = entry();
        }
        return bundle;
    }

    // The file of the module whose image holds address.
    static std::string ModuleOf(const void* address)
    {
        Dl_info info;
        return dladdr(address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
    }

    static SLoadedBundle mono;
    static SLoadedBundle dual;
};

SLoadedBundle ModuleIsolationTest::mono;
SLoadedBundle ModuleIsolationTest::dual;

TEST_F(ModuleIsolationTest, EachBundleKeepsItsOwnProductInformation)
{
    EXPECT_STREQ(mono.probe->GetProductName(), "Halvard's Tessel Mixer (Mono)");
    EXPECT_STREQ(dual.probe->GetProductName(), "Halvard's Tessel Mixer (Dual)");
}

TEST_F(ModuleIsolationTest, EachBundleKeepsItsOwnRegistryAndIdentifierTexts)
{
    EXPECT_NE(mono.probe->GetRegistry(), dual.probe->GetRegistry());

    const char* monoID = mono.probe->CreateFunctionTypeID(ExpClassID);
    const char* dualID = dual.probe->CreateFunctionTypeID(ExpClassID);
    ASSERT_NE(monoID, nullptr);
    ASSERT_NE(dualID, nullptr);
    EXPECT_STREQ(monoID, ExpClassID);
    EXPECT_STREQ(dualID, ExpClassID);
    EXPECT_EQ(ModuleOf(monoID), ModuleOf(reinterpret_cast<const void*>(mono.probe->GetProductName)));
    EXPECT_EQ(ModuleOf(dualID), ModuleOf(reinterpret_cast<const void*>(dual.probe->GetProductName)));
    EXPECT_NE(ModuleOf(monoID), ModuleOf(dualID));
}

TEST_F(ModuleIsolationTest, ARegistrationInOneBundleIsNotSeenByTheOther)
{
    ASSERT_EQ(mono.probe->CanCreateLateClass(), 0);
    ASSERT_EQ(mono.probe->RegisterLateClass(), 1);
    EXPECT_EQ(mono.probe->CanCreateLateClass(), 1);
    EXPECT_EQ(dual.probe->CanCreateLateClass(), 0);
    EXPECT_EQ(dual.probe->RegisterLateClass(), 1); // the key is new to the second registry
}

TEST_F(ModuleIsolationTest, BundlesExportOnlyTheirEntryPointAndBindNothingProcessWide)
{
    for (const char* path : {ZELVO_MONO_BUNDLE, ZELVO_DUAL_BUNDLE})
    {
        const std::vector<std::string> symbols = ZelvoTest::DynamicSymbolLines(ZELVO_READELF, path);
        ASSERT_FALSE(symbols.empty()) << path;
        for (const std::string& line : symbols)
            EXPECT_EQ(line.find("UNIQUE"), std::string::npos) << path << ": " << line;
        EXPECT_EQ(ZelvoTest::ExportedNames(symbols), std::vector<std::string>{ZELVO_BUNDLE_PROBE_ENTRY}) << path;
    }
}

} // namespace

} // namespace ModuleIsolationTests
