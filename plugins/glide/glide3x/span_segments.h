// The texture side of a span's set-up: a textured span is divided by q at
// the ends of its 16-pixel segments, the texel footprint's mip level taken
// there, and each segment's texel cursor stepped linearly between its ends.
// The ends of a chunk of segments are worked on together, four at a time
// where the processor has SSE2, with the same single-precision operations
// in the same order as one end at a time, so the values are the same.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pipeline.h"
#include "setup_triangle.h"
#include "span_kernels.h"

namespace glide3x {

constexpr int kSegment = 16;     // pixels between perspective divisions
constexpr float kMinQ = 1e-20f;  // q is divided from here up

// The triangle's texture gradients that the level of detail needs.
struct TexGradients {
    float sdx, sdy, tdx, tdy, qdx, qdy;
    explicit TexGradients(const Triangle& tri);
};

// Segments a chunk holds; a chunk has one end more than segments, and room
// for whole groups of four ends past them.
constexpr int kChunkSegments = 32;
constexpr int kEndsRoom = kChunkSegments + 4;

// The ends of a chunk of segments: end j is where segment j starts and
// segment j - 1 ends (its last pixel, for the span's last segment).
struct SegmentEnds {
    alignas(16) float S[kEndsRoom];  // s x q, t x q and q, as the planes give them
    alignas(16) float T[kEndsRoom];
    alignas(16) float Q[kEndsRoom];
    alignas(16) float invQ[kEndsRoom];  // 1 / q, and s, t divided by q
    alignas(16) float s[kEndsRoom];
    alignas(16) float t[kEndsRoom];
    alignas(16) int32_t level[kEndsRoom];
    alignas(16) int32_t magnified[kEndsRoom];  // 0 or 1
    alignas(16) float invSteps[kEndsRoom];     // of segment j: 1 / pixels from its start to its end point
    int32_t pixels[kChunkSegments];            // of segment j
    int32_t steps[kChunkSegments];             // of segment j: pixels from its start to its end point
};

// The last segments of a span, at most this many, are set up one end at a
// time: for them the work of four lanes at a time costs more than it saves.
constexpr int kFewSegments = 3;

// One segment end on its own, kept in registers: the fields of SegmentEnds.
struct SegmentEnd {
    float S, T, Q;
    float invQ, s, t;
    int level;
    bool magnified;
};

// End i of a chunk as a value, and back.
inline SegmentEnd EndOf(const SegmentEnds& e, int i)
{
    return {e.S[i], e.T[i], e.Q[i], e.invQ[i], e.s[i], e.t[i], e.level[i], e.magnified[i] != 0};
}
inline void PutEnd(SegmentEnds& e, int i, const SegmentEnd& end)
{
    e.S[i] = end.S, e.T[i] = end.T, e.Q[i] = end.Q;
    e.invQ[i] = end.invQ, e.s[i] = end.s, e.t[i] = end.t;
    e.level[i] = end.level, e.magnified[i] = end.magnified ? 1 : 0;
}

// 1 / q, q raised to kMinQ where it is below.
inline float InverseQ(float q) { return 1.0f / (q < kMinQ ? kMinQ : q); }

// invQ, s and t of the ends [from, to) from their S, T and Q; the ends up
// to the next multiple of four past them are worked on too (S, T, Q there
// must be set).
void DivideEnds(SegmentEnds& ends, int from, int to);

// level and magnified of the ends [from, to) as ChooseLevel gives them
// (with the same overrun as DivideEnds).
void ChooseEndLevels(const Pipeline& p, const TexGradients& g, SegmentEnds& ends, int from, int to);

// The texel cursors of segments [0, count): from end j to end j + 1 at end
// j's level, with segment j's invSteps (pieces' n is left alone). Reads ends
// up to the next multiple of four past count.
void SegmentCursors(const Pipeline& p, const SegmentEnds& ends, int count, TexelPiece* pieces);

// One end or segment at a time.

// std::floor, the same values (signed zeros, infinities and NaN included)
// without a library call where the processor has no rounding instruction: a
// value of 2^23 or more is an integer already.
constexpr float kIntegral = 8388608.0f;  // 2^23
inline float Floor(float v)
{
    if (!(std::fabs(v) < kIntegral))
        return v;
    const float i = static_cast<float>(static_cast<int32_t>(v));
    return i > v ? i - 1.0f : (i == v ? v : i);
}

// Keeps 16.16 values in range over a segment, one step past its end
// included; NaN (from an infinite or zero q) goes to the lower limit.
constexpr float kTexelLimit = 4096.0f;
inline float LimitTexel(float v) { return v > -kTexelLimit ? (v < kTexelLimit ? v : kTexelLimit) : -kTexelLimit; }

constexpr float kTexelFixed = 65536.0f;
constexpr float kHugeFootprint = 1e30f;  // keeps 2 rho^2 finite for its exponent

// The nearest level's exponent: floor(log2(2 rho^2) / 2), read from the
// exponent bits of 2 rho^2.
inline int LevelFromBits(uint32_t bits) { return (static_cast<int>((bits >> 23) & 0xFF) - 127) >> 1; }

inline TexGradients::TexGradients(const Triangle& tri)
    : sdx(static_cast<float>(tri.planes[AttrS].dx)), sdy(static_cast<float>(tri.planes[AttrS].dy)),
      tdx(static_cast<float>(tri.planes[AttrT].dx)), tdy(static_cast<float>(tri.planes[AttrT].dy)),
      qdx(static_cast<float>(tri.planes[AttrQ].dx)), qdy(static_cast<float>(tri.planes[AttrQ].dy))
{
}

// Level of detail from the texel footprint of one pixel where s, t (texture
// units) and 1/q were evaluated: the mip level whose texels come nearest to
// one per pixel, and whether the texture is magnified there.
inline int ChooseLevel(const Pipeline& p, const TexGradients& g, float s, float t, float invQ, bool& magnified)
{
    const float k = p.texture.texelsPerUnit * invQ;
    const float dsdx = (g.sdx - s * g.qdx) * k, dtdx = (g.tdx - t * g.qdx) * k;
    const float dsdy = (g.sdy - s * g.qdy) * k, dtdy = (g.tdy - t * g.qdy) * k;
    const float rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
    magnified = !(rho2 > 1.0f);
    if (!p.mipmap || magnified)
        return 0;
    // Nearest level: log2(rho) rounded, that is floor(log2(2 rho^2) / 2).
    const float twice = std::min(2.0f * rho2, kHugeFootprint);
    uint32_t bits;
    __builtin_memcpy(&bits, &twice, 4);
    return std::clamp(LevelFromBits(bits), 0, p.texture.levelCount - 1);
}

// A piece's texel cursor from s, t (texture units) at its first pixel and
// at the end point invSteps^-1 pixels on: in texels of the level, a wrapped
// coordinate moved by whole repeats so that it starts in the first one.
inline void SetTexelCursor(const Pipeline& p, const SampledLevel& lv, float sStart, float tStart, float sEnd,
                           float tEnd, float invSteps, TexelPiece& c)
{
    const float scale = lv.texelsPerUnit;
    float s0 = sStart * scale, t0 = tStart * scale;
    float s1 = sEnd * scale, t1 = tEnd * scale;
    const float w = lv.width, h = lv.height;
    if (!p.clampS) {
        const float shift = Floor(s0 * lv.inverseWidth) * w;
        s0 -= shift;
        s1 -= shift;
    }
    if (!p.clampT) {
        const float shift = Floor(t0 * lv.inverseHeight) * h;
        t0 -= shift;
        t1 -= shift;
    }
    s0 = LimitTexel(s0);
    t0 = LimitTexel(t0);
    s1 = LimitTexel(s1);
    t1 = LimitTexel(t1);
    c.s = static_cast<int32_t>(s0 * kTexelFixed);
    c.t = static_cast<int32_t>(t0 * kTexelFixed);
    c.ds = static_cast<int32_t>((s1 - s0) * invSteps * kTexelFixed);
    c.dt = static_cast<int32_t>((t1 - t0) * invSteps * kTexelFixed);
}

}  // namespace glide3x
