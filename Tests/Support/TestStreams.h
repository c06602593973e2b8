#pragma once

// Channel buffers for tests, viewed as a stream set the way a host adapter wraps its buffers:
// one CAudioStream record per channel over memory the test owns.

#include "Zelvo/Audio/DSP/AudioStreams.h"

#include <memory>
#include <vector>

class CTestStreams
{
public:
    CTestStreams(std::vector<std::vector<float>> channels)
        : buffers(std::move(channels)), records(new Zelvo::Audio::DSP::CAudioStream[buffers.size()]),
          set(static_cast<int>(buffers.size()), records.get())
    {
        for (std::size_t c = 0; c < buffers.size(); ++c)
        {
            records[c].data = buffers[c].data();
            records[c].size = static_cast<int>(buffers[c].size());
        }
    }

    // channels channels of frames samples, all of them value.
    CTestStreams(int channels, int frames, float value = 0.0f)
        : CTestStreams(std::vector<std::vector<float>>(static_cast<std::size_t>(channels),
                                                       std::vector<float>(static_cast<std::size_t>(frames), value)))
    {
    }

    Zelvo::Audio::DSP::IAudioStreams& Set() { return set; }
    std::vector<float>& operator[](std::size_t channel) { return buffers[channel]; }

private:
    std::vector<std::vector<float>> buffers;
    std::unique_ptr<Zelvo::Audio::DSP::CAudioStream[]> records;
    Zelvo::Audio::DSP::CAudioStreams set;
};
