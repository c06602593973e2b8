#include "Host/LoadedBundle.h"

#include "Host/Texts.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace TesselHost {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

template <typename TProc>
bool FindSymbol(void* handle, const char* name, TProc& proc, std::string& error)
{
    proc = reinterpret_cast<TProc>(dlsym(handle, name));
    if (proc != nullptr)
        return true;
    error = std::string("the bundle lacks the entry point ") + name;
    return false;
}

std::string EntryPointResultText(AAX_Result result)
{
    return "result " + std::to_string(result);
}

} // namespace

std::string ResolveBundleBinary(const std::string& path)
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string suffix = ".aaxplugin";
    if (!IsFolder(folder) || folder.size() <= suffix.size() || folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0)
        return path;
    const size_t slash = folder.find_last_of('/');
    const std::string name = folder.substr(slash == std::string::npos ? 0 : slash + 1);
    return folder + "/Contents/Linux/" + name.substr(0, name.size() - suffix.size());
}

CLoadedBundle::~CLoadedBundle()
{
    std::string ignored;
    Unload(ignored);
}

bool CLoadedBundle::Load(const std::string& path, std::string& error)
{
    if (handle != nullptr)
    {
        error = "a bundle is loaded already";
        return false;
    }
    binaryPath = ResolveBundleBinary(path);
    // A name without a folder is a file in the current folder, as for every other path the host
    // is given: without a '/', dlopen would search the library path instead.
    if (!binaryPath.empty() && binaryPath.find('/') == std::string::npos)
        binaryPath = "./" + binaryPath;
    struct stat status;
    if (binaryPath.empty() || stat(binaryPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        error = "no bundle binary at " + NameFile(binaryPath);
        return false;
    }
    // Local symbols: what one bundle defines never binds to another one loaded beside it.
    // The binary and the system libraries it brings stay mapped after the host lets it go: the
    // drawing libraries keep one-time allocations for the life of the process, and unmapping them
    // while the host goes on would turn those into leaks. A host process loads a bundle once.
    // By its absolute path, as a host finds its plug-ins: the plug-in derives its data folder from
    // the path it was loaded from, which must not depend on the current folder.
    std::error_code noPath;
    const std::string absolutePath = std::filesystem::absolute(binaryPath, noPath).string();
    handle = dlopen(absolutePath.empty() ? binaryPath.c_str() : absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
    {
        const char* reason = dlerror();
        error = "cannot load " + binaryPath + ": " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
    if (FindEntryPoints(error) && Start(error) && ReadDescription(error))
        return true;
    std::string ignored;
    Unload(ignored);
    return false;
}

bool CLoadedBundle::Start(std::string& error)
{
    uint64_t version = 0;
    if (entryPoints.getSDKVersion(&version) != AAX_SUCCESS || version != AAX_kStandInVersion)
    {
        error = "the bundle was built with library version " + std::to_string(version) + ", the host speaks version " + std::to_string(AAX_kStandInVersion);
        return false;
    }
    const AAX_Result startResult = entryPoints.startup();
    if (startResult != AAX_SUCCESS)
    {
        error = "the library did not start: " + EntryPointResultText(startResult);
        return false;
    }
    started = true;
    return true;
}

bool CLoadedBundle::FindEntryPoints(std::string& error)
{
    return FindSymbol(handle, "ACFGetSDKVersion", entryPoints.getSDKVersion, error)
        && FindSymbol(handle, "ACFStartup", entryPoints.startup, error)
        && FindSymbol(handle, "ACFShutdown", entryPoints.shutdown, error)
        && FindSymbol(handle, "ACFRegisterPlugin", entryPoints.registerPlugin, error)
        && FindSymbol(handle, "ACFRegisterComponent", entryPoints.registerComponent, error)
        && FindSymbol(handle, "ACFGetClassFactory", entryPoints.getClassFactory, error)
        && FindSymbol(handle, "ACFCanUnloadNow", entryPoints.canUnloadNow, error);
}

bool CLoadedBundle::ReadDescription(std::string& error)
{
    const AAX_ICollectionInfo* collection = nullptr;
    const AAX_Result described = entryPoints.registerPlugin(&collection);
    if (described != AAX_SUCCESS || collection == nullptr)
    {
        error = "the bundle did not describe itself: " + EntryPointResultText(described);
        return false;
    }
    description = SBundleDescription();
    if (!CopyCollection(*collection, description, error))
        return false;
    for (size_t i = 0; i < description.effects.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i);
        const AAX_IEffectInfo* effect = nullptr;
        const AAX_Result registered = entryPoints.registerComponent(index, &effect);
        if (registered != AAX_SUCCESS || effect == nullptr)
        {
            error = "the bundle does not give effect " + std::to_string(i) + ": " + EntryPointResultText(registered);
            return false;
        }
        SEffectDescription& copy = description.effects[i];
        if (!CopyEffect(*effect, copy, error))
            return false;
        // A missing factory is not an error here: CheckDescription reports it.
        void* factory = nullptr;
        if (entryPoints.getClassFactory(index, AAX_eProcPtrID_EffectParameters, &factory) == AAX_SUCCESS)
            copy.parametersFactory = reinterpret_cast<AAX_CEffectParametersFactory>(factory);
        factory = nullptr;
        if (entryPoints.getClassFactory(index, AAX_eProcPtrID_EffectGUI, &factory) == AAX_SUCCESS)
            copy.guiFactory = reinterpret_cast<AAX_CEffectGUIFactory>(factory);
    }
    return true;
}

bool CLoadedBundle::Unload(std::string& error)
{
    if (handle == nullptr)
        return true;
    if (started)
    {
        const AAX_Result shutDown = entryPoints.shutdown();
        started = false;
        if (shutDown != AAX_SUCCESS)
        {
            error = "the library did not shut down: " + EntryPointResultText(shutDown);
            return false;
        }
    }
    if (entryPoints.canUnloadNow != nullptr && entryPoints.canUnloadNow() != AAX_SUCCESS)
    {
        error = "the library still has objects alive, so the bundle stays loaded";
        return false;
    }
    dlclose(handle);
    handle = nullptr;
    entryPoints = SEntryPoints();
    description = SBundleDescription();
    return true;
}

} // namespace TesselHost
