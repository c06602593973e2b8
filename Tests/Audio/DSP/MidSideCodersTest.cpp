/*
 * Checks the pair of filters that turn left and right into mid and side and back. Each is first
 * tested alone against a table of exact values, then both run in sequence on one set of streams,
 * where the decoder has to undo the encoder. The last test covers what they report about
 * themselves, silent blocks, blocks short of a stream, and clones. The coders show no memory
 * between blocks here, so the same instances serve case after case.
 */
#include "Zelvo/Audio/DSP/MidSideCoders.h"

#include "Support/TestStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace MidSideCodersTests {

using namespace Zelvo::Audio::DSP;
using Zelvo::Audio::DSP::Filters::CMSDecoder;
using Zelvo::Audio::DSP::Filters::CMSEncoder;

namespace {

struct CPair
{
    std::vector<float> first;
    std::vector<float> second;
};

// Runs one block through the coder and returns both outputs. The frame count comes from x1, so x2
// must be as long. Outputs start at -9, a value no case expects, so a channel left unwritten shows
// up.
CPair Code(IFilter& coder, const std::vector<float>& x1, const std::vector<float>& x2)
{
    CTestStreams in({x1, x2});
    CTestStreams out(2, static_cast<int>(x1.size()), -9.0f);
    CProcessBlock block;
    block.inputs = &in.Set();
    block.outputs = &out.Set();
    block.frames = static_cast<int>(x1.size());
    coder.Process(block);
    return {out[0], out[1]};
}

} // namespace

// Left on input 1 and right on input 2: mid = (L + R) / 2 and side = (R - L) / 2; the decoder
// gives L = M - S and R = M + S.
TEST(MidSideCoders, EncodeToMidAndSideAndDecodeBack)
{
    struct CCase
    {
        const char* what;
        float left;
        float right;
        float mid;
        float side;
    };
    // Halving a normal float is exact, so 0.8f gives exactly 0.4f and the results can be compared
    // with EXPECT_EQ. In the last case half of 1e-38 lies below the smallest normal float, and
    // both outputs are expected to be exactly 0.
    const CCase cases[] = {
        {"L = R", 0.5f, 0.5f, 0.5f, 0.0f},
        {"L = -R", 0.5f, -0.5f, 0.0f, -0.5f},
        {"left only", 0.8f, 0.0f, 0.4f, -0.4f},
        {"right only", 0.0f, -0.6f, -0.3f, -0.3f},
        {"tiny difference", 1e-38f, 0.0f, 0.0f, 0.0f},
    };
    CMSEncoder encoder;
    CMSDecoder decoder;
    encoder.Initialize(CInitOptions(), 48000.0);
    decoder.Initialize(CInitOptions(), 48000.0);
    for (const CCase& c : cases)
    {
        const CPair coded = Code(encoder, {c.left}, {c.right});
        EXPECT_EQ(coded.first[0], c.mid) << c.what;
        EXPECT_EQ(coded.second[0], c.side) << c.what;
        // The decoder gets the table's values, not the encoder's output, so an error in one cannot
        // cancel an error in the other. For left only, 0.4 - (-0.4) gives 0.8 and 0.4 + (-0.4)
        // gives 0.
        const CPair decoded = Code(decoder, {c.mid}, {c.side});
        EXPECT_EQ(decoded.first[0], c.mid - c.side) << c.what;
        EXPECT_EQ(decoded.second[0], c.mid + c.side) << c.what;
    }
}

// Encoding then decoding in place gives the input back within single-precision rounding.
TEST(MidSideCoders, DecodingInvertsEncodingInPlace)
{
    // The fixed seed makes the signal the same on every run.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> left(1000), right(1000);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = uniform(generator);
        right[i] = uniform(generator);
    }
    CTestStreams io({left, right});
    CProcessBlock block;
    // Input and output are the same streams, so a coder has to read both channels of a sample
    // before it writes either.
    block.inputs = &io.Set();
    block.outputs = &io.Set();
    block.frames = 1000;
    CMSEncoder encoder;
    CMSDecoder decoder;
    encoder.Process(block);
    // Without this look at the mid signal halfway, two coders that did nothing would pass the
    // round trip.
    EXPECT_NEAR(io[0][10], 0.5f * (left[10] + right[10]), 1e-7f);
    decoder.Process(block);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_NEAR(io[0][i], left[i], 2.5e-7f) << i;
        EXPECT_NEAR(io[1][i], right[i], 2.5e-7f) << i;
    }
}

// Nothing to describe but two channels each way, no tail: a silent block is silence at once. A
// block with fewer than two streams either way is left alone.
TEST(MidSideCoders, DescriptionsSilenceAndMissingStreams)
{
    CMSEncoder encoder;
    CMSDecoder decoder;
    const char* names[] = {"M/S Encoder", "M/S Decoder"};
    IFilter* coders[] = {&encoder, &decoder};
    for (int i = 0; i < 2; ++i)
    {
        IFilter& coder = *coders[i];
        coder.Initialize(CInitOptions(), 44100.0);
        EXPECT_STREQ(coder.GetProductInfo().GetName(), names[i]);
        EXPECT_STREQ(coder.GetProductInfo().GetVersion(), "1");
        EXPECT_EQ(coder.GetProcessInfo().GetInputs().GetCount(), 2);
        EXPECT_EQ(coder.GetProcessInfo().GetOutputs().GetCount(), 2);
        EXPECT_EQ(coder.GetInputParamsInfo().GetCount(), 0);
        EXPECT_EQ(coder.GetOutputParamsInfo().GetCount(), 0);
        EXPECT_EQ(coder.GetCurvesInfo().GetCount(), 0);
        EXPECT_EQ(coder.GetTailSize(), 0);
        EXPECT_EQ(coder.GetLatency(), 0);

        // The outputs start at 0.5, so the zeros below prove that the silent block was written and
        // not just skipped.
        CTestStreams out(2, 64, 0.5f);
        CProcessBlock silent;
        silent.outputs = &out.Set();
        silent.frames = 64;
        EXPECT_FALSE(coder.ProcessSilence(silent)) << names[i];
        EXPECT_EQ(out[0], std::vector<float>(64, 0.0f));
        EXPECT_EQ(out[1], std::vector<float>(64, 0.0f));

        for (int inputs : {1, 2})
        {
            CTestStreams in(inputs, 8, 0.5f);
            // One input comes with two outputs, and two inputs with one output, so exactly one
            // side is short each time. The -1 must survive in the output.
            CTestStreams partial(3 - inputs, 8, -1.0f);
            CProcessBlock block;
            block.inputs = &in.Set();
            block.outputs = &partial.Set();
            block.frames = 8;
            coder.Process(block);
            EXPECT_EQ(partial[0], std::vector<float>(8, -1.0f)) << names[i] << ", " << inputs << " inputs";
        }

        std::unique_ptr<IFilter> clone(coder.Clone());
        EXPECT_STREQ(clone->GetProductInfo().GetName(), names[i]);
        // With 0.8 and 0 the second output is -0.4 from the encoder and 0.8 from the decoder, so a
        // clone of the wrong kind would be noticed.
        EXPECT_EQ(Code(*clone, {0.8f}, {0.0f}).second[0], Code(coder, {0.8f}, {0.0f}).second[0]);
    }
}

} // namespace MidSideCodersTests
