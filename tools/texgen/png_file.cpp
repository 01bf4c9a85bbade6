/*
 * Writes an image to disk as an 8-bit RGB or RGBA PNG and returns whether that worked. The pixels
 * are first converted into one byte buffer with a pointer to each row, and then libpng encodes
 * them. Its errors come back as a long jump to the setjmp below, which releases the libpng structs
 * and the file.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "tools/texgen/image_files.h"

bool WritePng(const std::string& path, const Image& image, bool withAlpha)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int w = image.width();
    const int h = image.height();
    const size_t channels = withAlpha ? 4 : 3;
    std::vector<png_byte> rows(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Image rows run bottom first, PNG rows top first: with h = 128, output row 0 reads
            // image row 127.
            const Rgb c = image.At(x, h - 1 - y);
            png_byte* p = &rows[(static_cast<size_t>(y) * w + x) * channels];
            p[0] = static_cast<png_byte>(ToByte(c.r));
            p[1] = static_cast<png_byte>(ToByte(c.g));
            p[2] = static_cast<png_byte>(ToByte(c.b));
            if (withAlpha)
                p[3] = static_cast<png_byte>(ToByte(image.AlphaAt(x, h - 1 - y)));
        }
    std::vector<png_bytep> rowPointers(h);
    for (int y = 0; y < h; ++y)
        rowPointers[y] = &rows[static_cast<size_t>(y) * w * channels];

    // Both vectors are built before this point, so a jump back here skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0;
}
