#pragma once

// The one way the framework reads a file that outside input names: a preset, the factory bank,
// the global settings, a skin and what it includes, a model, an image, a font. Only a regular file
// is read. Opening a named pipe waits until another process opens its other end, which may never
// happen, and a device may never end or may act on being opened; so the kind is looked at before
// anything is opened (a device or a pipe is never opened), and again on what was opened, which is
// opened without waiting (O_NONBLOCK) in case the name changed meanwhile. Only then is the file
// read as usual. (Files are written by CWholeFileWriter, WholeFileWriter.h.)
//
// A refusal comes with its reason for a person, a clause that reads on its own and after the
// file's name: "the file is a named pipe, not a regular file".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Zelvo {
namespace CoreUtilities {

class CRegularFile
{
public:
    enum EReadResult
    {
        eRead,
        eTooLarge,
        eUnreadable
    };

    CRegularFile() = default;
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    // Opens an existing regular file for reading.
    bool OpenForReading(const char* path);

    // The rest of the file, refused (content then undefined) once it holds more than maxBytes.
    EReadResult ReadAll(std::string& content, std::size_t maxBytes);
    // The open file as a stdio stream; it belongs to this object and closes with it.
    std::FILE* GetStream();
    // The size when the file was opened.
    std::uint64_t GetSizeWhenOpened() const { return sizeWhenOpened; }
    bool IsOpen() const { return descriptor >= 0 || stream != nullptr; }
    bool Close();

    // Why the last operation failed ("" after a success).
    const std::string& GetReason() const { return reason; }
    // Whether the last OpenForReading found nothing at the path: no file, a symbolic link to
    // nothing, or a level of the path that is no folder. Told by the looks that failed, never by
    // a look of its own afterwards, at a name another process may have filled meanwhile.
    bool FoundNothing() const { return foundNothing; }

private:
    bool Refuse(const std::string& why);

    int descriptor = -1;
    std::FILE* stream = nullptr;
    std::uint64_t sizeWhenOpened = 0;
    std::string reason;
    bool foundNothing = false;
};

// Whether path names a regular file that can be opened for reading, with the reason when not; for
// handing a path to a library that opens it by name (a font to fontconfig). The file may still be
// replaced between the check and that library's own opening.
bool IsReadableRegularFile(const char* path, std::string& reason);

// Why a file of the given kind (a stat mode) is refused: "the file is a named pipe, not a regular
// file".
std::string NotARegularFileReason(unsigned int mode);

} // namespace CoreUtilities
} // namespace Zelvo
