/*
 * Computes an in-place transform of a real sequence of power-of-two length, in either direction.
 * RealFFT is the entry: it builds or reuses the tables in the caller's work arrays, then hands the
 * data to the complex transform and to the step that separates or joins the two half spectra. The
 * complex side chooses a schedule by length, and radix-4 passes must finish on a block before the
 * kernels below them read it; a reordering then follows for 16 values and up. The tables are the
 * state kept between calls: ip[0] and ip[1] record the sizes they were built for, and every table
 * offset is counted from those sizes.
 */
#include "Zelvo/Audio/DSP/FFT.h"

#include <cmath>
#include <utility>

// The real transform runs a complex transform of the n/2 points a[2j] + i a[2j+1], then separates
// the spectra of the even and odd samples (the real post-processing). The complex transform is a
// split-radix decimation in frequency followed by one bit-reversal permutation:
//
//  - a block of L points is split by a radix-4 pass into four quarters. A plain block ("type 1")
//    yields the quarters 1, 2, 1, 1; a block whose inputs still owe a rotation by W^(k/2) (a
//    "type 2" block, the odd outputs of a transform of twice its size) yields 1, 2, 1, 2. The
//    last quarter therefore has the type of its block;
//  - above 512 values the passes run depth first, from the top end of the array downwards, so
//    that each block of at most 512 values is finished while it is still in the cache;
//  - blocks of 128 and 64 values end in unrolled 16- and 8-point kernels.
//
// Twiddle table of a pass over n values: W^k = e^{2 pi i k / (n/2)} is stored at [2k] (cosine)
// and [2k+1] (sine) for even k, W^{3k} at [2k+2] (cosine) and [2k+3] (minus the sine); [1] holds
// cos(pi/4). The top-level table is half as dense as the first pass needs: that pass forms the
// odd twiddles from their even neighbours with the half-angle identity (the factors 0.5/cos at [2]
// and [3]). Sub-tables for halved lengths follow, each ending where the next begins, the last one
// ending at the twiddle count nw, so a pass over m values finds its table at nw - m/2 (a first
// pass at nw - m/4).
//
// Every kernel here computes the forward (e^{+i}) transform; the inverse conjugates, transforms
// and conjugates again, which changes no rounding since negation is exact. The function names in
// the comments are those of the published package.

