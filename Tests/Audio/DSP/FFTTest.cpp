/*
 * Checks a real, in-place FFT of power-of-two lengths against a slow recursive reference, known
 * spectra and its own inverse. TFFT owns its tables: SetCount chooses the length and Transform,
 * with 1 for forward and -1 for inverse, builds the tables when first needed. RealFFT does the
 * same work on tables the caller passes in, which lets one test share large tables among small
 * lengths. Forward runs a fresh TFFT and so supplies the expected values for shared and copied
 * tables.
 */
#include "Zelvo/Audio/DSP/FFT.h"

#include "Support/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace FFTTests {

using Zelvo::Audio::DSP::Algorithm::RealFFT;
using Zelvo::Audio::DSP::Algorithm::TFFT;

namespace {

using Support::kPi;

// At least as precise as the tested double, so the tolerances mainly measure the error of the
// transform under test.
typedef std::complex<long double> CComplex;

// A plain recursive radix-2 transform with the e^{+i} sign, in long double: an independent
// reference for every length.
void ReferenceTransform(std::vector<CComplex>& x)
{
    // The length must be a power of two and not 0, since the recursion halves it until one value
    // is left. The result replaces x, which is possible because both halves are copied out first.
    const size_t n = x.size();
    if (n == 1)
        return;
    std::vector<CComplex> even(n / 2), odd(n / 2);
    for (size_t j = 0; j < n / 2; ++j)
    {
        even[j] = x[2 * j];
        odd[j] = x[2 * j + 1];
    }
    ReferenceTransform(even);
    ReferenceTransform(odd);
    for (size_t k = 0; k < n / 2; ++k)
    {
        // The product is floating point before it is divided by n, so k / n is not cut to 0. For n
        // = 4 and k = 1 the angle is a quarter turn and the factor is i.
        const CComplex twiddle = std::polar(1.0L, 2.0L * 3.14159265358979323846264338327950288L * k / n) * odd[k];
        x[k] = even[k] + twiddle;
        x[k + n / 2] = even[k] - twiddle;
    }
}

// The forward result in the transform's packing, computed by the reference.
std::vector<double> ReferencePacked(const std::vector<double>& input)
{
    const size_t n = input.size();
    std::vector<CComplex> spectrum(input.begin(), input.end());
    ReferenceTransform(spectrum);
    std::vector<double> packed(n);
    packed[0] = static_cast<double>(spectrum[0].real());
    // For real input, bins 0 and n / 2 have no imaginary part, so the real part of bin n / 2 fits
    // in slot 1, where the imaginary part of bin 0 would be. That way n values hold the whole
    // spectrum. The input needs at least 2 values.
    packed[1] = static_cast<double>(spectrum[n / 2].real());
    for (size_t k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = static_cast<double>(spectrum[k].real());
        packed[2 * k + 1] = static_cast<double>(spectrum[k].imag());
    }
    return packed;
}

std::vector<double> Noise(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> values(n);
    for (double& v : values)
        v = uniform(generator);
    return values;
}

// Takes the data by value because Transform overwrites it; the caller's input stays usable for
// comparison.
std::vector<double> Forward(std::vector<double> data)
{
    TFFT<double> fft;
    fft.SetCount(static_cast<int>(data.size()));
    fft.Transform(1, data.data());
    return data;
}

} // namespace

