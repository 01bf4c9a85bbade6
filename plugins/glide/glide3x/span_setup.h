// A triangle's rows and the set-up of their spans: for each row within the
// rows and the clip rectangle, its span from the edges; for each span the
// colour and alpha at its first pixel and their steps, q and its step; for
// a textured span the perspective division every 16 pixels, the mip level
// and filter of each piece of it, and the texel cursor of each piece; then
// the pieces of one level and filter go to a span kernel in one call.
#pragma once

#include "pipeline.h"
#include "raster_band.h"
#include "setup_triangle.h"
#include "span_kernels.h"

namespace glide3x {

// The triangle's rows within the clip rectangle and the rows given: each
// row's span from the edges, set up and shaded with the kernels chosen for
// the pipeline (ChooseSpanKernels).
void RasterizeTriangle(const Triangle& triangle, const Pipeline& pipeline, const KernelChoice& shade,
                       const ClipRect& clip, const RasterTarget& target, RowRange rows);

}  // namespace glide3x
