#include "Host/SoundFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace TesselHost {

namespace {

const int MaxFileChannels = 256;

} // namespace

CSoundFileReader::~CSoundFileReader()
{
    if (file != nullptr)
        sf_close(file);
}

bool CSoundFileReader::Open(const std::string& path, std::string& error)
{
    info = SF_INFO();
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > MaxFileChannels || info.samplerate < 1 || info.frames < 0)
    {
        error = path + " has " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) + " Hz, which the host does not take";
        return false;
    }
    return true;
}

int CSoundFileReader::ReadPlanar(float* const* channels, int frames)
{
    interleaved.resize(static_cast<size_t>(frames) * info.channels);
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

CSoundFileWriter::~CSoundFileWriter()
{
    if (file == nullptr)
        return;
    sf_close(file);
    std::remove(sidePath.c_str());
}

bool CSoundFileWriter::Open(const std::string& filePath, int channels, double sampleRate, std::string& error)
{
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = static_cast<int>(std::lround(sampleRate));
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    path = filePath;
    sidePath = filePath + ".partial";
    file = sf_open(sidePath.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write " + sidePath + ": " + sf_strerror(nullptr);
        return false;
    }
    channelCount = channels;
    return true;
}

bool CSoundFileWriter::WritePlanar(const float* const* channels, int frames, std::string& error)
{
    interleaved.resize(static_cast<size_t>(frames) * channelCount);
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < frames; ++i)
            interleaved[static_cast<size_t>(i) * channelCount + c] = channels[c][i];
    if (frames > 0 && sf_writef_float(file, interleaved.data(), frames) != frames)
    {
        error = std::string("cannot write the output: ") + sf_strerror(file);
        return false;
    }
    return true;
}

bool CSoundFileWriter::Close(std::string& error)
{
    if (file == nullptr)
        return true;
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0 || std::rename(sidePath.c_str(), path.c_str()) != 0)
    {
        error = "cannot complete " + path + (closed != 0 ? std::string(": ") + sf_error_number(closed) : std::string(": ") + std::strerror(errno));
        std::remove(sidePath.c_str());
        return false;
    }
    return true;
}

} // namespace TesselHost