namespace Zelvo {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

// Above this many values the complex passes recurse depth first.
const int kRecursionThreshold = 512;

// ---------------------------------------------------------------------------------------------
// Tables

// Bit-reversed offsets of the index digits above and below the kernels' 16 points (makeipt):
// ip[m + k] = 8 m rev(k) for every power of two m up to the length's.
void BuildBitReversalOffsets(int nw, int* ip)
{
    // Level m = 2 seeds the recurrence: 8 * 2 * rev(0) = 0 and 8 * 2 * rev(1) = 16. Slots 0 and 1
    // are left alone because they hold the two table sizes.
    ip[2] = 0;
    ip[3] = 16;
    int m = 2;
    // Each round doubles m while l drops by four, since one more bit on both the high and the low
    // side covers four times the length. For nw = 64 there is one round, which fills ip[4] to
    // ip[7].
    for (int l = nw; l > 32; l >>= 2)
    {
        const int m2 = m << 1;
        const int q = m2 << 3;
        for (int j = m; j < m2; j++)
        {
            // Going from m to 2m doubles both the scale and the reversed value of k, hence the
            // factor 4. The upper half of the new level has its top index bit set, which reverses
            // to the lowest bit and adds 8 * 2m = q. For m = 2 this turns 0, 16 into 0, 64, 32,
            // 96, the order 0, 2, 1, 3 times 32.
            const int p = ip[j] << 2;
            ip[m + j] = p;
            ip[m2 + j] = p + q;
        }
        m = m2;
    }
}

// The twiddle values for nw = n/4 (makewt).
void BuildTwiddles(int nw, int* ip, double* w)
{
    // Setting ip[1] to 1 discards the cosine table. It lies directly behind the twiddles, so a new
    // nw moves its start and also overwrites its old place; the caller sees the 1 and rebuilds it
    // for any length above 4.
    ip[0] = nw;
    ip[1] = 1;
    // Lengths up to 8 end in the 4-point or 2-point kernel, which take no twiddles, so w stays
    // unwritten here.
    if (nw <= 2)
        return;
    int nwh = nw >> 1;
    // With nw = n/4 the step is pi/4 divided by n/8, which is 2 pi / n. The table then spans
    // angles from 0 up to, but not including, 45 degrees; the passes get the rest of the quadrant
    // by swapping sine and cosine.
    const double delta = std::atan(1.0) / nwh;
    const double wn4r = std::cos(delta * nwh);
    w[0] = 1;
    w[1] = wn4r;
    // A table of this size is read by the 16-point plain kernel and the 8-point rotated one, which
    // want cos and sin of 22.5 degrees at [2] and [3] instead of the half-angle factors.
    if (nwh == 4)
    {
        w[2] = std::cos(delta * 2);
        w[3] = std::sin(delta * 2);
    }
    else if (nwh > 4)
    {
        BuildBitReversalOffsets(nw, ip);
        // Half-angle factors for FirstPass: the sum of two unit vectors at angles t - d and t + d
        // is 2 cos(d) times the one at t, so 0.5 / cos(d) restores unit length. Here d is 2 *
        // delta for W^k and 6 * delta for W^{3k}.
        w[2] = 0.5 / std::cos(delta * 2);
        w[3] = 0.5 / std::cos(delta * 6);
        for (int j = 4; j < nwh; j += 4)
        {
            w[j] = std::cos(delta * j);
            w[j + 1] = std::sin(delta * j);
            w[j + 2] = std::cos(3 * delta * j);
            w[j + 3] = -std::sin(3 * delta * j);
        }
    }
    int nw0 = 0;
    // Each sub-table is half as long as the one before and starts where that one ends. For nw = 16
    // the starts are 0, 8 and 12, that is nw - 16, nw - 8 and nw - 4, which is why the passes can
    // address their table from the end whatever length it was built for.
    while (nwh > 2)
    {
        const int nw1 = nw0 + nwh;
        nwh >>= 1;
        w[nw1] = 1;
        w[nw1 + 1] = wn4r;
        if (nwh == 4)
        {
            w[nw1 + 2] = w[nw0 + 4];
            w[nw1 + 3] = w[nw0 + 5];
        }
        else if (nwh > 4)
        {
            // The parent's first stored cosines, at [4] and [6], belong to the angles halfway to
            // this table's first entries, so they give its half-angle factors without another call
            // to cos. They matter when a shorter transform later reuses the tables and its first
            // pass starts here.
            w[nw1 + 2] = 0.5 / w[nw0 + 4];
            w[nw1 + 3] = 0.5 / w[nw0 + 6];
            for (int j = 4; j < nwh; j += 4)
            {
                // Halving the length doubles the angle step, so this table is every second group
                // of four of its parent.
                w[nw1 + j] = w[nw0 + 2 * j];
                w[nw1 + j + 1] = w[nw0 + 2 * j + 1];
                w[nw1 + j + 2] = w[nw0 + 2 * j + 2];
                w[nw1 + j + 3] = w[nw0 + 2 * j + 3];
            }
        }
        nw0 = nw1;
    }
}

// The cosine and sine values of the real post-processing for nc = n/4 (makect).
void BuildCosines(int nc, int* ip, double* c)
{
    ip[1] = nc;
    if (nc <= 1)
        return;
    const int nch = nc >> 1;
    const double delta = std::atan(1.0) / nch;
    // c[0] holds cos(pi/4) unhalved, unlike its neighbours. SeparateHalves reads indices from ks
    // to nc - ks only, so it does not meet this entry.
    c[0] = std::cos(delta * nch);
    c[nch] = 0.5 * c[0];
    // Both ends fill towards the middle, so cos and sin are called only for angles below 45
    // degrees. As sin(x) equals cos(pi/2 - x), the whole range 1 to nc - 1 ends up holding 0.5 *
    // cos(delta * index).
    for (int j = 1; j < nch; j++)
    {
        c[j] = 0.5 * std::cos(delta * j);
        c[nc - j] = 0.5 * std::sin(delta * j);
    }
}

// ---------------------------------------------------------------------------------------------
// Radix-4 passes

// The first pass over all n values, with the half-dense top-level table (cftf1st).
void FirstPass(int n, double* a, const double* w)
{
    // m is the length of a quarter in values and mh half of that. Indices j, j + m, j + 2m and j +
    // 3m form one butterfly, which writes its results back to the same four places, so the order
    // of the butterflies does not matter.
    const int mh = n >> 3;
    const int m = 2 * mh;
    int j1 = m;
    int j2 = j1 + m;
    int j3 = j2 + m;
    double x0r = a[0] + a[j2];
    double x0i = a[1] + a[j2 + 1];
    double x1r = a[0] - a[j2];
    double x1i = a[1] - a[j2 + 1];
    double x2r = a[j1] + a[j3];
    double x2i = a[j1 + 1] + a[j3 + 1];
    double x3r = a[j1] - a[j3];
    double x3i = a[j1 + 1] - a[j3 + 1];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[j1] = x0r - x2r;
    a[j1 + 1] = x0i - x2i;
    // x3 is multiplied by i here, which needs no arithmetic beyond swapping its parts and one
    // sign: i * (r + i s) = -s + i r. Point 0 has the twiddle 1, so no products follow.
    a[j2] = x1r - x3i;
    a[j2 + 1] = x1i + x3r;
    a[j3] = x1r + x3i;
    a[j3 + 1] = x1i - x3r;
    const double wn4r = w[1];
    const double csc1 = w[2];
    const double csc3 = w[3];
    // wd1 and wd3 carry the last even twiddles, starting from W^0 = 1. Each round averages them
    // with the next table entries, so the carried values must be updated after the odd twiddles
    // are formed and before they are used for the point at j + 2.
    double wd1r = 1;
    double wd1i = 0;
    double wd3r = 1;
    double wd3i = 0;
    double wk1r, wk1i, wk3r, wk3i;
    double y0r, y0i, y1r, y1i, y2r, y2i, y3r, y3i;
    int k = 0;
    // Each round handles four butterflies: points at j and j + 2 and their mirror images in the
    // quarter. For n = 64, mh is 8 and the single round covers offsets 2, 4, 14 and 12; offset 0
    // was done above, and 6, 8 and 10 are left to the tail below.
    for (int j = 2; j < mh - 2; j += 4)
    {
        k += 4;
        wk1r = csc1 * (wd1r + w[k]);
        wk1i = csc1 * (wd1i + w[k + 1]);
        wk3r = csc3 * (wd3r + w[k + 2]);
        wk3i = csc3 * (wd3i + w[k + 3]);
        wd1r = w[k];
        wd1i = w[k + 1];
        wd3r = w[k + 2];
        wd3i = w[k + 3];
        j1 = j + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j] + a[j2];
        x0i = a[j + 1] + a[j2 + 1];
        x1r = a[j] - a[j2];
        x1i = a[j + 1] - a[j2 + 1];
        y0r = a[j + 2] + a[j2 + 2];
        y0i = a[j + 3] + a[j2 + 3];
        y1r = a[j + 2] - a[j2 + 2];
        y1i = a[j + 3] - a[j2 + 3];
        x2r = a[j1] + a[j3];
        x2i = a[j1 + 1] + a[j3 + 1];
        x3r = a[j1] - a[j3];
        x3i = a[j1 + 1] - a[j3 + 1];
        y2r = a[j1 + 2] + a[j3 + 2];
        y2i = a[j1 + 3] + a[j3 + 3];
        y3r = a[j1 + 2] - a[j3 + 2];
        y3i = a[j1 + 3] - a[j3 + 3];
        a[j] = x0r + x2r;
        a[j + 1] = x0i + x2i;
        a[j + 2] = y0r + y2r;
        a[j + 3] = y0i + y2i;
        // The second quarter takes no twiddle in the pass. That is the rotation by W^(k/2) which
        // its block still owes, and it is what the rotated pass and kernels apply later.
        a[j1] = x0r - x2r;
        a[j1 + 1] = x0i - x2i;
        a[j1 + 2] = y0r - y2r;
        a[j1 + 3] = y0i - y2i;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j2] = wk1r * x0r - wk1i * x0i;
        a[j2 + 1] = wk1r * x0i + wk1i * x0r;
        x0r = y1r - y3i;
        x0i = y1i + y3r;
        a[j2 + 2] = wd1r * x0r - wd1i * x0i;
        a[j2 + 3] = wd1r * x0i + wd1i * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        // The table stores minus the sine for W^{3k}, so this looks like a product with the
        // conjugate but is a plain multiplication by W^{3k}.
        a[j3] = wk3r * x0r + wk3i * x0i;
        a[j3 + 1] = wk3r * x0i - wk3i * x0r;
        x0r = y1r + y3i;
        x0i = y1i - y3r;
        a[j3 + 2] = wd3r * x0r + wd3i * x0i;
        a[j3 + 3] = wd3r * x0i - wd3i * x0r;
        // The mirrored point has the angle 90 degrees minus that of j, so cosine and sine trade
        // places. For the third power the angle is 270 degrees minus 3t, whose cosine is -sin(3t)
        // and sine is -cos(3t); with the stored sign this again only swaps wk3r and wk3i.
        const int j0 = m - j;
        j1 = j0 + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j0] + a[j2];
        x0i = a[j0 + 1] + a[j2 + 1];
        x1r = a[j0] - a[j2];
        x1i = a[j0 + 1] - a[j2 + 1];
        y0r = a[j0 - 2] + a[j2 - 2];
        y0i = a[j0 - 1] + a[j2 - 1];
        y1r = a[j0 - 2] - a[j2 - 2];
        y1i = a[j0 - 1] - a[j2 - 1];
        x2r = a[j1] + a[j3];
        x2i = a[j1 + 1] + a[j3 + 1];
        x3r = a[j1] - a[j3];
        x3i = a[j1 + 1] - a[j3 + 1];
        y2r = a[j1 - 2] + a[j3 - 2];
        y2i = a[j1 - 1] + a[j3 - 1];
        y3r = a[j1 - 2] - a[j3 - 2];
        y3i = a[j1 - 1] - a[j3 - 1];
        a[j0] = x0r + x2r;
        a[j0 + 1] = x0i + x2i;
        a[j0 - 2] = y0r + y2r;
        a[j0 - 1] = y0i + y2i;
        a[j1] = x0r - x2r;
        a[j1 + 1] = x0i - x2i;
        a[j1 - 2] = y0r - y2r;
        a[j1 - 1] = y0i - y2i;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j2] = wk1i * x0r - wk1r * x0i;
        a[j2 + 1] = wk1i * x0i + wk1r * x0r;
        x0r = y1r - y3i;
        x0i = y1i + y3r;
        a[j2 - 2] = wd1i * x0r - wd1r * x0i;
        a[j2 - 1] = wd1i * x0i + wd1r * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        a[j3] = wk3i * x0r + wk3r * x0i;
        a[j3 + 1] = wk3i * x0i - wk3r * x0r;
        x0r = y1r + y3i;
        x0i = y1i - y3r;
        a[j3 - 2] = wd3i * x0r + wd3r * x0i;
        a[j3 - 1] = wd3i * x0i - wd3r * x0r;
    }
    // The last odd twiddle lies between the final table entry and 45 degrees, which has no entry
    // of its own. Its cosine and sine are both wn4r; the third power is at 135 degrees, where the
    // cosine and the stored minus sine are both -wn4r. For n = 64 this forms 33.75 degrees from
    // 22.5 and 45.
    wk1r = csc1 * (wd1r + wn4r);
    wk1i = csc1 * (wd1i + wn4r);
    wk3r = csc3 * (wd3r - wn4r);
    wk3i = csc3 * (wd3i - wn4r);
    const int j0 = mh;
    j1 = j0 + m;
    j2 = j1 + m;
    j3 = j2 + m;
    x0r = a[j0 - 2] + a[j2 - 2];
    x0i = a[j0 - 1] + a[j2 - 1];
    x1r = a[j0 - 2] - a[j2 - 2];
    x1i = a[j0 - 1] - a[j2 - 1];
    x2r = a[j1 - 2] + a[j3 - 2];
    x2i = a[j1 - 1] + a[j3 - 1];
    x3r = a[j1 - 2] - a[j3 - 2];
    x3i = a[j1 - 1] - a[j3 - 1];
    a[j0 - 2] = x0r + x2r;
    a[j0 - 1] = x0i + x2i;
    a[j1 - 2] = x0r - x2r;
    a[j1 - 1] = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j2 - 2] = wk1r * x0r - wk1i * x0i;
    a[j2 - 1] = wk1r * x0i + wk1i * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3 - 2] = wk3r * x0r + wk3i * x0i;
    a[j3 - 1] = wk3r * x0i - wk3i * x0r;
    x0r = a[j0] + a[j2];
    x0i = a[j0 + 1] + a[j2 + 1];
    x1r = a[j0] - a[j2];
    x1i = a[j0 + 1] - a[j2 + 1];
    x2r = a[j1] + a[j3];
    x2i = a[j1 + 1] + a[j3 + 1];
    x3r = a[j1] - a[j3];
    x3i = a[j1 + 1] - a[j3 + 1];
    a[j0] = x0r + x2r;
    a[j0 + 1] = x0i + x2i;
    a[j1] = x0r - x2r;
    a[j1 + 1] = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    // The middle of the quarter is its own mirror image, so it is done once. A rotation by 45
    // degrees takes two products instead of four, and one by 135 degrees differs from the
    // conjugate form only in the sign of wn4r.
    a[j2] = wn4r * (x0r - x0i);
    a[j2 + 1] = wn4r * (x0i + x0r);
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3] = -wn4r * (x0r + x0i);
    a[j3 + 1] = -wn4r * (x0i - x0r);
    x0r = a[j0 + 2] + a[j2 + 2];
    x0i = a[j0 + 3] + a[j2 + 3];
    x1r = a[j0 + 2] - a[j2 + 2];
    x1i = a[j0 + 3] - a[j2 + 3];
    x2r = a[j1 + 2] + a[j3 + 2];
    x2i = a[j1 + 3] + a[j3 + 3];
    x3r = a[j1 + 2] - a[j3 + 2];
    x3i = a[j1 + 3] - a[j3 + 3];
    a[j0 + 2] = x0r + x2r;
    a[j0 + 3] = x0i + x2i;
    a[j1 + 2] = x0r - x2r;
    a[j1 + 3] = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j2 + 2] = wk1i * x0r - wk1r * x0i;
    a[j2 + 3] = wk1i * x0i + wk1r * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3 + 2] = wk3i * x0r + wk3r * x0i;
    a[j3 + 3] = wk3i * x0i - wk3r * x0r;
}

