#include "app/bitmap_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old header with 16-bit sides
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

uint32_t Read(const unsigned char* p, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

}  // namespace

bool IsPlausibleBitmapFile(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    unsigned char h[54] = {};
    const size_t got = std::fread(h, 1, sizeof h, file);
    long fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        fileSize = std::ftell(file);
    std::fclose(file);
    if (got < 26 || h[0] != 'B' || h[1] != 'M' || fileSize < 0)
        return false;

    const uint32_t infoSize = Read(h + 14, 4);
    int64_t width, height;
    uint32_t bits, compression = kUncompressed;
    if (infoSize == kCoreHeaderSize) {
        width = static_cast<int16_t>(Read(h + 18, 2));
        height = static_cast<int16_t>(Read(h + 20, 2));
        bits = Read(h + 24, 2);
    } else {
        if (got < 34)
            return false;
        width = static_cast<int32_t>(Read(h + 18, 4));
        height = static_cast<int32_t>(Read(h + 22, 4));
        bits = Read(h + 28, 2);
        compression = Read(h + 30, 4);
    }
    width = std::llabs(width);
    height = std::llabs(height);
    if (width < 1 || height < 1 || width > kLargestBitmapSide || height > kLargestBitmapSide || bits < 1 ||
        bits > 32)
        return false;
    if (compression != kUncompressed && compression != kBitFields)
        return true;  // run-length coded: the sides alone bound what SDL allocates
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const int64_t pixelStart = Read(h + 10, 4);
    return pixelStart >= kFileHeaderSize && pixelStart + rowBytes * height <= fileSize;
}
