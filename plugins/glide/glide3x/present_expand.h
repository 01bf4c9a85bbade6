// RGB 565 to the window's 32-bit 0x00RRGGBB (XRGB 8888): each channel's top
// bits repeated into its low ones, so black stays 0 and white 0xFFFFFF. In
// the browser, whose canvas takes the bytes red, green, blue, alpha, the
// words are 0xFFBBGGRR instead.
#pragma once

#include <cstdint>

namespace glide3x {

// Where the channels of a widened pixel are.
#if defined(__EMSCRIPTEN__)
constexpr uint32_t kExpandedRedMask = 0xFFu, kExpandedBlueMask = 0xFF0000u;
#else
constexpr uint32_t kExpandedRedMask = 0xFF0000u, kExpandedBlueMask = 0xFFu;
#endif
constexpr uint32_t kExpandedGreenMask = 0xFF00u;

uint32_t ExpandRgb565(uint16_t pixel);

// `count` pixels from `from` to `to`; eight at a time with SSE2 where the
// processor has it, the same values as ExpandRgb565.
void ExpandRgb565Row(const uint16_t* from, uint32_t* to, int count);

}  // namespace glide3x