// A radix-4 pass over a plain block of n values (cftmdl1).
void PlainBlockPass(int n, double* a, const double* w)
{
    const int mh = n >> 3;
    const int m = 2 * mh;
    int j1 = m;
    int j2 = j1 + m;
    int j3 = j2 + m;
    double x0r = a[0] + a[j2];
    double x0i = a[1] + a[j2 + 1];
    double x1r = a[0] - a[j2];
    double x1i = a[1] - a[j2 + 1];
    double x2r = a[j1] + a[j3];
    double x2i = a[j1 + 1] + a[j3 + 1];
    double x3r = a[j1] - a[j3];
    double x3i = a[j1 + 1] - a[j3 + 1];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[j1] = x0r - x2r;
    a[j1 + 1] = x0i - x2i;
    a[j2] = x1r - x3i;
    a[j2 + 1] = x1i + x3r;
    a[j3] = x1r + x3i;
    a[j3 + 1] = x1i - x3r;
    // Here the table is dense enough to give each point its own entry: the point at offset j reads
    // [2j]. For n = 64 the rounds read [4], [8] and [12], all inside the 16 values of the table at
    // nw - 32.
    const double wn4r = w[1];
    int k = 0;
    for (int j = 2; j < mh; j += 2)
    {
        k += 4;
        const double wk1r = w[k];
        const double wk1i = w[k + 1];
        const double wk3r = w[k + 2];
        const double wk3i = w[k + 3];
        j1 = j + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j] + a[j2];
        x0i = a[j + 1] + a[j2 + 1];
        x1r = a[j] - a[j2];
        x1i = a[j + 1] - a[j2 + 1];
        x2r = a[j1] + a[j3];
        x2i = a[j1 + 1] + a[j3 + 1];
        x3r = a[j1] - a[j3];
        x3i = a[j1 + 1] - a[j3 + 1];
        a[j] = x0r + x2r;
        a[j + 1] = x0i + x2i;
        a[j1] = x0r - x2r;
        a[j1 + 1] = x0i - x2i;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j2] = wk1r * x0r - wk1i * x0i;
        a[j2 + 1] = wk1r * x0i + wk1i * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        a[j3] = wk3r * x0r + wk3i * x0i;
        a[j3 + 1] = wk3r * x0i - wk3i * x0r;
        // Mirrored point, angle 90 degrees minus that of j: the same four twiddle values serve
        // with cosine and sine exchanged, so the table needs only half of the quadrant.
        const int j0 = m - j;
        j1 = j0 + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j0] + a[j2];
        x0i = a[j0 + 1] + a[j2 + 1];
        x1r = a[j0] - a[j2];
        x1i = a[j0 + 1] - a[j2 + 1];
        x2r = a[j1] + a[j3];
        x2i = a[j1 + 1] + a[j3 + 1];
        x3r = a[j1] - a[j3];
        x3i = a[j1 + 1] - a[j3 + 1];
        a[j0] = x0r + x2r;
        a[j0 + 1] = x0i + x2i;
        a[j1] = x0r - x2r;
        a[j1 + 1] = x0i - x2i;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j2] = wk1i * x0r - wk1r * x0i;
        a[j2 + 1] = wk1i * x0i + wk1r * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        a[j3] = wk3i * x0r + wk3r * x0i;
        a[j3 + 1] = wk3i * x0i - wk3r * x0r;
    }
    // Offset mh would be paired with itself in the loop, so the loop stops before it and its
    // 45-degree twiddle is applied here.
    const int j0 = mh;
    j1 = j0 + m;
    j2 = j1 + m;
    j3 = j2 + m;
    x0r = a[j0] + a[j2];
    x0i = a[j0 + 1] + a[j2 + 1];
    x1r = a[j0] - a[j2];
    x1i = a[j0 + 1] - a[j2 + 1];
    x2r = a[j1] + a[j3];
    x2i = a[j1 + 1] + a[j3 + 1];
    x3r = a[j1] - a[j3];
    x3i = a[j1 + 1] - a[j3 + 1];
    a[j0] = x0r + x2r;
    a[j0 + 1] = x0i + x2i;
    a[j1] = x0r - x2r;
    a[j1 + 1] = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j2] = wn4r * (x0r - x0i);
    a[j2 + 1] = wn4r * (x0i + x0r);
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3] = -wn4r * (x0r + x0i);
    a[j3 + 1] = -wn4r * (x0i - x0r);
}

