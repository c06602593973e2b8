// Feeds arbitrary bytes to the two readers of image files that skins bring: the PNG loader
// (through a memory stream) and the system loader (through a file), then draws what loaded into
// a small context, so that the pixel conversions run on it too.

#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/QuartzUtilities.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace Zelvo::Graphics;

namespace {

void DrawAndRelease(CGImageRef image)
{
    if (image == nullptr)
        return;
    CGContextRef target = CreateBitmapContext(Zelvo::Core::C2DPoint(8, 8), 32);
    CGContextDrawImage(target, CGRectMake(0, 0, 8, 8), image);
    ReleaseBitmapContext(target);
    CGImageRelease(image);
}

// One memory file for the whole run, rewritten for every input.
const std::string& SystemLoaderPath()
{
    static const std::string path = [] {
        const int fd = memfd_create("zelvo-fuzz-image", 0);
        return fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (stream != nullptr)
    {
        bool hasAlpha = false;
        DrawAndRelease(CreateImageFromOwnedContext(ReadPNG(stream, "input", &hasAlpha)));
        std::fclose(stream);
    }

    const std::string& path = SystemLoaderPath();
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        bool hasAlpha = false;
        DrawAndRelease(LoadImageWithSystem(path.c_str(), &hasAlpha));
    }
    return 0;
}
