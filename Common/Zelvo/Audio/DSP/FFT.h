#pragma once

// The discrete Fourier transform of real sequences whose length is a power of two, in place and
// in double precision: the split-radix real transform of Ooura's general-purpose FFT package
// (fftsg, rdft), with its definition, output packing, work areas and tables.
//
// Forward packing of a[0 .. n-1] (no scaling):
//     a[0] = R[0] (the sum),  a[1] = R[n/2] (the alternating sum),
//     a[2k] = R[k],  a[2k+1] = I[k]  for 0 < k < n/2,
// with R[k] = sum a[j] cos(2 pi j k / n) and I[k] = sum a[j] sin(2 pi j k / n): the imaginary part
// carries a plus sign (e^{+i}), the conjugate of the usual convention; magnitudes are the same.
// The inverse reads that packing and returns n/2 times the original sequence.
//
// Tables: the work area's first two values count the twiddle and cosine values built so far (0
// means none); a call builds what its length needs, and tables built for a length serve every
// smaller one. Trigonometric functions run only while tables are built; a transform of a length
// already built only reads them and allocates nothing.
//
// A transform object and the arrays given to RealFFT belong to one caller; nothing is shared, so
// several transforms may run at once on different arrays.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/DynamicVector.h"

#include <cmath>

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

// Transforms data (n values) in place: forward for direction >= 0, unscaled inverse below 0.
// workArea holds at least 2 + sqrt(n) ints and table at least n/2 doubles; workArea[0] = 0 makes
// the call build the tables. Lengths below 2 and lengths that are not powers of two are outside
// the transform: the data is left as it is.
void RealFFT(int n, int direction, double* data, int* workArea, double* table);

// The work areas of RealFFT for one length, kept between transforms. T is double.
template <class T>
class TFFT : public Containers::ICount
{
public:
    typedef Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier> CTable;
    typedef Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> CWorkArea;

    int GetCount() const override { return length; }

    // A new length resizes both areas and makes the next transform rebuild the tables; the same
    // length changes nothing. Resizing allocates: call it outside the audio path's steady state.
    void SetCount(int n) override
    {
        if (n == length)
            return;
        length = n;
        workArea.SetSize(static_cast<int>(std::sqrt(static_cast<float>(n > 0 ? n : 0))) + 2, true);
        table.SetSize(n > 0 ? n : 0, true);
        workArea[0] = 0;
    }

    // Transforms GetCount() values of data in place (see RealFFT).
    void Transform(int direction, T* data) { RealFFT(length, direction, data, workArea.GetData(), table.GetData()); }

    const CWorkArea& GetWorkArea() const { return workArea; }
    const CTable& GetTable() const { return table; }

private:
    int length = 0;
    CTable table;
    CWorkArea workArea;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