// A radix-4 pass over a block of n values that still owes its rotation (cftmdl2).
void RotatedBlockPass(int n, double* a, const double* w)
{
    const int mh = n >> 3;
    const int m = 2 * mh;
    // The owed rotation is folded into the butterfly. Across the block it turns by 90 degrees at
    // the half and by 45 degrees at the quarter, so the inputs from the third and fourth quarters
    // enter with a factor i and the pairs from the second and fourth with a further 45 degrees.
    const double wn4r = w[1];
    int j1 = m;
    int j2 = j1 + m;
    int j3 = j2 + m;
    double x0r = a[0] - a[j2 + 1];
    double x0i = a[1] + a[j2];
    double x1r = a[0] + a[j2 + 1];
    double x1i = a[1] - a[j2];
    double x2r = a[j1] - a[j3 + 1];
    double x2i = a[j1 + 1] + a[j3];
    double x3r = a[j1] + a[j3 + 1];
    double x3i = a[j1 + 1] - a[j3];
    double y0r = wn4r * (x2r - x2i);
    double y0i = wn4r * (x2i + x2r);
    double y2r, y2i;
    a[0] = x0r + y0r;
    a[1] = x0i + y0i;
    a[j1] = x0r - y0r;
    a[j1 + 1] = x0i - y0i;
    y0r = wn4r * (x3r - x3i);
    y0i = wn4r * (x3i + x3r);
    a[j2] = x1r - y0i;
    a[j2 + 1] = x1i + y0r;
    a[j3] = x1r + y0i;
    a[j3 + 1] = x1i - y0r;
    int k = 0;
    // w is the table twice as dense as a plain pass would use, so [2j] holds the half-step angle
    // t. kr walks the same table down from its end, starting at n/2, to reach 45 degrees minus t.
    int kr = 2 * m;
    for (int j = 2; j < mh; j += 2)
    {
        k += 4;
        const double wk1r = w[k];
        const double wk1i = w[k + 1];
        const double wk3r = w[k + 2];
        const double wk3i = w[k + 3];
        kr -= 4;
        // The names are crossed on purpose: [kr] is cos(45 - t), which equals sin(45 + t), and [kr
        // + 1] is sin(45 - t), which equals cos(45 + t). Read as wd1r + i wd1i the pair is
        // therefore the twiddle for 45 + t, the angle owed one quarter further on.
        const double wd1i = w[kr];
        const double wd1r = w[kr + 1];
        const double wd3i = w[kr + 2];
        const double wd3r = w[kr + 3];
        j1 = j + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j] - a[j2 + 1];
        x0i = a[j + 1] + a[j2];
        x1r = a[j] + a[j2 + 1];
        x1i = a[j + 1] - a[j2];
        x2r = a[j1] - a[j3 + 1];
        x2i = a[j1 + 1] + a[j3];
        x3r = a[j1] + a[j3 + 1];
        x3i = a[j1 + 1] - a[j3];
        y0r = wk1r * x0r - wk1i * x0i;
        y0i = wk1r * x0i + wk1i * x0r;
        y2r = wd1r * x2r - wd1i * x2i;
        y2i = wd1r * x2i + wd1i * x2r;
        a[j] = y0r + y2r;
        a[j + 1] = y0i + y2i;
        a[j1] = y0r - y2r;
        a[j1 + 1] = y0i - y2i;
        y0r = wk3r * x1r + wk3i * x1i;
        y0i = wk3r * x1i - wk3i * x1r;
        y2r = wd3r * x3r + wd3i * x3i;
        y2i = wd3r * x3i - wd3i * x3r;
        a[j2] = y0r + y2r;
        a[j2 + 1] = y0i + y2i;
        a[j3] = y0r - y2r;
        a[j3 + 1] = y0i - y2i;
        // For the mirrored point the half-step angle is 45 - t, so wd and wk change roles as well
        // as their parts: wd1 crossed gives 45 - t for the first pair and wk1 crossed gives 90 - t
        // for the second.
        const int j0 = m - j;
        j1 = j0 + m;
        j2 = j1 + m;
        j3 = j2 + m;
        x0r = a[j0] - a[j2 + 1];
        x0i = a[j0 + 1] + a[j2];
        x1r = a[j0] + a[j2 + 1];
        x1i = a[j0 + 1] - a[j2];
        x2r = a[j1] - a[j3 + 1];
        x2i = a[j1 + 1] + a[j3];
        x3r = a[j1] + a[j3 + 1];
        x3i = a[j1 + 1] - a[j3];
        y0r = wd1i * x0r - wd1r * x0i;
        y0i = wd1i * x0i + wd1r * x0r;
        y2r = wk1i * x2r - wk1r * x2i;
        y2i = wk1i * x2i + wk1r * x2r;
        a[j0] = y0r + y2r;
        a[j0 + 1] = y0i + y2i;
        a[j1] = y0r - y2r;
        a[j1 + 1] = y0i - y2i;
        y0r = wd3i * x1r + wd3r * x1i;
        y0i = wd3i * x1i - wd3r * x1r;
        y2r = wk3i * x3r + wk3r * x3i;
        y2i = wk3i * x3i - wk3r * x3r;
        a[j2] = y0r + y2r;
        a[j2 + 1] = y0i + y2i;
        a[j3] = y0r - y2r;
        a[j3 + 1] = y0i - y2i;
    }
    // The middle point sits at 22.5 degrees, stored halfway through the table. The four angles it
    // needs are 22.5, 67.5 and their triples 67.5 and 202.5, and this one pair of values covers
    // them all.
    const double wk1r = w[m];
    const double wk1i = w[m + 1];
    const int j0 = mh;
    j1 = j0 + m;
    j2 = j1 + m;
    j3 = j2 + m;
    x0r = a[j0] - a[j2 + 1];
    x0i = a[j0 + 1] + a[j2];
    x1r = a[j0] + a[j2 + 1];
    x1i = a[j0 + 1] - a[j2];
    x2r = a[j1] - a[j3 + 1];
    x2i = a[j1 + 1] + a[j3];
    x3r = a[j1] + a[j3 + 1];
    x3i = a[j1 + 1] - a[j3];
    y0r = wk1r * x0r - wk1i * x0i;
    y0i = wk1r * x0i + wk1i * x0r;
    y2r = wk1i * x2r - wk1r * x2i;
    y2i = wk1i * x2i + wk1r * x2r;
    a[j0] = y0r + y2r;
    a[j0 + 1] = y0i + y2i;
    a[j1] = y0r - y2r;
    a[j1 + 1] = y0i - y2i;
    y0r = wk1i * x1r - wk1r * x1i;
    y0i = wk1i * x1i + wk1r * x1r;
    y2r = wk1r * x3r - wk1i * x3i;
    y2i = wk1r * x3i + wk1i * x3r;
    // y2 was rotated by 22.5 degrees although 202.5 is wanted. The missing half turn is a minus
    // sign, so sum and difference are exchanged here compared with the loop above.
    a[j2] = y0r - y2r;
    a[j2 + 1] = y0i - y2i;
    a[j3] = y0r + y2r;
    a[j3 + 1] = y0i + y2i;
}

// ---------------------------------------------------------------------------------------------
// Unrolled kernels; each leaves its block in bit-reversed order.

// 16 points of a plain block (cftf161).
void PlainKernel16(double* a, const double* w)
{
    // wk1 is 22.5 degrees, read from the table at nw - 8. The kernel runs one radix-4 stage down
    // the columns into y0 to y15 and a second along each group of four; holding the whole first
    // stage in locals lets the results overwrite a in any order.
    const double wn4r = w[1];
    const double wk1r = w[2];
    const double wk1i = w[3];
    double x0r = a[0] + a[16];
    double x0i = a[1] + a[17];
    double x1r = a[0] - a[16];
    double x1i = a[1] - a[17];
    double x2r = a[8] + a[24];
    double x2i = a[9] + a[25];
    double x3r = a[8] - a[24];
    double x3i = a[9] - a[25];
    const double y0r = x0r + x2r;
    const double y0i = x0i + x2i;
    const double y4r = x0r - x2r;
    const double y4i = x0i - x2i;
    const double y8r = x1r - x3i;
    const double y8i = x1i + x3r;
    const double y12r = x1r + x3i;
    const double y12i = x1i - x3r;
    x0r = a[2] + a[18];
    x0i = a[3] + a[19];
    x1r = a[2] - a[18];
    x1i = a[3] - a[19];
    x2r = a[10] + a[26];
    x2i = a[11] + a[27];
    x3r = a[10] - a[26];
    x3i = a[11] - a[27];
    const double y1r = x0r + x2r;
    const double y1i = x0i + x2i;
    const double y5r = x0r - x2r;
    const double y5i = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    const double y9r = wk1r * x0r - wk1i * x0i;
    const double y9i = wk1r * x0i + wk1i * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    const double y13r = wk1i * x0r - wk1r * x0i;
    const double y13i = wk1i * x0i + wk1r * x0r;
    x0r = a[4] + a[20];
    x0i = a[5] + a[21];
    x1r = a[4] - a[20];
    x1i = a[5] - a[21];
    x2r = a[12] + a[28];
    x2i = a[13] + a[29];
    x3r = a[12] - a[28];
    x3i = a[13] - a[29];
    const double y2r = x0r + x2r;
    const double y2i = x0i + x2i;
    const double y6r = x0r - x2r;
    const double y6i = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    const double y10r = wn4r * (x0r - x0i);
    const double y10i = wn4r * (x0i + x0r);
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    // y14 needs 135 degrees and y15 below needs 202.5. Both are kept with the opposite sign, which
    // avoids negations here and is made good where y12 and y13 are combined with them by
    // subtracting instead of adding.
    const double y14r = wn4r * (x0r + x0i);
    const double y14i = wn4r * (x0i - x0r);
    x0r = a[6] + a[22];
    x0i = a[7] + a[23];
    x1r = a[6] - a[22];
    x1i = a[7] - a[23];
    x2r = a[14] + a[30];
    x2i = a[15] + a[31];
    x3r = a[14] - a[30];
    x3i = a[15] - a[31];
    const double y3r = x0r + x2r;
    const double y3i = x0i + x2i;
    const double y7r = x0r - x2r;
    const double y7i = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    const double y11r = wk1i * x0r - wk1r * x0i;
    const double y11i = wk1i * x0i + wk1r * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    const double y15r = wk1r * x0r - wk1i * x0i;
    const double y15i = wk1r * x0i + wk1i * x0r;
    x0r = y12r - y14r;
    x0i = y12i - y14i;
    x1r = y12r + y14r;
    x1i = y12i + y14i;
    x2r = y13r - y15r;
    x2i = y13i - y15i;
    x3r = y13r + y15r;
    x3i = y13i + y15i;
    a[24] = x0r + x2r;
    a[25] = x0i + x2i;
    a[26] = x0r - x2r;
    a[27] = x0i - x2i;
    a[28] = x1r - x3i;
    a[29] = x1i + x3r;
    a[30] = x1r + x3i;
    a[31] = x1i - x3r;
    x0r = y8r + y10r;
    x0i = y8i + y10i;
    x1r = y8r - y10r;
    x1i = y8i - y10i;
    x2r = y9r + y11r;
    x2i = y9i + y11i;
    x3r = y9r - y11r;
    x3i = y9i - y11i;
    a[16] = x0r + x2r;
    a[17] = x0i + x2i;
    a[18] = x0r - x2r;
    a[19] = x0i - x2i;
    a[20] = x1r - x3i;
    a[21] = x1i + x3r;
    a[22] = x1r + x3i;
    a[23] = x1i - x3r;
    // The second group had no twiddles in the first stage, so its rotation of 0, 45, 90 and 135
    // degrees is applied now: y6 and y7 enter with a factor i, and the odd pair then turns by 45
    // degrees.
    x0r = y5r - y7i;
    x0i = y5i + y7r;
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    x0r = y5r + y7i;
    x0i = y5i - y7r;
    x3r = wn4r * (x0r - x0i);
    x3i = wn4r * (x0i + x0r);
    x0r = y4r - y6i;
    x0i = y4i + y6r;
    x1r = y4r + y6i;
    x1i = y4i - y6r;
    a[8] = x0r + x2r;
    a[9] = x0i + x2i;
    a[10] = x0r - x2r;
    a[11] = x0i - x2i;
    a[12] = x1r - x3i;
    a[13] = x1i + x3r;
    a[14] = x1r + x3i;
    a[15] = x1i - x3r;
    x0r = y0r + y2r;
    x0i = y0i + y2i;
    x1r = y0r - y2r;
    x1i = y0i - y2i;
    x2r = y1r + y3r;
    x2i = y1i + y3i;
    x3r = y1r - y3r;
    x3i = y1i - y3i;
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[2] = x0r - x2r;
    a[3] = x0i - x2i;
    a[4] = x1r - x3i;
    a[5] = x1i + x3r;
    a[6] = x1r + x3i;
    a[7] = x1i - x3r;
}

