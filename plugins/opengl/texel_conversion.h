// Conversion of .mip texels (ARGB 1555) into the byte layouts handed to
// OpenGL. Plain code, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 8-bit channels of one texel: each 5-bit channel shifted up by 3 (0..248).
// Bit 15 is ignored.
inline uint8_t TexelRed(uint16_t p) { return static_cast<uint8_t>(((p >> 10) & 0x1F) << 3); }
inline uint8_t TexelGreen(uint16_t p) { return static_cast<uint8_t>(((p >> 5) & 0x1F) << 3); }
inline uint8_t TexelBlue(uint16_t p) { return static_cast<uint8_t>((p & 0x1F) << 3); }

// Three bytes a texel: red, green, blue; rows in file order.
std::vector<uint8_t> ConvertToRgb(const uint16_t* texels, size_t count);

// Four bytes a texel, the fourth being red | green | blue, so black texels get
// alpha 0 and every other keeps at least 8.
std::vector<uint8_t> ConvertToRgba(const uint16_t* texels, size_t count);
