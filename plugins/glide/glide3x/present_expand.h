// RGB 565 to the window's 32-bit 0x00RRGGBB (XRGB 8888): each channel's top
// bits repeated into its low ones, so black stays 0 and white 0xFFFFFF.
#pragma once

#include <cstdint>

namespace glide3x {

uint32_t ExpandRgb565(uint16_t pixel);

// `count` pixels from `from` to `to`; eight at a time with SSE2 where the
// processor has it, the same values as ExpandRgb565.
void ExpandRgb565Row(const uint16_t* from, uint32_t* to, int count);

}  // namespace glide3x
