/*
 * Serialises an image into an uncompressed BMP held wholly in memory, then writes it to disk in
 * one call. Headers go out field by field through the little-endian helpers, so their order is the
 * file layout, followed by the padded pixel rows. Opaque images get 24-bit pixels and the 40-byte
 * header; images with alpha get 32-bit pixels and the 108-byte V4 header, which has room for
 * channel masks.
 */
#include <cstdio>
#include <vector>

#include "tools/texgen/image_files.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kColourSpaceSrgb = 0x73524742;  // 'sRGB'

}  // namespace

bool WriteBmp(const std::string& path, const Image& image, bool withAlpha)
{
    const uint32_t w = static_cast<uint32_t>(image.width());
    const uint32_t h = static_cast<uint32_t>(image.height());
    const uint32_t bytesPerPixel = withAlpha ? 4 : 3;
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 3 bytes make 15, rounded up to
    // 16.
    const uint32_t rowSize = (w * bytesPerPixel + 3) & ~3u;
    const uint32_t infoSize = withAlpha ? kV4HeaderSize : kInfoHeaderSize;
    const uint32_t dataOffset = kFileHeaderSize + infoSize;

    std::vector<uint8_t> out;
    out.reserve(dataOffset + rowSize * h);
    out.push_back('B');
    out.push_back('M');
    Put32(out, dataOffset + rowSize * h);
    Put32(out, 0);
    Put32(out, dataOffset);

    Put32(out, infoSize);
    Put32(out, w);
    Put32(out, h);  // positive: rows bottom first, as the image holds them
    Put16(out, 1);
    Put16(out, bytesPerPixel * 8);
    Put32(out, withAlpha ? kBiBitfields : kBiRgb);
    Put32(out, rowSize * h);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    if (withAlpha) {
        // Red, green, blue and alpha masks; they must match the B, G, R, A byte order of the pixel
        // loop, read as a little-endian 32-bit value.
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, kColourSpaceSrgb);
        for (int i = 0; i < 9 + 3; ++i)  // colour-space end points and gammas: unused
            Put32(out, 0);
    }

    for (uint32_t y = 0; y < h; ++y) {
        const size_t rowStart = out.size();
        for (uint32_t x = 0; x < w; ++x) {
            const Rgb c = image.At(static_cast<int>(x), static_cast<int>(y));
            out.push_back(static_cast<uint8_t>(ToByte(c.b)));
            out.push_back(static_cast<uint8_t>(ToByte(c.g)));
            out.push_back(static_cast<uint8_t>(ToByte(c.r)));
            if (withAlpha)
                out.push_back(static_cast<uint8_t>(ToByte(image.AlphaAt(static_cast<int>(x), static_cast<int>(y)))));
        }
        while (out.size() - rowStart < rowSize)
            out.push_back(0);
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first so the file is released even after a short write, and so a failed final
    // flush also returns false.
    return std::fclose(file) == 0 && written;
}
