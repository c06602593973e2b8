#pragma once

// What a plug-in tells the person who runs its host about its own files (a model that does not
// load, global settings or a factory bank that cannot be read), on the standard error stream: once
// per process for each file, however many instances meet it.

#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

// Writes text unless a note on path was written before.
void NoteFileOnce(const std::string& path, const std::string& text);

// For a file the plug-in reads when it is there: "\"path\": what was not read: reason; outcome".
// Nothing at the path is no fault and gets no note.
void NoteUnreadFile(const char* path, const char* what, const std::string& reason, const char* outcome);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
