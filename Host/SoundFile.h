#pragma once

// Sound files as planar float blocks: the reader fills one buffer per channel, the writer takes one
// buffer per channel. Any file libsndfile reads is read. Output files are 32-bit float WAV, so that
// nothing the plug-in produces is clipped on the way to disk, written by the host itself: the
// header, with the frame count given when the file is opened, then the samples, in one pass, so
// that a device or a pipe takes them as well as a file (COutputFile says how the path is written).
// The header is the float format (WAVE_FORMAT_IEEE_FLOAT) with its "fact" chunk, as readers such as
// sox expect, and nothing else (no peak chunk, no time stamp): the same samples always give the
// same bytes.

#include "Host/OutputFile.h"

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
    // The frames a WAV file's header promises beyond those the file holds (a file cut short); 0
    // for a whole file and for other formats.
    long long MissingFrames() const { return missingFrames; }
    // Reads up to frames frames into channels[0 .. Channels() - 1]; returns the frames read (the
    // rest of each buffer is zero-filled up to frames).
    int ReadPlanar(float* const* channels, int frames);

private:
    SNDFILE* file = nullptr;
    SF_INFO info = {};
    long long missingFrames = 0;
    std::vector<float> interleaved;
};

class CSoundFileWriter
{
public:
    CSoundFileWriter() = default;
    CSoundFileWriter(const CSoundFileWriter&) = delete;
    CSoundFileWriter& operator=(const CSoundFileWriter&) = delete;

    // A file of frames frames; false with the reason when the path is refused (readFiles are the
    // files the command reads) or the file would be too large for a WAV file.
    bool Open(const std::string& path, int channels, double sampleRate, long long frames, const std::vector<SReadFile>& readFiles,
              std::string& error);
    bool WritePlanar(const float* const* channels, int frames, std::string& error);
    // Completes the file, which must then hold the frames promised; false when it could not be
    // completed. Without Close nothing is left at the path.
    bool Close(std::string& error);
    bool IsWrittenThrough() const { return output.IsWrittenThrough(); }

private:
    COutputFile output;
    int channelCount = 0;
    long long promisedFrames = 0;
    long long writtenFrames = 0;
    std::vector<unsigned char> interleaved;
};

} // namespace TesselHost
