// The game's 38 texture files, in the order of their texture slots, and the
// jobs that paint them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/texgen/image.h"
#include "tools/texgen/mip_build.h"

struct PaintedTexture {
    std::string name;  // file name without ".mip"
    Image image;
    MipOptions options;
};

// A job paints one or more textures; jobs run in parallel.
struct TextureJob {
    std::function<std::vector<PaintedTexture>()> paint;
};

// File names by texture slot, 0..37.
const std::vector<std::string>& CatalogueNames();

const std::vector<TextureJob>& TextureJobs();
