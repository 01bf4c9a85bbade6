// Writing images as Windows bitmaps (the setup window's banner and icon) and
// as PNG (previews and the contact sheet of the documentation).
#pragma once

#include <string>

#include "tools/texgen/image.h"

// 24-bit BMP, or 32-bit BMP with an alpha channel (a BITMAPV4HEADER with
// bit-field masks) when withAlpha is set. False when the file cannot be written.
bool WriteBmp(const std::string& path, const Image& image, bool withAlpha);

// 8-bit RGB PNG, or RGBA with the alpha plane when withAlpha is set; top row
// first (the image's last row).
bool WritePng(const std::string& path, const Image& image, bool withAlpha = false);

// Colour channels to bytes, rounded.
inline int ToByte(float v)
{
    return static_cast<int>(Clamp01(v) * 255.0f + 0.5f);
}
