#pragma once

// The file path and load address of the loaded module (executable or shared
// library) that contains a given code address; by default the module that
// holds the framework itself. When the loader cannot tell, the path is that
// of the running executable and the load address is null.

namespace Zelvo {
namespace CoreUtilities {

class CModuleFileName
{
public:
    CModuleFileName();
    explicit CModuleFileName(const void* address);
    ~CModuleFileName();

    CModuleFileName(const CModuleFileName&) = delete;
    CModuleFileName& operator=(const CModuleFileName&) = delete;

    // "" when no path was found.
    const char* GetPath() const;
    void* GetModuleBase() const { return base; }
    // The part of the path after its last "/"; "" when no path was found.
    const char* GetFileName() const;

private:
    void Find(const void* address);

    void* base;
    char* path;
};

} // namespace CoreUtilities
} // namespace Zelvo
