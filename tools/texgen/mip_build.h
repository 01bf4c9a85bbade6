// Turns painted images into .mip texel data: 5-bit quantisation with ordered
// dithering, the guard that keeps opaque texels off pure black (black is the
// transparent colour of both renderers), and box-filtered mip chains.
#pragma once

#include <cstdint>

#include "plugins/common/mip_file.h"
#include "tools/texgen/image.h"

struct MipOptions {
    bool fullChain = true;  // every level down to 1 x 1, or the top level alone
    bool dither = true;     // ordered dithering before quantisation (off for crisp glyphs)
};

// One texel: alpha below one half gives transparent black (0); otherwise an
// opaque texel whose colour is never 0, 0, 0 after packing.
uint16_t PackTexel(Rgb c, float alpha, float ditherOffset);

// Each level of the chain averages 2 x 2 texels of the one above it.
Image HalveImage(const Image& image);

MipImage BuildMip(const Image& top, MipOptions options = {});

// A level of a .mip image back as an image (for previews).
Image DecodeMipLevel(const MipImage& mip, int level);
