#pragma once

// The channels a filter reads and writes. A channel is an IAudioStream: float samples at a data
// pointer, GetLength of them, GetStride floats apart (stride 0 makes one float stand for the whole
// channel). A set of channels is an IVector<IAudioStream>.
//
// - CAudioStream / CAudioStreams view caller memory (the host's channel buffers, wrapped per block);
// - CEmptyStream / CEmptyStreams read silence of any length from one zero, cost no memory and are
//   built on the stack wherever a silent input is needed; they cannot be written;
// - CDynamicAudioStream owns a buffer that only grows (the work streams of bypass managers and the
//   band core); CDynamicAudioStreams is a set of them.
//
// Streams carry no locks: one filter at a time uses them, on the audio thread. Indexes are not
// checked; callers stay below GetCount and GetLength.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/CoreUtilities/Collections.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

// Streams are never deleted through this interface.
class IAudioStream
{
public:
    virtual const float* GetData() const = 0;
    // Null when the stream cannot be written.
    virtual float* GetData() = 0;
    virtual int GetLength() const = 0;
    virtual int GetStride() const = 0;

protected:
    ~IAudioStream() = default;
};

typedef Containers::IVector<IAudioStream> IAudioStreams;
typedef Containers::IConstVector<IAudioStream> IConstAudioStreams;

// A view of size floats from data + offset. The owner fills the fields directly (a host adapter
// rewrites them every block). With owns set the record delete[]s data when it is destroyed, so
// records are not copied.
class CAudioStream : public IAudioStream
{
public:
    CAudioStream() = default;
    CAudioStream(float* data, int size, int stride = 1, int offset = 0, bool owns = false)
        : data(data), offset(offset), size(size), stride(stride), owns(owns)
    {
    }
    virtual ~CAudioStream();

    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;

    const float* GetData() const override { return data != nullptr ? data + offset : nullptr; }
    float* GetData() override { return data != nullptr ? data + offset : nullptr; }
    // size / stride, or size for a stride of 0.
    int GetLength() const override { return stride != 0 ? size / stride : size; }
    int GetStride() const override { return stride; }

    float* data = nullptr;
    int offset = 0;
    int size = 0;
    int stride = 1;
    bool owns = false;
};

// A set over an array of records. A null array gives an empty set; an owning set delete[]s the
// array (and with it every record) when it is destroyed.
class CAudioStreams : public IAudioStreams
{
public:
    CAudioStreams(int count, CAudioStream* streams, bool owns = false)
        : streams(streams), owns(owns), count(streams != nullptr ? count : 0)
    {
    }
    ~CAudioStreams() override;

    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;

    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int index) const override { return streams[index]; }
    IAudioStream& GetAt(int index) override { return streams[index]; }

private:
    CAudioStream* streams;
    bool owns;
    int count;
};

class CEmptyStream : public IAudioStream
{
public:
    explicit CEmptyStream(int length = 0) : length(length) {}
    CEmptyStream(const CEmptyStream&) = delete;
    CEmptyStream& operator=(const CEmptyStream&) = delete;

    const float* GetData() const override { return &zero; }
    float* GetData() override { return nullptr; }
    int GetLength() const override { return length; }
    int GetStride() const override { return 0; }

private:
    float zero = 0.0f;
    int length;
};

// count silent channels of length samples, all of them the same stream.
class CEmptyStreams : public IAudioStreams
{
public:
    CEmptyStreams(int count, int length) : count(count), stream(length) {}

    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int) const override { return stream; }
    IAudioStream& GetAt(int) override { return stream; }

private:
    int count;
    CEmptyStream stream;
};

// A stream owning its samples; its buffer grows to the longest length asked for and never
// shrinks. New samples are not initialised: users write a stream before they read it.
class CDynamicAudioStream : public IAudioStream
{
public:
    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream& other) = default;
    // The other stream's samples; the capacity follows the growth policy.
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other) = default;
    virtual ~CDynamicAudioStream() = default;

    const float* GetData() const override { return samples.GetData(); }
    float* GetData() override { return samples.GetData(); }
    int GetLength() const override { return samples.GetCount(); }
    int GetStride() const override { return 1; }

    // Keeps the first min(old length, new capacity) samples when the buffer grows.
    void SetLength(int length) { samples.SetSize(length, false); }
    // Length 0 and the buffer freed; the next SetLength grows it again.
    void Release() { samples.SetSize(0, true); }
    int GetCapacity() const { return samples.GetCapacity(); }

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> samples;
};

// A set of work streams; resizing it keeps the first streams and default-constructs new ones.
typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> CDynamicAudioStreams;

// Sizes a work set for a block: channels streams (never fewer than it held) of frames samples.
void PrepareWorkStreams(CDynamicAudioStreams& streams, int channels, int frames);

// Copies frames samples; nothing when the destination cannot be written or is the source itself
// (same pointer and stride); zeros when the source has no data.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int frames);
// Channel by channel over the channels both sets have.
void CopyStreams(const IConstAudioStreams& source, IAudioStreams& destination, int frames);
// output = (b - a) * position + a sample by sample, position moving by step after each sample and
// clamped to [0, 1]; every channel follows the same curve from the stored position, which ends
// where the last channel's curve ends. Covers the channels all three sets have. Returns whether the
// stored position lies strictly between 0 and 1 (the fade goes on).
bool CrossfadeStreams(const IConstAudioStreams& a, const IConstAudioStreams& b, IAudioStreams& output, int frames,
                      float& position, float step);
// A crossfade position after one more sample: position + step, clamped to [0, 1].
inline float AdvanceFadePosition(float position, float step)
{
    position = position + step;
    if (position > 1.0f)
        position = 1.0f;
    if (position < 0.0f)
        position = 0.0f;
    return position;
}
// Zeros every sample of every writable stream.
void ClearStreams(IAudioStreams& streams);
// Whether every sample of every stream has a magnitude of at most threshold; a NaN is not silent.
bool AreStreamsSilent(const IConstAudioStreams& streams, float threshold);

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
