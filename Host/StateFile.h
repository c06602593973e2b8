#pragma once

// The file in which the host keeps an instance's state: every chunk the plug-in offered, with the
// manufacturer and product codes of the effect that made them, so that a state is restored only
// into the product it came from. Layout (little-endian 32-bit numbers):
//   "TSLSTATE", format version 1, manufacturer code, product code, chunk count (at most 64),
//   then per chunk: identifier, record size (56 bytes to AAX_kMaxChunkSize), the record itself.
// A file is read front to back with every count and size checked before what it counts is read,
// and no further than the largest state file there can be, so that a file of another kind (even an
// endless one, such as /dev/zero) is refused after its first bytes. It is written as COutputFile
// writes, so that a failed write never destroys the state saved before.

#include "Host/HostInstance.h"
#include "Host/OutputFile.h"

#include <string>
#include <vector>

namespace TesselHost {

struct SStateFile
{
    AAX_CTypeID manufacturerID = 0;
    AAX_CTypeID productID = 0;
    std::vector<SChunkRecord> chunks;
};

// readFiles: the files the command reads, which the state file must not replace.
bool WriteStateFile(const std::string& path, const SStateFile& state, const std::vector<SReadFile>& readFiles, std::string& error);
bool ReadStateFile(const std::string& path, SStateFile& state, std::string& error);

} // namespace TesselHost
