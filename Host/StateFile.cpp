#include "Host/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TesselHost {

namespace {

const char Magic[8] = {'T', 'S', 'L', 'S', 'T', 'A', 'T', 'E'};
const uint32_t FormatVersion = 1;
const uint32_t MaxChunks = 64;

struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, SFileCloser> TFile;

void AppendNumber(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// Reads the whole file, up to a bound above which no state file of ours can be.
bool ReadAll(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    const long MaxFileSize = 256L << 20;
    TFile file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
    {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + read);
        if (bytes.size() > static_cast<size_t>(MaxFileSize))
        {
            error = path + " is larger than any state file";
            return false;
        }
    }
    if (std::ferror(file.get()))
    {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// Reads the file front to back, never past its end.
class CReader
{
public:
    explicit CReader(const std::vector<unsigned char>& bytes) : bytes(bytes) {}

    size_t Left() const { return bytes.size() - position; }

    bool ReadNumber(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[position + i]) << (8 * i);
        position += 4;
        return true;
    }

    bool ReadBytes(size_t count, std::vector<unsigned char>& out)
    {
        if (Left() < count)
            return false;
        out.assign(bytes.begin() + position, bytes.begin() + position + count);
        position += count;
        return true;
    }

private:
    const std::vector<unsigned char>& bytes;
    size_t position = 0;
};

} // namespace

bool WriteStateFile(const std::string& path, const SStateFile& state, std::string& error)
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

    const std::string sidePath = path + ".partial";
    TFile file(std::fopen(sidePath.c_str(), "wb"));
    if (file == nullptr)
    {
        error = "cannot write " + sidePath + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed || std::rename(sidePath.c_str(), path.c_str()) != 0)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(sidePath.c_str());
        return false;
    }
    return true;
}

bool ReadStateFile(const std::string& path, SStateFile& state, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!ReadAll(path, bytes, error))
        return false;
    const std::string broken = path + " is no state file of this host: ";
    if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
    {
        error = broken + "it does not begin with its mark";
        return false;
    }
    CReader reader(bytes);
    std::vector<unsigned char> skipped;
    reader.ReadBytes(sizeof Magic, skipped);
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
    for (uint32_t i = 0; i < count; ++i)
    {
        SChunkRecord chunk;
        uint32_t size = 0;
        if (!reader.ReadNumber(chunk.id) || !reader.ReadNumber(size))
        {
            error = broken + "chunk " + std::to_string(i) + " is cut short";
            return false;
        }
        if (size < AAX_kChunkHeaderSize || size > AAX_kMaxChunkSize || size > reader.Left())
        {
            error = broken + "chunk " + std::to_string(i) + " claims " + std::to_string(size) + " bytes";
            return false;
        }
        reader.ReadBytes(size, chunk.bytes);
        read.chunks.push_back(std::move(chunk));
    }
    if (reader.Left() != 0)
    {
        error = broken + std::to_string(reader.Left()) + " bytes follow its last chunk";
        return false;
    }
    state = std::move(read);
    return true;
}

} // namespace TesselHost