TEST(FFT, SmallestLengthsExactly)
{
    // The packed order is bin 0, bin n / 2, then real and imaginary parts of bins 1 and up. For
    // the input 0, 1, 0, 0 bin 0 is 1, bin 2 is -1 and bin 1 is i, which gives 1, -1, 0, 1.
    const struct
    {
        std::vector<double> input;
        std::vector<double> output;
    } cases[] = {
        {{3, 1}, {4, 2}},
        {{1, 0, 0, 0}, {1, 1, 1, 0}},
        // The sine part of bin 1 carries a plus sign.
        {{0, 1, 0, 0}, {1, -1, 0, 1}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {8, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const std::vector<double> result = Forward(c.input);
        for (size_t i = 0; i < result.size(); ++i)
            EXPECT_NEAR(c.output[i], result[i], 1e-15) << "length " << result.size() << ", value " << i;
    }
}

// Every length exercises another schedule: the fixed kernels up to 32 values, one radix-4 pass
// and 8- or 16-point kernels up to 128, one finished block up to 512, the depth-first recursion
// above, with its deeper chains of last quarters from 4096 on.
TEST(FFT, ForwardMatchesReferenceAndInverseRestoresInput)
{
    for (int n = 2; n <= 65536; n *= 2)
    {
        // Seeding with the length gives each length its own noise, the same on every run.
        const std::vector<double> input = Noise(n, static_cast<unsigned>(n));
        const std::vector<double> expected = ReferencePacked(input);

        TFFT<double> fft;
        fft.SetCount(n);
        std::vector<double> data = input;
        fft.Transform(1, data.data());
        double worstForward = 0.0;
        for (int i = 0; i < n; ++i)
            worstForward = std::fmax(worstForward, std::fabs(data[i] - expected[i]));
        EXPECT_LT(worstForward, 1e-9) << "length " << n;

        // Runs on the forward result still in data, so the inverse is tested on the transform's
        // own packing.
        fft.Transform(-1, data.data());
        double worstRoundTrip = 0.0;
        // The inverse does not scale: a round trip multiplies the input by n / 2, which 2 / n
        // takes back. At length 2 that factor is 1.
        for (int i = 0; i < n; ++i)
            worstRoundTrip = std::fmax(worstRoundTrip, std::fabs(data[i] * 2.0 / n - input[i]));
        EXPECT_LT(worstRoundTrip, 1e-12) << "length " << n;
    }
}

TEST(FFT, ConstantsAndSinusoidsOnABin)
{
    for (int n : {64, 4096})
    {
        std::vector<double> constant(n, 0.25);
        const std::vector<double> constantSpectrum = Forward(constant);
        EXPECT_NEAR(0.25 * n, constantSpectrum[0], 1e-12);
        for (int i = 1; i < n; ++i)
            ASSERT_NEAR(0.0, constantSpectrum[i], 1e-12) << "length " << n << ", value " << i;

        // Gives bin 11 for 64 values and bin 515 for 4096. Both lie strictly between 0 and n / 2,
        // so each has its own pair of slots, such as 22 and 23.
        const int bin = n / 8 + 3;
        const double amplitude = 0.5;
        std::vector<double> cosine(n), sine(n);
        for (int j = 0; j < n; ++j)
        {
            cosine[j] = amplitude * std::cos(2.0 * kPi * bin * j / n);
            sine[j] = amplitude * std::sin(2.0 * kPi * bin * j / n);
        }
        const std::vector<double> cosineSpectrum = Forward(cosine);
        const std::vector<double> sineSpectrum = Forward(sine);
        // A sinusoid of amplitude 0.5 on a bin sums to 0.5 * n / 2, so 16 for 64 values and 1024
        // for 4096. The sine gets the same positive value in the imaginary slot because of the
        // transform's sign.
        EXPECT_NEAR(amplitude * n / 2, cosineSpectrum[2 * bin], 1e-9);
        EXPECT_NEAR(0.0, cosineSpectrum[2 * bin + 1], 1e-9);
        EXPECT_NEAR(0.0, sineSpectrum[2 * bin], 1e-9);
        EXPECT_NEAR(amplitude * n / 2, sineSpectrum[2 * bin + 1], 1e-9);
    }
}

TEST(FFT, NewLengthRebuildsTablesAndTheSameLengthKeepsThem)
{
    TFFT<double> fft;
    EXPECT_EQ(0, fft.GetCount());
    fft.SetCount(1024);
    EXPECT_EQ(1024, fft.GetCount());
    EXPECT_EQ(1024, fft.GetTable().GetCount());
    // For 1024 the root is 32, so the work area has 34 entries.
    EXPECT_EQ(static_cast<int>(std::sqrt(1024.0f)) + 2, fft.GetWorkArea().GetCount());
    // A first entry of 0 means that no tables are built yet; SetCount only makes room for them.
    EXPECT_EQ(0, fft.GetWorkArea()[0]);

    std::vector<double> data = Noise(1024, 1);
    fft.Transform(1, data.data());
    // The first transform builds the tables and records their sizes, a quarter of the length each.
    EXPECT_EQ(256, fft.GetWorkArea()[0]);
    EXPECT_EQ(256, fft.GetWorkArea()[1]);

    fft.SetCount(1024);
    EXPECT_EQ(256, fft.GetWorkArea()[0]);

    // A changed length must clear the first entry again, or the next transform would take the
    // tables of 1024 for its own.
    fft.SetCount(256);
    EXPECT_EQ(0, fft.GetWorkArea()[0]);
    data.resize(256);
    fft.Transform(1, data.data());
    EXPECT_EQ(64, fft.GetWorkArea()[0]);
}

// Tables of a larger length hold the smaller lengths' values at strides: reading them gives the
// very numbers of freshly built tables.
TEST(FFT, TablesOfALargerLengthServeSmallerOnes)
{
    const int large = 4096;
    // Zeros tell RealFFT to build the tables on its first call.
    std::vector<int> workArea(static_cast<int>(std::sqrt(static_cast<float>(large))) + 2, 0);
    std::vector<double> table(large / 2);
    std::vector<double> warmUp = Noise(large, 2);
    // Only the tables left behind matter here; the transformed noise is thrown away.
    RealFFT(large, 1, warmUp.data(), workArea.data(), table.data());
    ASSERT_EQ(large / 4, workArea[0]);

    for (int n : {8, 16, 32, 64, 128, 256, 1024})
    {
        const std::vector<double> input = Noise(n, 3);
        std::vector<double> shared = input;
        RealFFT(n, 1, shared.data(), workArea.data(), table.data());
        // The entry staying at 1024 shows that the small length read the large tables and did not
        // rebuild them. The next check then asks for equality to the last bit.
        EXPECT_EQ(large / 4, workArea[0]) << "length " << n;
        EXPECT_EQ(Forward(input), shared) << "length " << n;

        RealFFT(n, -1, shared.data(), workArea.data(), table.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(input[i], shared[i] * 2.0 / n, 1e-12) << "length " << n;
    }
}

// Lengths outside the transform (the analyser produces them only at very low sample rates) must
// not touch memory beyond the data: they leave it as it is.
TEST(FFT, LengthsOutsideTheTransformLeaveTheDataAlone)
{
    for (int n : {-4, 0, 1, 3, 6, 12, 48, 100})
    {
        // Lengths of 0 and below still get one value, so there is a real element to pass and to
        // compare afterwards.
        const int size = n > 0 ? n : 1;
        const std::vector<double> input = Noise(size, 4);
        std::vector<double> data = input;
        std::vector<int> workArea(16, 0);
        std::vector<double> table(64, 0.0);
        RealFFT(n, 1, data.data(), workArea.data(), table.data());
        RealFFT(n, -1, data.data(), workArea.data(), table.data());
        EXPECT_EQ(input, data) << "length " << n;
    }
}

TEST(FFT, CopyTransformsWithItsOwnTables)
{
    TFFT<double> original;
    original.SetCount(512);
    std::vector<double> warmUp = Noise(512, 5);
    // Transforming before the copy makes sure that filled tables are copied, not just the length.
    original.Transform(1, warmUp.data());

    TFFT<double> copy(original);
    EXPECT_EQ(512, copy.GetCount());
    // Resets the original's tables; if the copy shared them, its transform of 512 values below
    // would go wrong.
    original.SetCount(64);

    const std::vector<double> input = Noise(512, 6);
    std::vector<double> data = input;
    copy.Transform(1, data.data());
    EXPECT_EQ(Forward(input), data);
}

} // namespace FFTTests
