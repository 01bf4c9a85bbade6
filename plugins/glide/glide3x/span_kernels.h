// The inner loop of the rasterizer: shading one run of pixels of a span
// under one pipeline, one texture level and one filter. The kernels come in
// five sets: scalar (one pixel at a time, every state; they define the
// pixels), SSE2 (4 pixels a group), AVX2 (8) and AVX-512 (16) on x86, and
// WebAssembly's 128-bit SIMD (4) in the browser; the vector sets give the
// same pixels as the scalar one. The kernels are chosen once
// per triangle for the pipeline's state, from the best set the processor
// has or the one GLIDE3X_SIMD names.
#pragma once

#include <cstdint>
#include <cstring>

#include "pipeline.h"
#include "texture_unit.h"

namespace glide3x {

// The colour, alpha and q at the run's first pixel and their steps per
// pixel, stepped along the whole run.
struct SpanCursor {
    int32_t r = 0, g = 0, b = 0, a = 0;  // 0..255, 16.16
    int32_t dr = 0, dg = 0, db = 0, da = 0;
    float q = 0, dq = 0;
};

// One piece of a run: n pixels with their own texel cursor, exact at the
// piece's first pixel (the perspective division is done there) and stepped
// linearly from it. A run's pieces follow each other pixel after pixel.
// Left uninitialised by default: a span gathers its pieces into an array.
struct TexelPiece {
    int32_t s, t, ds, dt;  // level texels, 16.16
    int n;
};

// The pixels [x, x + n) of one row; color and depth point at the row,
// which is width pixels long and belongs to the calling thread alone.
struct SpanTarget {
    uint16_t* color;
    uint16_t* depth;
    int x;
    int n;
    int row;
    int width;
};

// A run of a span: pixels [x, x + n) at one texture level and one filter,
// in pieces whose pixel counts add up to n (an untextured run: one piece).
// The kernel sets up what is the same for the whole run once.
struct SpanRun {
    const TexelPiece* pieces;
    int count;
};

// Shades the run and leaves the cursor at the pixel after it.
using SpanKernel = void (*)(const Pipeline&, const SampledLevel&, const SpanTarget&, const SpanRun&, SpanCursor&);

struct SpanKernels {
    SpanKernel flat;      // untextured
    SpanKernel point;     // point-sampled texel
    SpanKernel bilinear;  // bilinear texel
};

// The x86 sets in order of width (a set may use the narrower ones for
// states it lacks), then WebAssembly's.
enum class KernelSet : uint8_t { Scalar, Sse2, Avx2, Avx512, Wasm };

// The sets by the names GLIDE3X_SIMD takes, every set once; WebAssembly's
// only in a build for it.
struct KernelSetName {
    const char* name;
    KernelSet set;
};
inline constexpr KernelSetName kKernelSetNames[] = {
    {"scalar", KernelSet::Scalar},
    {"sse2", KernelSet::Sse2},
    {"avx2", KernelSet::Avx2},
    {"avx512", KernelSet::Avx512},
#if defined(__wasm__)
    {"wasm", KernelSet::Wasm},
#endif
};

// The set a name stands for; false for a name that is none of them.
inline bool KernelSetNamed(const char* name, KernelSet& set)
{
    for (const KernelSetName& entry : kKernelSetNames)
        if (std::strcmp(entry.name, name) == 0) {
            set = entry.set;
            return true;
        }
    return false;
}

// Runs shorter than this go to the scalar kernels: for a few pixels they cost
// less than a whole vector group does.
constexpr int kShortRun = 4;

struct KernelChoice {
    SpanKernels wide;    // the best the instruction set in use has for the state
    SpanKernels narrow;  // the scalar ones
    const SpanKernels& For(int pixels) const { return pixels < kShortRun ? narrow : wide; }
};

// The kernels for the pipeline on the instruction set in use.
KernelChoice ChooseSpanKernels(const Pipeline& p);

// The instruction set the kernels use: the best the processor has, or the
// one GLIDE3X_SIMD names (kKernelSetNames; never one the processor lacks;
// read by SelectKernelSet).
KernelSet CurrentKernelSet();
void SelectKernelSet();

// Per instruction set: the vector kernels, or all null where the pipeline's
// state has none (then the scalar ones serve).
SpanKernels ScalarSpanKernels(const Pipeline& p);
SpanKernels Sse2SpanKernels(const Pipeline& p);
SpanKernels Avx2SpanKernels(const Pipeline& p);
SpanKernels Avx512SpanKernels(const Pipeline& p);
SpanKernels WasmSpanKernels(const Pipeline& p);

// The thresholds of the 4 x 4 ordered dither, and the 5- and 6-bit
// thresholds on the 0..255 scale taken from them, so that a channel value
// that comes from a 5- or 6-bit value converts back to that value exactly.
constexpr int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
constexpr int Threshold5(int cell) { return 22 + kBayer[cell] * 14; }
constexpr int Threshold6(int cell) { return 46 + kBayer[cell] * 10; }
constexpr int DitherCell(int x, int y) { return (y & 3) * 4 + (x & 3); }

}  // namespace glide3x
