/*
 * Reads sound files through libsndfile and writes float WAV files byte by byte, converting between
 * interleaved frames on disk and one buffer per channel in memory. On opening, the reader also
 * walks the file's own chunks, so that it can compare the length the header claims with the length
 * libsndfile found. The writer works out every size in its header from the frame count passed to
 * Open, counts the frames as WritePlanar passes them on, and lets Close commit the output only
 * when the two counts agree. Reader and writer each keep a scratch buffer between calls.
 */
#include "Host/SoundFile.h"

#include "Host/Texts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TesselHost {

namespace {

const int MaxFileChannels = 256;
// WAVE_FORMAT_IEEE_FLOAT, whose "fmt " chunk ends in an empty extension (18 bytes in all).
const uint16_t FloatFormat = 3;
const uint32_t FormatBytes = 18;
const int SampleBytes = 4;

static_assert(sizeof(float) == SampleBytes, "samples are written as 32-bit floats");

// Closes the file on every return from ClaimedFrames; unique_ptr does not call it for a null
// pointer.
struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Takes up to 4 bytes, lowest first: 44 AC 00 00 gives 44100. The cast comes before the shift so
// that a high top byte does not overflow a signed int.
uint32_t ReadLittle(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

void AppendLittle(std::vector<unsigned char>& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The tag must have four characters, so "fmt " needs its space; the terminator is not copied.
void AppendTag(std::vector<unsigned char>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

// The frames a RIFF WAVE file's data chunk claims; 0 for any other file, and for a data size that
// streaming writers leave open (0 or 0xFFFFFFFF).
long long ClaimedFrames(const std::string& path)
{
    struct stat status;
    // Only regular files go further: opening a pipe here could block, or take bytes away from its
    // real reader.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    std::unique_ptr<std::FILE, SFileCloser> file(std::fopen(path.c_str(), "rb"));
    unsigned char header[12];
    if (file == nullptr || std::fread(header, 1, sizeof header, file.get()) != sizeof header || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WAVE", 4) != 0)
        return 0;
    // Stays 0 until a "fmt " chunk is seen, so a data chunk that comes first yields 0 below
    // instead of a division by zero.
    uint32_t blockAlign = 0;
    unsigned char chunk[8];
    // Chunks are walked with seeks: a chunk size past the end of the file ends the walk.
    while (std::fread(chunk, 1, sizeof chunk, file.get()) == sizeof chunk)
    {
        const uint32_t size = ReadLittle(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
        {
            unsigned char format[16];
            if (std::fread(format, 1, sizeof format, file.get()) != sizeof format)
                return 0;
            blockAlign = ReadLittle(format + 12, 2);
            // Skips what is left of the chunk, including the pad byte after an odd size: 18 leaves
            // 2 bytes, and 17 also leaves 2. The test for at least 16 above keeps the subtraction
            // from wrapping.
            if (std::fseek(file.get(), static_cast<long>(size + (size & 1) - sizeof format), SEEK_CUR) != 0)
                return 0;
            continue;
        }
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The division drops an incomplete last frame: 1003 bytes at 8 bytes a frame count as
            // 125.
            return blockAlign == 0 || size == 0xFFFFFFFFu ? 0 : size / blockAlign;
        }
        if (std::fseek(file.get(), static_cast<long>(size) + (size & 1), SEEK_CUR) != 0)
            return 0;
    }
    return 0;
}

} // namespace

CSoundFileReader::~CSoundFileReader()
{
    if (file != nullptr)
        sf_close(file);
}

bool CSoundFileReader::Open(const std::string& path, std::string& error)
{
    // libsndfile expects the structure cleared before a file is opened for reading.
    info = SF_INFO();
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        error = "cannot read " + NameFile(path) + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > MaxFileChannels || info.samplerate < 1 || info.frames < 0)
    {
        error = NameFile(path) + " has " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) + " Hz, which the host does not take";
        return false;
    }
    // A header that claims 1000 frames where libsndfile finds 600 gives 400. The maximum turns the
    // negative difference of files without a claim into 0.
    missingFrames = std::max(0LL, ClaimedFrames(path) - static_cast<long long>(info.frames));
    return true;
}

int CSoundFileReader::ReadPlanar(float* const* channels, int frames)
{
    interleaved.resize(static_cast<size_t>(frames) * info.channels);
    // A negative count from libsndfile is treated as nothing read, so the caller then gets silence
    // and a return value of 0.
    const sf_count_t read = frames > 0 ? sf_readf_float(file, interleaved.data(), frames) : 0;
    const int got = read > 0 ? static_cast<int>(read) : 0;
    for (int c = 0; c < info.channels; ++c)
    {
        for (int i = 0; i < got; ++i)
            channels[c][i] = interleaved[static_cast<size_t>(i) * info.channels + c];
        std::fill(channels[c] + got, channels[c] + frames, 0.0f);
    }
    return got;
}

bool CSoundFileWriter::Open(const std::string& path, int channels, double sampleRate, long long frames,
                            const std::vector<SReadFile>& readFiles, std::string& error)
{
    const uint32_t rate = static_cast<uint32_t>(std::lround(sampleRate));
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * SampleBytes;
    // The bytes that follow the RIFF size field, before the samples: "WAVE", the format chunk, the
    // fact chunk and the data chunk's tag and size, 50 in all.
    const uint32_t headerBytes = 4 + (8 + FormatBytes) + (8 + 4) + 8;
    const unsigned long long dataBytes = static_cast<unsigned long long>(frames) * blockAlign;
    // The sizes above are computed before the arguments are checked, and may have wrapped for
    // negative ones, but the earlier tests refuse those first. The limit is what a 32-bit RIFF
    // size can hold: 1073741811 frames in mono. All this precedes output.Open, so a refusal here
    // does not touch the path.
    if (channels < 1 || channels > MaxFileChannels || frames < 0 || dataBytes + headerBytes > 0xFFFFFFFFull)
    {
        error = "cannot write " + NameFile(path) + ": " + CountOf(frames, "frame") + " of " + CountOf(channels, "channel")
              + " do not fit in a WAV file (4 GiB at most)";
        return false;
    }
    if (!output.Open(path, readFiles, error))
        return false;
    channelCount = channels;
    promisedFrames = frames;
    writtenFrames = 0;

    std::vector<unsigned char> header;
    AppendTag(header, "RIFF");
    AppendLittle(header, static_cast<uint32_t>(headerBytes + dataBytes), 4);
    AppendTag(header, "WAVE");
    AppendTag(header, "fmt ");
    AppendLittle(header, FormatBytes, 4);
    AppendLittle(header, FloatFormat, 2);
    AppendLittle(header, static_cast<uint32_t>(channels), 2);
    AppendLittle(header, rate, 4);
    AppendLittle(header, rate * blockAlign, 4);
    AppendLittle(header, blockAlign, 2);
    AppendLittle(header, 8 * SampleBytes, 2);
    AppendLittle(header, 0, 2);
    AppendTag(header, "fact");
    AppendLittle(header, 4, 4);
    AppendLittle(header, static_cast<uint32_t>(frames), 4);
    AppendTag(header, "data");
    AppendLittle(header, static_cast<uint32_t>(dataBytes), 4);
    return output.Write(header.data(), header.size(), error);
}

bool CSoundFileWriter::WritePlanar(const float* const* channels, int frames, std::string& error)
{
    // Refused before anything is written, because the header with its frame count has already gone
    // out.
    if (writtenFrames + frames > promisedFrames)
    {
        error = "the output was given more than the " + CountOf(promisedFrames, "frame") + " of its header";
        return false;
    }
    interleaved.resize(static_cast<size_t>(frames) * channelCount * SampleBytes);
    unsigned char* next = interleaved.data();
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channelCount; ++c)
        {
            // Shifting the bits out gives little-endian samples whatever the byte order of the
            // machine: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
            uint32_t bits = 0;
            std::memcpy(&bits, &channels[c][i], SampleBytes);
            for (int b = 0; b < SampleBytes; ++b)
                *next++ = static_cast<unsigned char>(bits >> (8 * b));
        }
    writtenFrames += frames;
    return output.Write(interleaved.data(), interleaved.size(), error);
}

bool CSoundFileWriter::Close(std::string& error)
{
    // Too few frames are an error as well, and Commit is then not reached.
    if (writtenFrames != promisedFrames)
    {
        error = "the output holds " + CountOf(writtenFrames, "frame") + " of the " + std::to_string(promisedFrames) + " its header promises";
        return false;
    }
    return output.Commit(error);
}

} // namespace TesselHost
