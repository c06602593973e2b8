#pragma once

// TFrameProcessor: the block driver of small filters that work on a frame at a time (one sample
// of every channel: a two-by-two mix, a mid/side matrix). It reads a frame from the input streams,
// hands it to the filter, writes the filter's result to the output streams, and keeps the
// filter's parameter ramps moving between frames.
//
// The filter (TUser) provides:
// - kRampOrders: how many variation orders it follows (1: only the block's start values; up to 3);
// - SetInputParamsValues(values): the block's start values (variation order 0);
// - ProcessFrame(float* frame): the frame holds one sample per input and is overwritten with one
//   sample per output;
// and, when kRampOrders is above 1:
// - bool UpdateCoefficients(values, order): the increments of variation order 1 or 2, false when
//   the values do not fit (the ramp then stops short of that order);
// - AdvanceCoefficients(orders): after a frame, each order below orders - 1 takes the step of the
//   next one, the highest first;
// - UpdateDerivedCoefficients(): what the filter derives from its current values, recomputed
//   after every frame whose index ANDed with the update mask is 0, while a ramp runs.
//
// A block with fewer input or output streams than the driver's counts is left alone: no sample
// is written and no parameter value is taken. Every input of a frame is read before any output of
// it is written, so the outputs may be the inputs (in place). An input stream without samples
// reads as silence, an output stream that cannot be written is skipped.
//
// Audio thread; no locks, nothing allocated. The driver keeps only its update mask: the cursors of
// a block live in Process.

#include "Zelvo/Audio/DSP/AudioStreams.h"
#include "Zelvo/Audio/DSP/ParamsValues.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

template <int TInputCount, int TOutputCount>
class TFrameProcessor
{
public:
    static constexpr int kInputCount = TInputCount;
    static constexpr int kOutputCount = TOutputCount;
    static constexpr int kFrameSize = TInputCount > TOutputCount ? TInputCount : TOutputCount;

    // Derived coefficients follow a ramp every 2^updateIntervalExponent frames (0 to 30).
    explicit TFrameProcessor(int updateIntervalExponent = 0)
        : updateMask(updateIntervalExponent > 0 ? (1 << (updateIntervalExponent < 30 ? updateIntervalExponent : 30)) - 1
                                                : 0)
    {
    }

    int GetUpdateMask() const { return updateMask; }

    // Returns whether the block was processed.
    template <class TUser>
    bool Process(const IAudioStreams* inputs, IAudioStreams* outputs, int frames, const IParamsVariations* variations,
                 TUser& user) const;

private:
    int updateMask;
};

template <int TInputCount, int TOutputCount>
template <class TUser>
bool TFrameProcessor<TInputCount, TOutputCount>::Process(const IAudioStreams* inputs, IAudioStreams* outputs,
                                                         int frames, const IParamsVariations* variations,
                                                         TUser& user) const
{
    static_assert(TUser::kRampOrders >= 1 && TUser::kRampOrders <= 3, "one to three variation orders");
    if (inputs == nullptr || outputs == nullptr || inputs->GetCount() < kInputCount ||
        outputs->GetCount() < kOutputCount)
        return false;

    int orders = variations != nullptr ? variations->GetCount() : 0;
    if (orders > TUser::kRampOrders)
        orders = TUser::kRampOrders;
    if constexpr (TUser::kRampOrders > 1)
    {
        for (int k = 1; k < orders; ++k)
        {
            if (!user.UpdateCoefficients(variations->GetVariation(k), k))
            {
                orders = k;
                break;
            }
        }
    }
    if (orders >= 1)
        user.SetInputParamsValues(variations->GetVariation(0));

    static const float silence = 0.0f;
    float sink = 0.0f;
    const float* in[kInputCount];
    int inStride[kInputCount];
    for (int c = 0; c < kInputCount; ++c)
    {
        const IAudioStream& stream = inputs->GetAt(c);
        in[c] = stream.GetData();
        inStride[c] = in[c] != nullptr ? stream.GetStride() : 0;
        if (in[c] == nullptr)
            in[c] = &silence;
    }
    float* out[kOutputCount];
    int outStride[kOutputCount];
    for (int c = 0; c < kOutputCount; ++c)
    {
        IAudioStream& stream = outputs->GetAt(c);
        out[c] = stream.GetData();
        outStride[c] = out[c] != nullptr ? stream.GetStride() : 0;
        if (out[c] == nullptr)
            out[c] = &sink;
    }

    float frame[kFrameSize];
    int inIndex[kInputCount] = {};
    int outIndex[kOutputCount] = {};
    for (int n = 0; n < frames; ++n)
    {
        for (int c = 0; c < kInputCount; ++c)
        {
            frame[c] = in[c][inIndex[c]];
            inIndex[c] += inStride[c];
        }
        user.ProcessFrame(frame);
        for (int c = 0; c < kOutputCount; ++c)
        {
            out[c][outIndex[c]] = frame[c];
            outIndex[c] += outStride[c];
        }
        if constexpr (TUser::kRampOrders > 1)
        {
            if (orders >= 2)
            {
                user.AdvanceCoefficients(orders);
                if ((n & updateMask) == 0)
                    user.UpdateDerivedCoefficients();
            }
        }
    }
    return true;
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