// 16 points of a block that still owes its rotation (cftf162).
void RotatedKernel16(double* a, const double* w)
{
    const double wn4r = w[1];
    const double wk1r = w[4];
    const double wk1i = w[5];
    const double wk3r = w[6];
    // The stored value is minus the sine, so the sign is turned back to give plain sin(33.75). The
    // other pairs are 11.25 and 22.5 degrees; 11.25 is the half step of a 16-point block, 360 /
    // 32.
    const double wk3i = -w[7];
    const double wk2r = w[8];
    const double wk2i = w[9];
    double x1r = a[0] - a[17];
    double x1i = a[1] + a[16];
    double x0r = a[8] - a[25];
    double x0i = a[9] + a[24];
    double x2r = wn4r * (x0r - x0i);
    double x2i = wn4r * (x0i + x0r);
    const double y0r = x1r + x2r;
    const double y0i = x1i + x2i;
    const double y4r = x1r - x2r;
    const double y4i = x1i - x2i;
    x1r = a[0] + a[17];
    x1i = a[1] - a[16];
    x0r = a[8] + a[25];
    x0i = a[9] - a[24];
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    const double y8r = x1r - x2i;
    const double y8i = x1i + x2r;
    const double y12r = x1r + x2i;
    const double y12i = x1i - x2r;
    x0r = a[2] - a[19];
    x0i = a[3] + a[18];
    x1r = wk1r * x0r - wk1i * x0i;
    x1i = wk1r * x0i + wk1i * x0r;
    x0r = a[10] - a[27];
    x0i = a[11] + a[26];
    // Point 5 of the block owes 5 * 11.25 = 56.25 degrees, which is 90 - 33.75, so wk3 serves with
    // its parts exchanged.
    x2r = wk3i * x0r - wk3r * x0i;
    x2i = wk3i * x0i + wk3r * x0r;
    const double y1r = x1r + x2r;
    const double y1i = x1i + x2i;
    const double y5r = x1r - x2r;
    const double y5i = x1i - x2i;
    x0r = a[2] + a[19];
    x0i = a[3] - a[18];
    x1r = wk3r * x0r - wk3i * x0i;
    x1i = wk3r * x0i + wk3i * x0r;
    x0r = a[10] + a[27];
    x0i = a[11] - a[26];
    // The triple of 56.25 is 168.75 degrees, or 180 - 11.25. The product with the conjugate of wk1
    // leaves out the half turn, so y9 takes the difference and y13 the sum, the reverse of the
    // other pairs.
    x2r = wk1r * x0r + wk1i * x0i;
    x2i = wk1r * x0i - wk1i * x0r;
    const double y9r = x1r - x2r;
    const double y9i = x1i - x2i;
    const double y13r = x1r + x2r;
    const double y13i = x1i + x2i;
    x0r = a[4] - a[21];
    x0i = a[5] + a[20];
    x1r = wk2r * x0r - wk2i * x0i;
    x1i = wk2r * x0i + wk2i * x0r;
    x0r = a[12] - a[29];
    x0i = a[13] + a[28];
    x2r = wk2i * x0r - wk2r * x0i;
    x2i = wk2i * x0i + wk2r * x0r;
    const double y2r = x1r + x2r;
    const double y2i = x1i + x2i;
    const double y6r = x1r - x2r;
    const double y6i = x1i - x2i;
    x0r = a[4] + a[21];
    x0i = a[5] - a[20];
    x1r = wk2i * x0r - wk2r * x0i;
    x1i = wk2i * x0i + wk2r * x0r;
    x0r = a[12] + a[29];
    x0i = a[13] - a[28];
    x2r = wk2r * x0r - wk2i * x0i;
    x2i = wk2r * x0i + wk2i * x0r;
    const double y10r = x1r - x2r;
    const double y10i = x1i - x2i;
    const double y14r = x1r + x2r;
    const double y14i = x1i + x2i;
    x0r = a[6] - a[23];
    x0i = a[7] + a[22];
    x1r = wk3r * x0r - wk3i * x0i;
    x1i = wk3r * x0i + wk3i * x0r;
    x0r = a[14] - a[31];
    x0i = a[15] + a[30];
    x2r = wk1i * x0r - wk1r * x0i;
    x2i = wk1i * x0i + wk1r * x0r;
    const double y3r = x1r + x2r;
    const double y3i = x1i + x2i;
    const double y7r = x1r - x2r;
    const double y7i = x1i - x2i;
    x0r = a[6] + a[23];
    x0i = a[7] - a[22];
    // The angles wanted here are 101.25 and 236.25 degrees. Both products are formed with the
    // opposite sign, so y11 and y15 are held negated and the second stage must subtract them where
    // it would add.
    x1r = wk1i * x0r + wk1r * x0i;
    x1i = wk1i * x0i - wk1r * x0r;
    x0r = a[14] + a[31];
    x0i = a[15] - a[30];
    x2r = wk3i * x0r - wk3r * x0i;
    x2i = wk3i * x0i + wk3r * x0r;
    const double y11r = x1r + x2r;
    const double y11i = x1i + x2i;
    const double y15r = x1r - x2r;
    const double y15i = x1i - x2i;
    x1r = y0r + y2r;
    x1i = y0i + y2i;
    x2r = y1r + y3r;
    x2i = y1i + y3i;
    a[0] = x1r + x2r;
    a[1] = x1i + x2i;
    a[2] = x1r - x2r;
    a[3] = x1i - x2i;
    x1r = y0r - y2r;
    x1i = y0i - y2i;
    x2r = y1r - y3r;
    x2i = y1i - y3i;
    a[4] = x1r - x2i;
    a[5] = x1i + x2r;
    a[6] = x1r + x2i;
    a[7] = x1i - x2r;
    x1r = y4r - y6i;
    x1i = y4i + y6r;
    x0r = y5r - y7i;
    x0i = y5i + y7r;
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    a[8] = x1r + x2r;
    a[9] = x1i + x2i;
    a[10] = x1r - x2r;
    a[11] = x1i - x2i;
    x1r = y4r + y6i;
    x1i = y4i - y6r;
    x0r = y5r + y7i;
    x0i = y5i - y7r;
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    a[12] = x1r - x2i;
    a[13] = x1i + x2r;
    a[14] = x1r + x2i;
    a[15] = x1i - x2r;
    x1r = y8r + y10r;
    x1i = y8i + y10i;
    // y11 is stored negated, so this difference is the true sum of the two; the group after it
    // adds them for the same reason. The y15 terms further down have their signs turned likewise.
    x2r = y9r - y11r;
    x2i = y9i - y11i;
    a[16] = x1r + x2r;
    a[17] = x1i + x2i;
    a[18] = x1r - x2r;
    a[19] = x1i - x2i;
    x1r = y8r - y10r;
    x1i = y8i - y10i;
    x2r = y9r + y11r;
    x2i = y9i + y11i;
    a[20] = x1r - x2i;
    a[21] = x1i + x2r;
    a[22] = x1r + x2i;
    a[23] = x1i - x2r;
    x1r = y12r - y14i;
    x1i = y12i + y14r;
    x0r = y13r + y15i;
    x0i = y13i - y15r;
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    a[24] = x1r + x2r;
    a[25] = x1i + x2i;
    a[26] = x1r - x2r;
    a[27] = x1i - x2i;
    x1r = y12r + y14i;
    x1i = y12i - y14r;
    x0r = y13r - y15i;
    x0i = y13i + y15r;
    x2r = wn4r * (x0r - x0i);
    x2i = wn4r * (x0i + x0r);
    a[28] = x1r - x2i;
    a[29] = x1i + x2r;
    a[30] = x1r + x2i;
    a[31] = x1i - x2r;
}

