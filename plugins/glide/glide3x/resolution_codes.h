// Glide's codes of the game's three resolutions, by resolution index: the
// plug-in opens the board with them and the layer sizes the board by them.
#pragma once

#include "glide.h"
#include "plugins/common/resolution.h"

inline constexpr GrScreenResolution_t kResolutionCodes[kResolutionCount] = {
    GR_RESOLUTION_640x480,
    GR_RESOLUTION_800x600,
    GR_RESOLUTION_1024x768,
};
