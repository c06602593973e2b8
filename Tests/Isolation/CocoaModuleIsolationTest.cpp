// Two bundles with the OS X layer in one process: each makes its own run-time classes under its
// own prefix, its file panels' classes among them, whose code is the bundle's own. The bundles stay
// mapped after dlclose (the runtime cannot remove their classes). The program runs in the private
// environment of the Cocoa test programs (Support/CocoaTestEnvironment.cpp), with a display of its
// own for the panels.

#include "Isolation/CocoaBundleProbe.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace CocoaModuleIsolationTests {

namespace {

const SZelvoCocoaBundleProbe* Load(const char* path, void*& handle)
{
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<TZelvoCocoaBundleProbeEntry>(dlsym(handle, ZELVO_COCOA_BUNDLE_PROBE_ENTRY));
    return entry != nullptr ? entry() : nullptr;
}

// The load address of the module that holds the address, as the prefix writes it.
std::string PrefixOf(const void* address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0)
        return "";
    char text[50];
    std::snprintf(text, sizeof text, "%p_", info.dli_fbase);
    return text;
}

TEST(CocoaModuleIsolation, TwoBundlesMakeTheirOwnClassesUnderTheirOwnPrefixes)
{
    void* firstHandle = nullptr;
    void* secondHandle = nullptr;
    const SZelvoCocoaBundleProbe* first = Load(ZELVO_COCOA_BUNDLE_A, firstHandle);
    const SZelvoCocoaBundleProbe* second = Load(ZELVO_COCOA_BUNDLE_B, secondHandle);
    ASSERT_NE(nullptr, first) << dlerror();
    ASSERT_NE(nullptr, second) << dlerror();

    const std::string firstPrefix = first->GetClassPrefix();
    const std::string secondPrefix = second->GetClassPrefix();
    EXPECT_NE(firstPrefix, secondPrefix);
    EXPECT_EQ(PrefixOf(reinterpret_cast<const void*>(first->GetClassPrefix)), firstPrefix);
    EXPECT_EQ(PrefixOf(reinterpret_cast<const void*>(second->GetClassPrefix)), secondPrefix);

    const std::string firstClass = first->MakeClass();
    const std::string secondClass = second->MakeClass();
    EXPECT_EQ(firstPrefix + "OSXGUIUtils_Flipped_NSView", firstClass);
    EXPECT_EQ(secondPrefix + "OSXGUIUtils_Flipped_NSView", secondClass);
    EXPECT_EQ(firstClass, first->MakeClass());
    EXPECT_EQ(1, first->GetRegisteredCount());
    EXPECT_EQ(1, second->GetRegisteredCount());

    // Closing keeps them mapped: their classes stay valid in the runtime.
    dlclose(secondHandle);
    dlclose(firstHandle);
    EXPECT_NE(nullptr, dlopen(ZELVO_COCOA_BUNDLE_A, RTLD_NOW | RTLD_NOLOAD));
    EXPECT_NE(nullptr, dlopen(ZELVO_COCOA_BUNDLE_B, RTLD_NOW | RTLD_NOLOAD));
}

// The second bundle's panels must not be the first one's: the runtime keeps the first class
// registered under a name, and a panel of the second bundle would then run the first bundle's code,
// which reaches that bundle's records of the loops on the stack.
TEST(CocoaModuleIsolation, EachBundlesFilePanelsAreOfItsOwnClassesAndRunItsOwnCode)
{
    void* handles[2] = {nullptr, nullptr};
    const SZelvoCocoaBundleProbe* bundles[2] = {Load(ZELVO_COCOA_BUNDLE_A, handles[0]), Load(ZELVO_COCOA_BUNDLE_B, handles[1])};
    ASSERT_NE(nullptr, bundles[0]) << dlerror();
    ASSERT_NE(nullptr, bundles[1]) << dlerror();

    for (int b = 0; b < 2; ++b)
    {
        const SZelvoCocoaBundleProbe& bundle = *bundles[b];
        const SZelvoCocoaBundleProbe& other = *bundles[1 - b];
        const std::string prefix = bundle.GetClassPrefix();
        const SZelvoCocoaPanelProbe panels[2] = {bundle.MakeOpenPanel(), bundle.MakeSavePanel()};
        for (const SZelvoCocoaPanelProbe& panel : panels)
        {
            SCOPED_TRACE(std::string("bundle ") + (b == 0 ? "A, " : "B, ") + (&panel == &panels[0] ? "open panel" : "save panel"));
            ASSERT_NE(nullptr, panel.className) << "no panel made (no display?)";
            EXPECT_EQ(0u, std::string(panel.className).rfind(prefix, 0)) << panel.className;
            EXPECT_EQ(prefix, PrefixOf(panel.okCode));
            EXPECT_TRUE(bundle.HoldsClass(panel.className));
            EXPECT_FALSE(other.HoldsClass(panel.className));
        }
        EXPECT_STRNE(panels[0].className, panels[1].className);
    }

    dlclose(handles[1]);
    dlclose(handles[0]);
}

} // namespace

} // namespace CocoaModuleIsolationTests