// 8 points of a plain block (cftf081).
void PlainKernel8(double* a, const double* w)
{
    // Only wn4r is needed: the twiddles of 8 points are multiples of 45 degrees. This is why the
    // kernel can be given a table of any length, as [1] is the same in each of them.
    const double wn4r = w[1];
    double x0r = a[0] + a[8];
    double x0i = a[1] + a[9];
    double x1r = a[0] - a[8];
    double x1i = a[1] - a[9];
    double x2r = a[4] + a[12];
    double x2i = a[5] + a[13];
    double x3r = a[4] - a[12];
    double x3i = a[5] - a[13];
    const double y0r = x0r + x2r;
    const double y0i = x0i + x2i;
    const double y2r = x0r - x2r;
    const double y2i = x0i - x2i;
    const double y1r = x1r - x3i;
    const double y1i = x1i + x3r;
    const double y3r = x1r + x3i;
    const double y3i = x1i - x3r;
    x0r = a[2] + a[10];
    x0i = a[3] + a[11];
    x1r = a[2] - a[10];
    x1i = a[3] - a[11];
    x2r = a[6] + a[14];
    x2i = a[7] + a[15];
    x3r = a[6] - a[14];
    x3i = a[7] - a[15];
    const double y4r = x0r + x2r;
    const double y4i = x0i + x2i;
    const double y6r = x0r - x2r;
    const double y6i = x0i - x2i;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    x2r = x1r + x3i;
    x2i = x1i - x3r;
    const double y5r = wn4r * (x0r - x0i);
    const double y5i = wn4r * (x0r + x0i);
    // y7 is turned by 45 of its 135 degrees; the remaining factor i comes from the crossed parts
    // when a[12] to a[15] are stored.
    const double y7r = wn4r * (x2r - x2i);
    const double y7i = wn4r * (x2r + x2i);
    a[8] = y1r + y5r;
    a[9] = y1i + y5i;
    a[10] = y1r - y5r;
    a[11] = y1i - y5i;
    a[12] = y3r - y7i;
    a[13] = y3i + y7r;
    a[14] = y3r + y7i;
    a[15] = y3i - y7r;
    a[0] = y0r + y4r;
    a[1] = y0i + y4i;
    a[2] = y0r - y4r;
    a[3] = y0i - y4i;
    a[4] = y2r - y6i;
    a[5] = y2i + y6r;
    a[6] = y2r + y6i;
    a[7] = y2i - y6r;
}

// 8 points of a block that still owes its rotation (cftf082).
void RotatedKernel8(double* a, const double* w)
{
    const double wn4r = w[1];
    // wk1 is 22.5 degrees, the half step of an 8-point block. The odd points owe 22.5 and 67.5
    // degrees, and their triples are 67.5 and 202.5, so the pair is used straight or exchanged.
    const double wk1r = w[2];
    const double wk1i = w[3];
    const double y0r = a[0] - a[9];
    const double y0i = a[1] + a[8];
    const double y1r = a[0] + a[9];
    const double y1i = a[1] - a[8];
    double x0r = a[4] - a[13];
    double x0i = a[5] + a[12];
    const double y2r = wn4r * (x0r - x0i);
    const double y2i = wn4r * (x0i + x0r);
    x0r = a[4] + a[13];
    x0i = a[5] - a[12];
    const double y3r = wn4r * (x0r - x0i);
    const double y3i = wn4r * (x0i + x0r);
    x0r = a[2] - a[11];
    x0i = a[3] + a[10];
    const double y4r = wk1r * x0r - wk1i * x0i;
    const double y4i = wk1r * x0i + wk1i * x0r;
    x0r = a[2] + a[11];
    x0i = a[3] - a[10];
    const double y5r = wk1i * x0r - wk1r * x0i;
    const double y5i = wk1i * x0i + wk1r * x0r;
    x0r = a[6] - a[15];
    x0i = a[7] + a[14];
    const double y6r = wk1i * x0r - wk1r * x0i;
    const double y6i = wk1i * x0i + wk1r * x0r;
    x0r = a[6] + a[15];
    x0i = a[7] - a[14];
    const double y7r = wk1r * x0r - wk1i * x0i;
    const double y7i = wk1r * x0i + wk1i * x0r;
    x0r = y0r + y2r;
    x0i = y0i + y2i;
    double x1r = y4r + y6r;
    double x1i = y4i + y6i;
    a[0] = x0r + x1r;
    a[1] = x0i + x1i;
    a[2] = x0r - x1r;
    a[3] = x0i - x1i;
    x0r = y0r - y2r;
    x0i = y0i - y2i;
    x1r = y4r - y6r;
    x1i = y4i - y6i;
    a[4] = x0r - x1i;
    a[5] = x0i + x1r;
    a[6] = x0r + x1i;
    a[7] = x0i - x1r;
    x0r = y1r - y3i;
    x0i = y1i + y3r;
    // y7 was turned by 22.5 instead of 202.5 degrees and so carries the opposite sign, hence the
    // difference where the first half of the block uses a sum.
    x1r = y5r - y7r;
    x1i = y5i - y7i;
    a[8] = x0r + x1r;
    a[9] = x0i + x1i;
    a[10] = x0r - x1r;
    a[11] = x0i - x1i;
    x0r = y1r + y3i;
    x0i = y1i - y3r;
    x1r = y5r + y7r;
    x1i = y5i + y7i;
    a[12] = x0r - x1i;
    a[13] = x0i + x1r;
    a[14] = x0r + x1i;
    a[15] = x0i - x1r;
}

// The whole transform of 4 points, in natural order (cftf040 forward, cftb040 inverse).
void Kernel4(double* a, bool inverse)
{
    const double x0r = a[0] + a[4];
    const double x0i = a[1] + a[5];
    const double x1r = a[0] - a[4];
    const double x1i = a[1] - a[5];
    const double x2r = a[2] + a[6];
    const double x2i = a[3] + a[7];
    const double x3r = a[2] - a[6];
    const double x3i = a[3] - a[7];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[4] = x0r - x2r;
    a[5] = x0i - x2i;
    // The directions differ only in the sign of the factor i on x3, which exchanges the results at
    // [2] and [6]. Results already land in natural order, so no reordering must follow.
    if (!inverse)
    {
        a[2] = x1r - x3i;
        a[3] = x1i + x3r;
        a[6] = x1r + x3i;
        a[7] = x1i - x3r;
    }
    else
    {
        a[2] = x1r + x3i;
        a[3] = x1i - x3r;
        a[6] = x1r - x3i;
        a[7] = x1i + x3r;
    }
}

