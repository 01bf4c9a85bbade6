// The .mip texture file: a 16-byte header followed by ARGB 1555 texels.
//
//   offset 0   "MIP\0"
//   offset 4   int16 levels stored (1 = top level only)
//   offset 6   int16 width of the top level
//   offset 8   int16 height of the top level
//   offset 10  2 bytes unused
//   offset 12  int32 size in bytes of the texel data
//   offset 16  the levels, largest first, each bottom row first
//
// Every level halves both sides of the one before, never below 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MipImage {
    int levels = 0;
    int width = 0;
    int height = 0;
    std::vector<uint16_t> texels;  // every level back to back, largest first
};

// Texels in a chain of `levels` levels starting at width x height.
size_t MipTexelCount(int width, int height, int levels);

// Texel offset and size of one level inside MipImage::texels.
size_t MipLevelOffset(int width, int height, int level);
int MipLevelSide(int side, int level);

// The sides a texture may have, in both plug-ins: powers of two from 1 to
// 256, the longer at most 8 times the shorter (what the Glide hardware
// takes). Empty when width x height is such; otherwise why not.
constexpr int kLargestMipSide = 256;
constexpr int kLongestMipAspect = 8;
std::string MipShapeProblem(int width, int height);

// Parses a whole file image. False (and `out` untouched), with `why` saying
// what is wrong, on a bad magic, a side or level count that is not positive,
// sides MipShapeProblem refuses, a size field smaller than the levels need,
// or data shorter than the size field says.
bool ParseMip(const uint8_t* data, size_t size, MipImage& out, std::string* why = nullptr);

// Reads a .mip file by game path ('\' separators allowed). False as above,
// or when the file cannot be opened. Only the header and the texel data its
// size field names are read; anything after them is left unread.
bool ReadMipFile(const char* path, MipImage& out, std::string* why = nullptr);

// Encodes an image; its texel count must match its chain.
std::vector<uint8_t> EncodeMip(const MipImage& image);
bool WriteMipFile(const char* path, const MipImage& image);

// ARGB 1555 packing from 8-bit channels.
inline uint16_t PackArgb1555(int a, int r, int g, int b)
{
    return static_cast<uint16_t>(((a ? 1 : 0) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
