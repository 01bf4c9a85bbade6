/*
 * Writes packed RGB pixels as a PNG through libpng's simplified API and reverses row order in
 * place. The writer takes the first row as the top, so a bottom-first picture goes through
 * FlipRows beforehand.
 */
#include "plugins/opengl/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "plugins/common/plain_file.h"

bool WriteRgbPng(const char* path, int width, int height, const std::vector<uint8_t>& rgb)
{
    if (!path || width < 1 || height < 1 || rgb.size() < static_cast<size_t>(width) * height * 3)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    std::string why;
    std::FILE* file = CreatePlainFile(path, why);
    if (!file)
        return false;
    const int ok = png_image_write_to_stdio(&png, file, 0, rgb.data(), width * 3, nullptr);
    png_image_free(&png);
    // Closing first flushes buffered bytes, so a full disk counts as failure; the file is closed
    // either way.
    return std::fclose(file) == 0 && ok != 0;
}

void FlipRows(std::vector<uint8_t>& rgb, int width, int height)
{
    const size_t stride = static_cast<size_t>(width) * 3;
    // Of 3 rows, 0 and 2 swap and the middle one stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgb.begin() + static_cast<long>(top * stride),
                         rgb.begin() + static_cast<long>((top + 1) * stride),
                         rgb.begin() + static_cast<long>(bottom * stride));
}
