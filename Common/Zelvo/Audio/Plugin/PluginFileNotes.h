#pragma once

// What a plug-in tells the person who runs its host about its own files (a model that does not
// load, global settings or a factory bank that cannot be read, global settings that cannot be
// saved), on the standard error stream: once per process for each file and each kind of note,
// however many instances meet it.

#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

// Writes text unless a note with that key was written before; the key is the file's path for
// what is told of reading it.
void NoteFileOnce(const std::string& key, const std::string& text);

// Whether there is anything at path, also what cannot be opened (a symbolic-link loop, a file of
// a folder that may not be looked into). A link to nothing is nothing.
bool IsAnythingAt(const char* path);

// For a file the plug-in reads when it is there: "\"path\": what was not read: reason; outcome".
// Nothing at the path is no fault and gets no note.
void NoteUnreadFile(const char* path, const char* what, const std::string& reason, const char* outcome);

// For a file the plug-in writes: "\"path\": what was not saved: reason".
void NoteUnsavedFile(const char* path, const char* what, const std::string& reason);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
