// The texture side of a span's set-up: a textured span is divided by q at
// the ends of its 16-pixel segments, the texel footprint's mip level taken
// there, and each segment's texel cursor stepped linearly between its ends.
// The ends of a chunk of segments are worked on together, four at a time
// where the processor has SSE2, with the same single-precision operations
// in the same order as one end at a time, so the values are the same.
#pragma once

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

// Level of detail from the texel footprint of one pixel where s, t (texture
// units) and 1/q were evaluated: the mip level whose texels come nearest to
// one per pixel, and whether the texture is magnified there.
int ChooseLevel(const Pipeline& p, const TexGradients& g, float s, float t, float invQ, bool& magnified);

// A piece's texel cursor from s, t (texture units) at its first pixel and
// at the end point invSteps^-1 pixels on: in texels of the level, a wrapped
// coordinate moved by whole repeats so that it starts in the first one.
void SetTexelCursor(const Pipeline& p, const SampledLevel& lv, float sStart, float tStart, float sEnd, float tEnd,
                    float invSteps, TexelPiece& c);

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

}  // namespace glide3x
