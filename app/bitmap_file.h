// A look at a .bmp file's header before SDL reads it. SDL sizes the picture
// from the header alone, so a damaged one that claims 30000 x 30000 pixels
// makes it allocate and clear gigabytes before it finds the file too short.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Largest side accepted; the banner and the icon are far smaller.
constexpr int kLargestBitmapSide = 4096;
// Most bytes the picture SDL makes of a bitmap may take.
constexpr int64_t kLargestBitmapPixelBytes = int64_t{16} << 20;

// True when SDL_LoadBMP may be given these bytes: a BMP with one of the
// header forms SDL reads (12-byte core, 40-byte info, and its 52, 56, 108
// and 124-byte successors), 1 to kLargestBitmapSide pixels on each side, a
// depth of 1, 2, 4, 8, 16, 24 or 32 bits, no compression, bit fields or
// run lengths that suit the depth, a picture of at most
// kLargestBitmapPixelBytes, and (not run-length coded) every pixel row in
// the buffer. Otherwise false with `why` naming the check that failed.
bool CheckBitmapBytes(const uint8_t* bytes, size_t size, std::string& why);

// Reads the plain file at `path` (a native path), checks it as above and
// has SDL make a picture of the checked bytes; null with `why` (the cause)
// otherwise.
SDL_Surface* LoadBitmapFile(const std::string& path, std::string& why);

// True when LoadBitmapFile would pass the file on to SDL.
bool IsPlausibleBitmapFile(const char* path);