// The whole transform of 2 points, the same both ways (cftx020).
void Kernel2(double* a)
{
    const double x0r = a[0] - a[2];
    const double x0i = a[1] - a[3];
    a[0] += a[2];
    a[1] += a[3];
    a[2] = x0r;
    a[3] = x0i;
}

// ---------------------------------------------------------------------------------------------
// Split-radix schedule

// Finishes a block of 512 or 256 values whose own radix-4 pass has run; its last quarter is plain
// or rotated as the block is (cftleaf).
void FinishBlock(int n, bool plainLastQuarter, double* a, int nw, const double* w)
{
    // The caller passes 512 or 256 values; any other length would be treated as 256. A pass splits
    // each quarter into four parts and must come before their kernels, while the quarters are
    // independent of each other.
    if (n == 512)
    {
        PlainBlockPass(128, a, &w[nw - 64]);
        PlainKernel16(a, &w[nw - 8]);
        RotatedKernel16(&a[32], &w[nw - 32]);
        PlainKernel16(&a[64], &w[nw - 8]);
        PlainKernel16(&a[96], &w[nw - 8]);
        // The second quarter is a rotated block, so its pass reads the table twice as long, at nw
        // - 128 rather than nw - 64, and its own last part needs the rotated kernel.
        RotatedBlockPass(128, &a[128], &w[nw - 128]);
        PlainKernel16(&a[128], &w[nw - 8]);
        RotatedKernel16(&a[160], &w[nw - 32]);
        PlainKernel16(&a[192], &w[nw - 8]);
        RotatedKernel16(&a[224], &w[nw - 32]);
        PlainBlockPass(128, &a[256], &w[nw - 64]);
        PlainKernel16(&a[256], &w[nw - 8]);
        RotatedKernel16(&a[288], &w[nw - 32]);
        PlainKernel16(&a[320], &w[nw - 8]);
        PlainKernel16(&a[352], &w[nw - 8]);
        // The flag changes two things only, the pass over the last quarter and the kernel of its
        // last part. The first three parts are plain, rotated and plain either way, so they follow
        // after the branch, which must have run the pass first.
        if (plainLastQuarter)
        {
            PlainBlockPass(128, &a[384], &w[nw - 64]);
            PlainKernel16(&a[480], &w[nw - 8]);
        }
        else
        {
            RotatedBlockPass(128, &a[384], &w[nw - 128]);
            RotatedKernel16(&a[480], &w[nw - 32]);
        }
        PlainKernel16(&a[384], &w[nw - 8]);
        RotatedKernel16(&a[416], &w[nw - 32]);
        PlainKernel16(&a[448], &w[nw - 8]);
    }
    else
    {
        PlainBlockPass(64, a, &w[nw - 32]);
        PlainKernel8(a, &w[nw - 8]);
        RotatedKernel8(&a[16], &w[nw - 8]);
        PlainKernel8(&a[32], &w[nw - 8]);
        PlainKernel8(&a[48], &w[nw - 8]);
        RotatedBlockPass(64, &a[64], &w[nw - 64]);
        PlainKernel8(&a[64], &w[nw - 8]);
        RotatedKernel8(&a[80], &w[nw - 8]);
        PlainKernel8(&a[96], &w[nw - 8]);
        RotatedKernel8(&a[112], &w[nw - 8]);
        PlainBlockPass(64, &a[128], &w[nw - 32]);
        PlainKernel8(&a[128], &w[nw - 8]);
        RotatedKernel8(&a[144], &w[nw - 8]);
        PlainKernel8(&a[160], &w[nw - 8]);
        PlainKernel8(&a[176], &w[nw - 8]);
        // Same rule as for 512 values at a quarter of the kernel block spacing: 64-value passes
        // followed by 16-value kernels, with only the pass and the final kernel depending on the
        // flag.
        if (plainLastQuarter)
        {
            PlainBlockPass(64, &a[192], &w[nw - 32]);
            PlainKernel8(&a[240], &w[nw - 8]);
        }
        else
        {
            RotatedBlockPass(64, &a[192], &w[nw - 64]);
            RotatedKernel8(&a[240], &w[nw - 8]);
        }
        PlainKernel8(&a[192], &w[nw - 8]);
        RotatedKernel8(&a[208], &w[nw - 8]);
        PlainKernel8(&a[224], &w[nw - 8]);
    }
}

// Runs the passes that the block of n values ending at j, the k-th from the top end, needs before
// it can be finished, and tells whether its last quarter is plain (cfttree).
bool PrepareBlock(int n, int j, int k, double* a, int nw, const double* w)
{
    // Counting down from the top end, k mod 4 = 1, 2, 3 are the third, second and first quarter of
    // a larger block, of which only the second is rotated. So an odd k means plain, and only the
    // block's own pass is still due.
    if ((k & 3) != 0)
    {
        const bool plain = (k & 1) != 0;
        if (plain)
            PlainBlockPass(n, &a[j - n], &w[nw - (n >> 1)]);
        else
            RotatedBlockPass(n, &a[j - n], &w[nw - n]);
        return plain;
    }
    // The block is the last quarter of a larger one, which starts here and whose own passes
    // have not run yet: run them down the chain of last quarters.
    int m = n;
    int i = k;
    // Each factor of 4 in k means that a block four times as large also ends at j. For n = 256 and
    // k = 4 this gives m = 1024 and i = 1, a plain block. The loop ends because k is at least 1; a
    // k of 0 would never leave it.
    for (; (i & 3) == 0; i >>= 2)
        m <<= 2;
    const bool plain = (i & 1) != 0;
    if (plain)
    {
        // Largest block first, as each pass works on what the one above it left in its last
        // quarter. The limit 128 is below both leaf sizes, 256 and 512, and not below a quarter of
        // either, so the chain includes the pass over the leaf itself and stops there.
        for (; m > 128; m >>= 2)
            PlainBlockPass(m, &a[j - m], &w[nw - (m >> 1)]);
    }
    else
    {
        for (; m > 128; m >>= 2)
            RotatedBlockPass(m, &a[j - m], &w[nw - m]);
    }
    return plain;
}

// Everything after the first pass for more than 512 values, depth first from the top end (cftrec4).
void RecursivePasses(int n, double* a, int nw, const double* w)
{
    // Dividing by 4 until at most 512 remain gives a leaf of 256 or 512: 4096 goes to 1024 and
    // 256, 2048 goes straight to 512. The loop also runs the passes of the topmost chain, all
    // plain since the last quarter of a plain block is plain.
    int m = n;
    while (m > kRecursionThreshold)
    {
        m >>= 2;
        PlainBlockPass(m, &a[n - m], &w[nw - (m >> 1)]);
    }
    FinishBlock(m, true, &a[n - m], nw, w);
    int k = 0;
    // j is the end of the next block and k counts the blocks already finished above it. For 4096
    // values with m = 256, k = 4 gives j = 3072, where the next 1024-value quarter ends and
    // PrepareBlock runs its pass too.
    for (int j = n - m; j > 0; j -= m)
    {
        k++;
        const bool plain = PrepareBlock(m, j, k, a, nw, w);
        FinishBlock(m, plain, &a[j - m], nw, w);
    }
}

// Everything after the first pass for 128 or 64 values (cftfx41).
void SmallQuarters(int n, double* a, int nw, const double* w)
{
    // The first pass has left quarters of exactly kernel size, 32 or 16 values, of the types 1, 2,
    // 1, 1, so no further passes are needed.
    if (n == 128)
    {
        PlainKernel16(a, &w[nw - 8]);
        RotatedKernel16(&a[32], &w[nw - 32]);
        PlainKernel16(&a[64], &w[nw - 8]);
        PlainKernel16(&a[96], &w[nw - 8]);
    }
    else
    {
        PlainKernel8(a, &w[nw - 8]);
        RotatedKernel8(&a[16], &w[nw - 8]);
        PlainKernel8(&a[32], &w[nw - 8]);
        PlainKernel8(&a[48], &w[nw - 8]);
    }
}

