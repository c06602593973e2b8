/*
 * Turns an SStateFile into one flat run of bytes and back. Writing builds the whole image in
 * memory first, then opens, writes and commits a COutputFile, stopping at the first step that
 * fails. Reading goes through CReader, which moves forward over one std::FILE and never seeks, so
 * mark, header, chunks and end of file are checked in the order they lie on disk. The result
 * gathers in a local SStateFile and is moved to the caller after the last check, so a refused file
 * leaves the caller's state as it was.
 */
#include "Host/StateFile.h"

#include "Host/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TesselHost {

namespace {

const char Magic[8] = {'T', 'S', 'L', 'S', 'T', 'A', 'T', 'E'};
const uint32_t FormatVersion = 1;
const uint32_t MaxChunks = 64;
// The chunk records of a state file together; no plug-in of ours comes near it.
const size_t MaxStateBytes = 256u << 20;

struct SFileCloser
{
    // std::unique_ptr calls this for a non-null pointer only, so a failed fopen needs no special
    // case here.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, SFileCloser> TFile;

// Lowest byte first by shifting, which gives the same file whatever the machine's byte order: 258
// becomes 02 01 00 00.
void AppendNumber(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// Reads a state file front to back, never more than it asks for.
class CReader
{
public:
    explicit CReader(std::FILE* file) : file(file) {}

    // Replaces what out held. After a failure out keeps just the bytes that were there, and
    // ReadStateFile reports their number.
    bool ReadBytes(size_t count, std::vector<unsigned char>& out)
    {
        // In pieces, so that a size the file does not hold costs no more memory than the file.
        const size_t Piece = 1 << 20;
        out.clear();
        while (out.size() < count)
        {
            const size_t want = std::min(Piece, count - out.size());
            const size_t start = out.size();
            out.resize(start + want);
            const size_t read = std::fread(out.data() + start, 1, want, file);
            if (read != want)
            {
                // Drops the zeros that resize added beyond what fread delivered, so that the size
                // is the true count.
                out.resize(start + read);
                return false;
            }
        }
        return true;
    }

    bool ReadNumber(uint32_t& value)
    {
        unsigned char bytes[4];
        if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
            return false;
        value = 0;
        // The cast comes before the shift because a plain byte would be promoted to int, and
        // shifting it by 24 could reach the sign bit. 02 01 00 00 gives 2 + 256 = 258.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        return true;
    }

    // The bytes left, counted up to limit (limit + 1 means more).
    size_t CountRest(size_t limit)
    {
        unsigned char piece[4096];
        size_t count = 0;
        size_t read = 0;
        // The limit is tested before each read, so an endless file ends the loop too. With a limit
        // of 65536, sixteen full pieces reach it exactly, and a seventeenth read tells whether
        // more follows. That may overshoot, hence the clamp below.
        while (count <= limit && (read = std::fread(piece, 1, sizeof piece, file)) > 0)
            count += read;
        return std::min(count, limit + 1);
    }

    // fread comes back short both at the end of the file and on a read error; this tells the two
    // apart.
    bool Failed() const { return std::ferror(file) != 0; }

private:
    std::FILE* file;
};

} // namespace

bool WriteStateFile(const std::string& path, const SStateFile& state, const std::vector<SReadFile>& readFiles, std::string& error)
{
    std::vector<unsigned char> bytes(Magic, Magic + sizeof Magic);
    AppendNumber(bytes, FormatVersion);
    AppendNumber(bytes, state.manufacturerID);
    AppendNumber(bytes, state.productID);
    AppendNumber(bytes, static_cast<uint32_t>(state.chunks.size()));
    for (const SChunkRecord& chunk : state.chunks)
    {
        AppendNumber(bytes, chunk.id);
        AppendNumber(bytes, static_cast<uint32_t>(chunk.bytes.size()));
        bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    }

    COutputFile file;
    return file.Open(path, readFiles, error) && file.Write(bytes.data(), bytes.size(), error) && file.Commit(error);
}

bool ReadStateFile(const std::string& path, SStateFile& state, std::string& error)
{
    TFile file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
    {
        error = "cannot open " + NameFile(path) + ": " + std::strerror(errno);
        return false;
    }
    CReader reader(file.get());
    const std::string broken = NameFile(path) + " is no state file of this host: ";
    std::vector<unsigned char> mark;
    // memcmp is reached only when ReadBytes delivered all eight bytes.
    if (!reader.ReadBytes(sizeof Magic, mark) || std::memcmp(mark.data(), Magic, sizeof Magic) != 0)
    {
        error = reader.Failed() ? "cannot read " + NameFile(path) + ": " + std::strerror(errno) : broken + "it does not begin with its mark";
        return false;
    }
    uint32_t version = 0;
    uint32_t count = 0;
    SStateFile read;
    if (!reader.ReadNumber(version) || !reader.ReadNumber(read.manufacturerID) || !reader.ReadNumber(read.productID)
        || !reader.ReadNumber(count))
    {
        error = broken + "its header is cut short";
        return false;
    }
    if (version != FormatVersion)
    {
        error = broken + "it has format version " + std::to_string(version);
        return false;
    }
    if (count > MaxChunks)
    {
        error = broken + "it claims " + std::to_string(count) + " chunks";
        return false;
    }
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        SChunkRecord chunk;
        uint32_t size = 0;
        if (!reader.ReadNumber(chunk.id) || !reader.ReadNumber(size))
        {
            error = broken + "chunk " + std::to_string(i) + " is cut short";
            return false;
        }
        // Summed and checked before ReadBytes, so a claimed size is refused before memory is spent
        // on it. Only the records count towards the total, not their identifiers and sizes.
        total += size;
        if (size < AAX_kChunkHeaderSize || size > AAX_kMaxChunkSize || total > MaxStateBytes)
        {
            error = broken + "chunk " + std::to_string(i) + " claims " + std::to_string(size) + " bytes";
            return false;
        }
        if (!reader.ReadBytes(size, chunk.bytes))
        {
            error = broken + "chunk " + std::to_string(i) + " claims " + std::to_string(size) + " bytes and holds " + std::to_string(chunk.bytes.size());
            return false;
        }
        read.chunks.push_back(std::move(chunk));
    }
    const size_t ShownRest = 1 << 16;
    const size_t rest = reader.CountRest(ShownRest);
    if (rest != 0)
    {
        error = broken + (rest > ShownRest ? "more than " + std::to_string(ShownRest) : std::to_string(rest)) + " bytes follow its last chunk";
        return false;
    }
    // CountRest takes a read error for the end of the file, so a rest of 0 proves a complete file
    // only if the stream has no error.
    if (reader.Failed())
    {
        error = "cannot read " + NameFile(path);
        return false;
    }
    state = std::move(read);
    return true;
}

} // namespace TesselHost
