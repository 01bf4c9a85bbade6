// Reduces the board's render state to the Pipeline the rasterizer runs.
#pragma once

#include "board.h"

namespace glide3x {

Pipeline BuildPipeline(const RenderState& state, const TextureUnit (&units)[kTmuCount]);

// The unit whose texel reaches the colour combine: unit 0 when its combine
// takes its own texel, unit 1 when unit 0 passes on what unit 1 delivers.
int SourceUnit(const TextureUnit (&units)[kTmuCount]);

}  // namespace glide3x