// Puts the n/2 complex points from bit-reversed into natural order (n >= 16). The index bits
// split into a high part, 3 or 4 middle bits and a low part as wide as the high one; the work
// area holds the reversed high and low parts (8 m rev(k) at ip[m + k]).
void BitReverse(int n, const int* ip, double* a)
{
    // Finds the split of the index bits: each step gives one bit to the high part and one to the
    // low. For n = 256, l goes 64, 16, 4 and m ends at 4, so 4 * 8 * 4 = 128 points are covered.
    int m = 1;
    int l = n >> 2;
    while (l > 8)
    {
        m <<= 1;
        l >>= 2;
    }
    const int middleCount = 2 * l;
    const int middleBits = l == 8 ? 4 : 3;
    int offsetShift = 3;
    // The offsets carry a factor 8 m, always a power of two, so a shift takes it off. With m = 4
    // the shift is 5, and ip[5] = 64 becomes 2, the two-bit reversal of 1.
    while ((1 << offsetShift) < 8 * m)
        offsetShift++;
    for (int high = 0; high < m; high++)
    {
        // With m = 1 there are no high or low bits, and for lengths 16 and 32 the offset table may
        // not have been built, so ip must not be read.
        const int reversedHigh = m > 1 ? ip[m + high] >> offsetShift : 0;
        for (int low = 0; low < m; low++)
        {
            const int reversedLow = m > 1 ? ip[m + low] >> offsetShift : 0;
            for (int middle = 0; middle < middleCount; middle++)
            {
                int reversedMiddle = 0;
                for (int bit = 0; bit < middleBits; bit++)
                    reversedMiddle |= ((middle >> bit) & 1) << (middleBits - 1 - bit);
                const int i = 2 * ((high * middleCount + middle) * m + low);
                // Reversing the whole index reverses each part and exchanges the high and low
                // ones. For n = 64, point 1 has low = 1 and goes to (1 * 8 + 0) * 2 + 0 = 16,
                // which is 00001 turned into 10000.
                const int r = 2 * ((reversedLow * middleCount + reversedMiddle) * m + reversedHigh);
                // The reversal is its own inverse, so each pair is met twice. Swapping only from
                // the smaller index does it once and skips points that map to themselves; without
                // the test the second swap would undo the first.
                if (i < r)
                {
                    std::swap(a[i], a[r]);
                    std::swap(a[i + 1], a[r + 1]);
                }
            }
        }
    }
}

// The complex forward transform of the n/2 points a[2j] + i a[2j+1] (cftfsub).
void ComplexForward(int n, double* a, const int* ip, int nw, const double* w)
{
    if (n > 32)
    {
        // The first pass uses the table at nw - n/4, which is the top one when the tables were
        // built for this n and a sub-table when they were built for a longer transform.
        FirstPass(n, a, &w[nw - (n >> 2)]);
        if (n > kRecursionThreshold)
            RecursivePasses(n, a, nw, w);
        else if (n > 128)
            FinishBlock(n, true, a, nw, w);
        else
            SmallQuarters(n, a, nw, w);
        BitReverse(n, ip, a);
    }
    else if (n == 32)
    {
        PlainKernel16(a, &w[nw - 8]);
        BitReverse(n, ip, a);
    }
    else if (n == 16)
    {
        // The kernel reads only w[1], which is cos(pi/4) in a table of any size, so the start of w
        // will do here.
        PlainKernel8(a, w);
        BitReverse(n, ip, a);
    }
    else if (n == 8)
    {
        // Kernel4 and Kernel2 leave natural order, so these two lengths return without BitReverse,
        // which needs at least 16 values.
        Kernel4(a, false);
    }
    else if (n == 4)
    {
        Kernel2(a);
    }
}

// Flips the sign of the odd slots, the imaginary parts, and leaves the real ones alone. Applying
// it twice restores the data.
void Conjugate(int n, double* a)
{
    for (int j = 1; j < n; j += 2)
        a[j] = -a[j];
}

// The complex inverse transform: the forward one of the conjugate, conjugated (cftbsub).
void ComplexInverse(int n, double* a, const int* ip, int nw, const double* w)
{
    // Kernel4 has its own inverse branch, so this length avoids the two sign sweeps. The inverse
    // is not scaled in either route: after a forward transform it returns the points multiplied by
    // n/2.
    if (n == 8)
    {
        Kernel4(a, true);
        return;
    }
    Conjugate(n, a);
    ComplexForward(n, a, ip, nw, w);
    Conjugate(n, a);
}

// Separates the spectra of the even and the odd samples after the forward complex transform
// (rftfsub); the inverse runs it with the conjugate rotation before its complex transform
// (rftbsub).
void SeparateHalves(int n, bool inverse, double* a, int nc, const double* c)
{
    const int m = n >> 1;
    // Stride through a cosine table that may have been built for a longer transform. With nc = n/4
    // it is 1; for n = 16 and a table of nc = 16 it is 2 * 16 / 8 = 4.
    const int ks = 2 * nc / m;
    int kk = 0;
    // Works on the pairs of points at j and n - j. Point 0 is left to RealFFT, and the middle
    // point at j = m is its own partner with a factor of zero, so it needs no change.
    for (int j = 2; j < m; j += 2)
    {
        const int k = n - j;
        kk += ks;
        // With t the angle of this point, the factor is 0.5 * (1 + i e^{i t}): real part 0.5 - 0.5
        // sin(t), imaginary part 0.5 cos(t). For n = 16 and j = 2, t is 22.5 degrees and the
        // factor is about 0.309 + 0.462 i.
        const double wkr = 0.5 - c[nc - kk];
        const double wki = c[kk];
        // x is the point at j minus the conjugate of its partner, which is why the imaginary parts
        // are added. Both points must be read before either is written.
        const double xr = a[j] - a[k];
        const double xi = a[j + 1] + a[k + 1];
        double yr, yi;
        if (!inverse)
        {
            yr = wkr * xr - wki * xi;
            yi = wkr * xi + wki * xr;
        }
        else
        {
            yr = wkr * xr + wki * xi;
            yi = wkr * xi - wki * xr;
        }
        // The partner receives the conjugate of y with the opposite sign, so one product serves
        // both points. The inverse branch undoes the forward one exactly apart from rounding,
        // without a scale factor.
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

} // namespace

// Transforms n real values in place; a direction of 0 or more is forward. The spectrum has the
// real parts at [2k] and the sums with +sin at [2k + 1], except that [1] holds the real value at
// n/2. Forward then inverse returns the input times n/2, so scaling is left to the caller. ip[0]
// must be 0 before the first use of the work arrays, and both arrays must then be kept together; w
// needs n/2 values for the longest n.
void RealFFT(int n, int direction, double* a, int* ip, double* w)
{
    // Lengths below 2 or not a power of two return with the data and tables untouched, and the
    // caller gets no sign of it.
    if (n < 2 || (n & (n - 1)) != 0)
        return;
    int nw = ip[0];
    // Tables are rebuilt only when n exceeds what they cover; shorter lengths reuse them through
    // sub-tables and strides. Zero in ip[0] makes this true for every valid n.
    if (n > (nw << 2))
    {
        nw = n >> 2;
        BuildTwiddles(nw, ip, w);
    }
    // ip[1] must be read after the twiddle step, which resets it to 1 when the tables grow. The
    // cosine table is then rebuilt at its new place, w + nw.
    int nc = ip[1];
    if (n > (nc << 2))
    {
        nc = n >> 2;
        BuildCosines(nc, ip, w + nw);
    }
    if (direction >= 0)
    {
        if (n > 4)
        {
            ComplexForward(n, a, ip, nw, w);
            SeparateHalves(n, false, a, nc, w + nw);
        }
        else if (n == 4)
        {
            ComplexForward(n, a, ip, nw, w);
        }
        // Point 0 of the half-length transform holds the sums of the even and of the odd samples.
        // Their sum is the spectrum at 0 and their difference the one at n/2, both real, so they
        // share the first two slots. Samples 1, 2, 3, 4 reach this line as 4, 6, -2, -2 and leave
        // as 10, -2, -2, -2.
        const double xi = a[0] - a[1];
        a[0] += a[1];
        a[1] = xi;
    }
    else
    {
        // Undoes the sum and difference, using the new a[1] to get a[0] without another product:
        // 10 and -2 give a[1] = 6, then a[0] = 4. This must come before the complex inverse, just
        // as the forward direction does it last.
        a[1] = 0.5 * (a[0] - a[1]);
        a[0] -= a[1];
        if (n > 4)
        {
            // The halves are joined before the complex inverse, the reverse of the forward order.
            // Length 4 has only point 0 and the middle point, so it skips this step, and length 2
            // is complete after the two lines above.
            SeparateHalves(n, true, a, nc, w + nw);
            ComplexInverse(n, a, ip, nw, w);
        }
        else if (n == 4)
        {
            ComplexInverse(n, a, ip, nw, w);
        }
    }
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Zelvo
