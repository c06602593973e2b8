#pragma once

// The images of the product skins, drawn from code: film-strip knobs, meter bars, two-frame
// buttons, action buttons, group-box pieces, the background tile and the logo. Nothing is read
// from anywhere; text is not drawn here (the skins draw it at run time with the installed fonts).
//
// The output is deterministic: the same pixels on every run, encoded with fixed compression
// settings and without time stamps or other ancillary chunks, so the same build of libpng and zlib
// writes the same bytes.

#include <string>
#include <vector>

namespace TesselSkinArt {

// The file names WriteAll writes, in the order it writes them.
std::vector<std::string> ImageNames();

// Writes every image into folder, which must exist. False on the first file that could not be
// written, with the reason in error.
bool WriteAll(const std::string& folder, std::string& error);

} // namespace TesselSkinArt
