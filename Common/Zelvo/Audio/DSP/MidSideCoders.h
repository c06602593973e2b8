#pragma once

// CMSEncoder and CMSDecoder: turn a stereo pair from left/right into mid/side and back, so that
// the filters between them work on the sum and the difference of the channels.
//   encoder: mid = (L + R) / 2 on output 1, side = (R - L) / 2 on output 2;
//   decoder: L = M - S on output 1, R = M + S on output 2.
// Decoding an encoded pair gives it back up to single-precision rounding. Neither has parameters,
// outputs, curves or a tail; a block with fewer than two input or output channels is left alone.
// Tiny results are flushed to zero like every stage's output.
//
// Only the Dual deliverable uses them; they are defined here, in the header, so that only the
// modules that include it carry them. Audio thread; no locks, nothing allocated.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Audio/DSP/Flush.h"
#include "Zelvo/Audio/DSP/FrameProcessor.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Filters {

// What the two coders share: two channels each way, driven frame by frame with the block's start
// values only. TCoder provides Name() and the static Code(float* frame).
template <class TCoder>
class TMidSideCoder : public CBaseCoreDSPFilter
{
public:
    static constexpr int kRampOrders = 1;

    IFilter* Clone() const override { return new TCoder(static_cast<const TCoder&>(*this)); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const DataModel::Objects::CProductInfo info(TCoder::Name(), "1",
                                                           DataModel::Objects::ProductTexts::Copyright(), "");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(2, 2);
        return info;
    }

    // For the frame driver.
    void ProcessFrame(float* frame) const { TCoder::Code(frame); }

protected:
    TMidSideCoder() = default;
    TMidSideCoder(const TMidSideCoder& other) : IFilter(), CBaseCoreDSPFilter(other), driver(other.driver) {}

    void ProcessBlock(const CProcessBlock& block) override
    {
        driver.Process(block.inputs, block.outputs, block.frames, block.variations, *this);
    }

private:
    TFrameProcessor<2, 2> driver;
};

class CMSEncoder : public TMidSideCoder<CMSEncoder>
{
public:
    CMSEncoder() = default;
    CMSEncoder(const CMSEncoder& other) : IFilter(), TMidSideCoder(other) {}

    static const char* Name() { return "M/S Encoder"; }
    static void Code(float* frame)
    {
        const float left = frame[0];
        const float right = frame[1];
        frame[0] = FlushSubnormal((right + left) * 0.5f);
        frame[1] = FlushSubnormal((right - left) * 0.5f);
    }
};

class CMSDecoder : public TMidSideCoder<CMSDecoder>
{
public:
    CMSDecoder() = default;
    CMSDecoder(const CMSDecoder& other) : IFilter(), TMidSideCoder(other) {}

    static const char* Name() { return "M/S Decoder"; }
    static void Code(float* frame)
    {
        const float mid = frame[0];
        const float side = frame[1];
        frame[0] = FlushSubnormal(mid - side);
        frame[1] = FlushSubnormal(side + mid);
    }
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
