// How a .mip file's header is described to Glide.
#pragma once

#include "plugins/glide/glide3x/glide.h"

// Fills aspect ratio and levels from the top level's sides and the level
// count. False for sides that are not powers of two from 1 to 256 or a
// ratio outside 1:8 .. 8:1, which Glide cannot describe.
bool DescribeTexture(int width, int height, int levels, GrTexInfo& info);
