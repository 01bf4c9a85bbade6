// Span set-up: what a span needs before its pixels are shaded. For each
// span the row walk finds: the colour and alpha at its first pixel and their
// steps, q and its step; for a textured span the perspective division every
// 16 pixels, the mip level and filter of each run of pixels and the texel
// cursor of that run; then each run goes to its span kernel.
#pragma once

#include <cstdint>

#include "pipeline.h"
#include "raster_band.h"
#include "setup_triangle.h"
#include "span_kernels.h"

namespace glide3x {

// The colour and alpha of one triangle under the pipeline's sources, lane by
// lane r, g, b, a: the planes, the scales on the iterated values and the
// constants of the others.
struct ColourPlanes {
    alignas(16) double at0[4];
    alignas(16) double dx[4];
    alignas(16) double dy[4];
    alignas(16) double scale[4];
    alignas(16) double constant[4];
    alignas(16) uint64_t iterated[4];  // all ones where the lane is iterated

    ColourPlanes(const Triangle& tri, const Pipeline& p);
};

// The triangle's texture gradients that the level of detail needs.
struct TexGradients {
    float sdx, sdy, tdx, tdy, qdx, qdy;
    explicit TexGradients(const Triangle& tri);
};

// The level choice of one triangle. Where q is the same at every pixel (the
// triangle's q plane is flat), every pixel whose s and t are finite has the
// same footprint, so the level is chosen once for the whole triangle.
class LevelChooser {
public:
    LevelChooser(const Pipeline& p, const Triangle& tri);
    const TexGradients& Gradients() const { return gradients; }
    // The mip level for a pixel where s, t (texture units) and 1/q are
    // given, and whether the texture is magnified there.
    int Choose(float s, float t, float invQ, bool& magnified);

private:
    const Pipeline& pipeline;
    const TexGradients gradients;
    const bool flatQ;
    bool known = false;
    bool levelMagnified = false;
    int level = 0;
};

// The pixels of one row a span may touch; the row belongs to the calling
// thread alone.
struct SpanRow {
    uint16_t* color;  // the row's first pixel
    uint16_t* depth;
    int width;
    int row;
};

// The spans of one triangle under one pipeline and its kernels.
class TriangleSpans {
public:
    TriangleSpans(const Triangle& tri, const Pipeline& p, const KernelChoice& shade);
    // Shades the pixels [x0, x1) of the row.
    void Draw(const SpanRow& row, int x0, int x1);

private:
    // The textured span from its colour cursor on: the perspective division
    // every 16 pixels, pieces of one level, runs of pieces to the kernels.
    void DrawTextured(const SpanRow& row, int x0, int x1, SpanCursor& colour);

    const Triangle& tri;
    const Pipeline& p;
    const KernelChoice& shade;
    const ColourPlanes colours;
    LevelChooser levels;
};

// The triangle's rows within the clip rectangle and the rows given: each
// row's span from the edges, set up and shaded with the kernels chosen for
// the pipeline (ChooseSpanKernels).
void RasterizeTriangle(const Triangle& triangle, const Pipeline& pipeline, const KernelChoice& shade,
                       const ClipRect& clip, const RasterTarget& target, RowRange rows);

}  // namespace glide3x
