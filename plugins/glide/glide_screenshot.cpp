/*
 * Reads the front buffer as 16-bit 565 words, widens them to 8-bit RGB with the rows turned over,
 * and writes them through libpng. The pixels are read and converted before the file is created, so
 * a failed read leaves no file behind. PngWriter holds the file and the libpng structures, so each
 * early return releases whatever had been made by then.
 */
#include "plugins/glide/glide_screenshot.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plugins/common/plain_file.h"
#include "plugins/glide/glide3x/glide.h"

namespace {

struct PngWriter {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter()
    {
        // The info pointer is passed only once it exists, since creation can stop after the write
        // struct. The file closes last, because libpng writes through it.
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

// Rows top first, 3 bytes a pixel, from the board's bottom-up 565 rows.
std::vector<png_byte> ToRgbTopDown(const std::vector<uint16_t>& pixels, int width, int height)
{
    std::vector<png_byte> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With height 480, output row 0 takes source row 479.
        const uint16_t* src = pixels.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
        png_byte* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            const unsigned p = src[x];
            const unsigned r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // The top bits are repeated in the low ones so that full intensity stays full: 31
            // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
            dst[3 * x] = static_cast<png_byte>((r << 3) | (r >> 2));
            dst[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
            dst[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
        }
    }
    return rgb;
}

}  // namespace

bool SaveFrontBufferPng(const char* path, int width, int height)
{
    if (!path || width <= 0 || height <= 0)
        return false;
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, static_cast<FxU32>(width), static_cast<FxU32>(height),
                         static_cast<FxU32>(width) * 2, pixels.data()))
        return false;
    std::vector<png_byte> rgb = ToRgbTopDown(pixels, width, height);

    PngWriter w;
    std::string why;
    w.file = CreatePlainFile(path, why);
    if (!w.file)
        return false;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png)
        return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info)
        return false;
    // libpng reports errors by jumping back here, which runs no destructors; the vectors and the
    // writer are therefore built before this line, and the return cleans them up.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y)
        png_write_row(w.png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    png_write_end(w.png, nullptr);
    // Flushing here lets a late write error, such as a full disk, reach the caller; the destructor
    // ignores what fclose returns.
    if (std::fflush(w.file) != 0)
        return false;
    return true;
}
