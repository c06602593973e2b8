#pragma once

// WAV files through libsndfile, read and written as planar float blocks: the reader fills one
// buffer per channel, the writer takes one buffer per channel. Output files are 32-bit float WAV,
// so that nothing the plug-in produces is clipped on the way to disk; they are written beside
// their place and moved there by Close, so that a render that fails leaves an older file alone.

#include <sndfile.h>

#include <string>
#include <vector>

namespace TesselHost {

class CSoundFileReader
{
public:
    CSoundFileReader() = default;
    CSoundFileReader(const CSoundFileReader&) = delete;
    CSoundFileReader& operator=(const CSoundFileReader&) = delete;
    ~CSoundFileReader();

    bool Open(const std::string& path, std::string& error);
    int Channels() const { return info.channels; }
    double SampleRate() const { return info.samplerate; }
    long long Frames() const { return info.frames; }
    // Reads up to frames frames into channels[0 .. Channels() - 1]; returns the frames read (the
    // rest of each buffer is zero-filled up to frames).
    int ReadPlanar(float* const* channels, int frames);

private:
    SNDFILE* file = nullptr;
    SF_INFO info = {};
    std::vector<float> interleaved;
};

class CSoundFileWriter
{
public:
    CSoundFileWriter() = default;
    CSoundFileWriter(const CSoundFileWriter&) = delete;
    CSoundFileWriter& operator=(const CSoundFileWriter&) = delete;
    ~CSoundFileWriter();

    bool Open(const std::string& path, int channels, double sampleRate, std::string& error);
    bool WritePlanar(const float* const* channels, int frames, std::string& error);
    // Completes the file and moves it to its place; false when it could not be completed. Without
    // Close the file is removed.
    bool Close(std::string& error);

private:
    SNDFILE* file = nullptr;
    std::string path;
    std::string sidePath;
    int channelCount = 0;
    std::vector<float> interleaved;
};

} // namespace TesselHost
