#pragma once

// A plug-in bundle loaded into the host: the binary opened with its symbols kept local, its entry
// points found and checked, the library started and the description read. Unloading shuts the
// library down and closes the binary only when the library says no object of it is still alive, so
// that no code is pulled out from under an instance.

#include "Host/Description.h"

#include "AAX/EntryPoints.h"

#include <string>

namespace TesselHost {

class CLoadedBundle
{
public:
    CLoadedBundle() = default;
    CLoadedBundle(const CLoadedBundle&) = delete;
    CLoadedBundle& operator=(const CLoadedBundle&) = delete;
    // Unloads as Unload does, quietly.
    ~CLoadedBundle();

    // path names the binary or its ".aaxplugin" folder, from the current folder when it is
    // relative (never a search of the library path). False with the reason when the bundle cannot
    // be loaded, lacks an entry point, was built with another version of the library or does not
    // describe itself; the host is left as it was.
    bool Load(const std::string& path, std::string& error);
    // False with the reason when the library does not let go (objects still alive, or a failed
    // shutdown); the binary then stays loaded.
    bool Unload(std::string& error);

    bool IsLoaded() const { return handle != nullptr; }
    const std::string& BinaryPath() const { return binaryPath; }
    const SBundleDescription& Description() const { return description; }

private:
    struct SEntryPoints
    {
        ACFGetSDKVersionProc getSDKVersion = nullptr;
        ACFStartupProc startup = nullptr;
        ACFShutdownProc shutdown = nullptr;
        ACFRegisterPluginProc registerPlugin = nullptr;
        ACFRegisterComponentProc registerComponent = nullptr;
        ACFGetClassFactoryProc getClassFactory = nullptr;
        ACFCanUnloadNowProc canUnloadNow = nullptr;
    };

    bool FindEntryPoints(std::string& error);
    // Checks the library version and starts the library.
    bool Start(std::string& error);
    bool ReadDescription(std::string& error);

    void* handle = nullptr;
    bool started = false;
    SEntryPoints entryPoints;
    std::string binaryPath;
    SBundleDescription description;
};

// The binary of a bundle path: for a folder "X.aaxplugin", "X.aaxplugin/Contents/Linux/X"; any
// other path as it is.
std::string ResolveBundleBinary(const std::string& path);

} // namespace TesselHost
