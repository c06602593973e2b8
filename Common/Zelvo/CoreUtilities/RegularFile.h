#pragma once

// The one way the framework opens a file that outside input names: a preset, the factory bank,
// the global settings, a skin and what it includes, a model, an image, a font. Only a regular file
// is read or replaced. Opening a named pipe waits until another process opens its other end, which
// may never happen, and a device may never end or may act on being opened; so the kind is looked
// at before anything is opened (a device or a pipe is never opened), and again on what was opened,
// which is opened without waiting (O_NONBLOCK) in case the name changed meanwhile. Only then is the
// file read or written as usual.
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
    // Creates a regular file, or empties the one there; anything else at the path is left alone.
    // A symbolic link is followed.
    bool OpenForWriting(const char* path);

    // The rest of the file, refused (content then undefined) once it holds more than maxBytes.
    EReadResult ReadAll(std::string& content, std::size_t maxBytes);
    // The open file as a stdio stream in the mode it was opened for; it belongs to this object and
    // closes with it.
    std::FILE* GetStream();
    // The size when the file was opened (0 for one opened for writing).
    std::uint64_t GetSizeWhenOpened() const { return sizeWhenOpened; }
    bool IsOpen() const { return descriptor >= 0 || stream != nullptr; }
    // Closes the file; for a stream that was written, false when the last bytes could not be.
    bool Close();

    // Why the last operation failed ("" after a success).
    const std::string& GetReason() const { return reason; }

private:
    bool Open(const char* path, int flags);
    bool Refuse(const std::string& why);

    int descriptor = -1;
    std::FILE* stream = nullptr;
    bool writing = false;
    std::uint64_t sizeWhenOpened = 0;
    std::string reason;
};

// Whether path names a regular file that can be opened for reading, with the reason when not; for
// handing a path to a library that opens it by name (a font to fontconfig). The file may still be
// replaced between the check and that library's own opening.
bool IsReadableRegularFile(const char* path, std::string& reason);

} // namespace CoreUtilities
} // namespace Zelvo
