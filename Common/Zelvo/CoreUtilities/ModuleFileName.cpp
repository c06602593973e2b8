#include "Zelvo/CoreUtilities/ModuleFileName.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <unistd.h>

namespace Zelvo {
namespace CoreUtilities {

namespace {

// An address inside the module that holds the framework's own code.
void OwnCodeMarker()
{
}

char* ExecutablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return nullptr;
    buffer[length] = 0;
    return Core::CCharString(buffer).Duplicate();
}

} // namespace

CModuleFileName::CModuleFileName() : base(nullptr), path(nullptr)
{
    Find(reinterpret_cast<const void*>(&OwnCodeMarker));
}

CModuleFileName::CModuleFileName(const void* address) : base(nullptr), path(nullptr)
{
    Find(address);
}

CModuleFileName::~CModuleFileName()
{
    delete[] path;
}

void CModuleFileName::Find(const void* address)
{
    Dl_info info;
    link_map* module = nullptr;
    if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0)
    {
        path = ExecutablePath();
        return;
    }
    base = info.dli_fbase;
    // The loader names the executable by the argv[0] it was started with,
    // which may be relative or a bare name: take the kernel's path instead.
    const bool isExecutable = module != nullptr && (module->l_name == nullptr || module->l_name[0] == 0);
    if (isExecutable)
        path = ExecutablePath();
    else if (info.dli_fname != nullptr && info.dli_fname[0] != 0)
        path = Core::CCharString(info.dli_fname).Duplicate();
}

const char* CModuleFileName::GetPath() const
{
    return path != nullptr ? path : "";
}

const char* CModuleFileName::GetFileName() const
{
    if (path == nullptr)
        return "";
    return path + ReverseFindChar(path, '/', 0) + 1;
}

} // namespace CoreUtilities
} // namespace Zelvo
