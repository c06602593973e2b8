/*
 * Moves samples between channel sets: copying, crossfading, clearing and testing for silence. Each
 * routine fetches a channel's pointer and stride once and then steps through raw floats, so
 * interleaved, contiguous and constant (stride 0) channels share the same loops. A null data
 * pointer means there is nothing to read or write there, and each routine handles that case
 * itself. Where sets differ in size, only the channels they have in common are touched.
 */
#include "Zelvo/Audio/DSP/AudioStreams.h"

#include <cmath>
#include <cstring>

namespace Zelvo {
namespace Audio {
namespace DSP {

CAudioStream::~CAudioStream()
{
    // Frees the stored pointer, not GetData(), which adds the offset and would not be the start of
    // the allocation.
    if (owns)
        delete[] data;
}

CAudioStreams::~CAudioStreams()
{
    if (owns)
        delete[] streams;
}

void PrepareWorkStreams(CDynamicAudioStreams& streams, int channels, int frames)
{
    auto& storage = streams.GetStorage();
    storage.SetSize(channels, false);
    // Work buffers keep their capacity, so a block no longer than an earlier one reuses the
    // memory. The samples are not cleared.
    for (int i = 0; i < channels; ++i)
        storage[i].SetLength(frames);
}

void CopyStream(const IAudioStream& source, IAudioStream& destination, int frames)
{
    const float* from = source.GetData();
    int fromStride = source.GetStride();
    float* to = destination.GetData();
    const int toStride = destination.GetStride();
    if (to == nullptr)
        return;
    // In-place processing hands in the same channel twice, and then there is nothing to move.
    if (from == to && fromStride == toStride)
        return;
    static const float zero = 0.0f;
    if (from == nullptr)
    {
        // Stride 0 makes the loop below read this one zero for every frame, and keeps the block
        // copy, which needs stride 1, from reading past it.
        from = &zero;
        fromStride = 0;
    }
    // Side-by-side samples in separate memory: a block copy, many times faster than the loop.
    if (fromStride == 1 && toStride == 1 && frames > 0 && (to + frames <= from || from + frames <= to))
    {
        // The ranges must not overlap, which memcpy forbids, and frames must be positive before
        // the cast to an unsigned size.
        std::memcpy(to, from, sizeof(float) * static_cast<std::size_t>(frames));
        return;
    }
    for (int k = 0; k < frames; ++k)
        to[k * toStride] = from[k * fromStride];
}

void CopyStreams(const IConstAudioStreams& source, IAudioStreams& destination, int frames)
{
    // Destination channels beyond the source's count keep their old samples.
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    for (int i = 0; i < count; ++i)
        CopyStream(source.GetAt(i), destination.GetAt(i), frames);
}

bool CrossfadeStreams(const IConstAudioStreams& a, const IConstAudioStreams& b, IAudioStreams& output, int frames,
                      float& position, float step)
{
    int count = a.GetCount() < b.GetCount() ? a.GetCount() : b.GetCount();
    if (output.GetCount() < count)
        count = output.GetCount();

    float p = position;
    for (int i = 0; i < count; ++i)
    {
        const IAudioStream& streamA = a.GetAt(i);
        const IAudioStream& streamB = b.GetAt(i);
        IAudioStream& streamOut = output.GetAt(i);
        const float* dataA = streamA.GetData();
        const float* dataB = streamB.GetData();
        float* out = streamOut.GetData();
        const int strideA = streamA.GetStride();
        const int strideB = streamB.GetStride();
        const int strideOut = streamOut.GetStride();

        // Each channel restarts from the stored position; carrying p over would make the second
        // channel begin where the first one ended.
        p = position;
        if (out == nullptr || dataA == nullptr || dataB == nullptr)
        {
            // Nothing to write or read: the channel still follows the common curve.
            for (int k = 0; k < frames; ++k)
                p = AdvanceFadePosition(p, step);
            continue;
        }
        for (int k = 0; k < frames; ++k)
        {
            const float x = dataA[k * strideA];
            // Both inputs are read before the write, so the output channel may be the same as
            // either input channel. From position 0 with step 0.25, four frames weigh b by 0,
            // 0.25, 0.5 and 0.75, and the position ends at 1.
            out[k * strideOut] = (dataB[k * strideB] - x) * p + x;
            p = AdvanceFadePosition(p, step);
        }
    }
    // With no common channel the position does not advance, as no curve was run.
    if (count > 0)
        position = p;
    // Exact comparison works because AdvanceFadePosition clamps to exactly 0 or 1: 0.9 + 0.25
    // becomes 1, not 1.15.
    return position != 0.0f && position != 1.0f;
}

void ClearStreams(IAudioStreams& streams)
{
    for (int i = 0; i < streams.GetCount(); ++i)
    {
        IAudioStream& stream = streams.GetAt(i);
        float* data = stream.GetData();
        if (data == nullptr)
            continue;
        // Covers the stream's whole length, which need not equal the frames of the current block.
        const int length = stream.GetLength();
        const int stride = stream.GetStride();
        for (int k = 0; k < length; ++k)
            data[k * stride] = 0.0f;
    }
}

bool AreStreamsSilent(const IConstAudioStreams& streams, float threshold)
{
    for (int i = 0; i < streams.GetCount(); ++i)
    {
        const IAudioStream& stream = streams.GetAt(i);
        const float* data = stream.GetData();
        if (data == nullptr)
            continue;
        const int length = stream.GetLength();
        const int stride = stream.GetStride();
        for (int k = 0; k < length; ++k)
        {
            // Written as a negated <= because comparisons with NaN are false; a plain > would let
            // a NaN pass as silence.
            if (!(std::fabs(data[k * stride]) <= threshold))
                return false;
        }
    }
    return true;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
