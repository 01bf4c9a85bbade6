/*
 * Decodes a PNG file into tightly packed 8-bit RGB through libpng's simplified API.
 */
#include "tests/support/png_image.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, RgbImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Must follow the begin call and precede PNG_IMAGE_SIZE, which depends on it: 2 x 2 pixels
    // take 12 bytes.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}
