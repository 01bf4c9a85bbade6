/*
 * Decides from a BMP's header whether its bytes may go to SDL, and loads the picture if so.
 * CheckBitmapBytes runs ReadHeader, CheckShape and the size limits in that order, since each step
 * relies on what the one before has established, and the first failure fills in the reason.
 * LoadBitmapFile and IsPlausibleBitmapFile both read the file into memory and put it through this
 * same check; only the former goes on to SDL.
 */
#include "app/bitmap_file.h"

#include <cstdlib>
#include <vector>

#include "plugins/common/plain_file.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelStartField = 10;
// Equal to kFileHeaderSize because the size field is the first field of the info header.
constexpr size_t kInfoSizeField = 14;

// The header forms SDL reads, by the size their first field gives.
constexpr uint32_t kCoreHeaderSize = 12;  // 16-bit unsigned sides
constexpr uint32_t kInfoHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr uint32_t kInfoHeaderSize = 40;
constexpr size_t kBitFieldMasksSize = 12;  // after a 40-byte header

constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRunLength8 = 1;
constexpr uint32_t kRunLength4 = 2;
constexpr uint32_t kBitFields = 3;

// A file holds the largest picture, its header and a full palette.
constexpr size_t kLargestBitmapFileBytes = static_cast<size_t>(kLargestBitmapPixelBytes) + (size_t{1} << 16);

// Puts a little-endian number together byte by byte, so neither the host's byte order nor the
// alignment of p matters. The bytes 2C 01 with width 2 give 0x012C, which is 300. The caller makes
// sure the bytes exist, and width may be at most 4.
uint32_t Read(const uint8_t* p, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

struct BitmapHeader {
    uint32_t infoSize = 0;
    int64_t width = 0, height = 0;  // height negative: stored top row first
    uint32_t bits = 0, compression = kUncompressed;
};

bool IsKnownInfoSize(uint32_t size)
{
    for (uint32_t known : kInfoHeaderSizes)
        if (size == known)
            return true;
    return false;
}

bool ReadHeader(const uint8_t* b, size_t size, BitmapHeader& h, std::string& why)
{
    // The extra 4 bytes cover the info size field, which is read before the full header length is
    // known.
    if (size < kFileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') {
        why = "it is not a BMP file";
        return false;
    }
    h.infoSize = Read(b + kInfoSizeField, 4);
    const uint8_t* info = b + kFileHeaderSize;
    if (h.infoSize != kCoreHeaderSize && !IsKnownInfoSize(h.infoSize)) {
        why = "its header size " + std::to_string(h.infoSize) + " is none of the BMP forms read here";
        return false;
    }
    // Has to come before the field reads below. The 12-byte form reaches exactly to the end of its
    // depth field, and the longer forms have at least 40 bytes, of which 20 are read.
    if (size < kFileHeaderSize + h.infoSize) {
        why = "it ends inside its header";
        return false;
    }
    if (h.infoSize == kCoreHeaderSize) {
        h.width = Read(info + 4, 2);
        h.height = Read(info + 6, 2);
        h.bits = Read(info + 10, 2);
    } else {
        // The cast through int32_t restores the sign: FF FF FF FF becomes -1 and not 4294967295. A
        // negative height is legal, while a negative width is refused later by CheckShape.
        h.width = static_cast<int32_t>(Read(info + 4, 4));
        h.height = static_cast<int32_t>(Read(info + 8, 4));
        h.bits = Read(info + 14, 2);
        h.compression = Read(info + 16, 4);
    }
    return true;
}

bool CheckShape(const BitmapHeader& h, std::string& why)
{
    // Taken in 64 bits, so that even a height of -2147483648 has a positive counterpart.
    const int64_t height = std::llabs(h.height);
    if (h.width < 1 || height < 1 || h.width > kLargestBitmapSide || height > kLargestBitmapSide) {
        why = "its size " + std::to_string(h.width) + " x " + std::to_string(h.height) + " is outside 1.." +
              std::to_string(kLargestBitmapSide) + " on a side";
        return false;
    }
    switch (h.bits) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            why = "its depth of " + std::to_string(h.bits) + " bits is none of 1, 2, 4, 8, 16, 24 and 32";
            return false;
    }
    // Run lengths are tied to one depth each and bit fields to 16 or 32 bits. Uncompressed pixels
    // suit every depth let through above, and any other compression number ends up refused.
    const bool suits = h.compression == kUncompressed || (h.compression == kRunLength8 && h.bits == 8) ||
                       (h.compression == kRunLength4 && h.bits == 4) ||
                       (h.compression == kBitFields && (h.bits == 16 || h.bits == 32));
    if (!suits) {
        why = "its compression " + std::to_string(h.compression) + " does not suit " + std::to_string(h.bits) +
              "-bit pixels or is not read here";
        return false;
    }
    return true;
}

// What SDL allocates for the picture: rows of whole bytes per pixel (depths
// below 8 are widened to 8), each padded to 4 bytes.
int64_t PictureBytes(const BitmapHeader& h)
{
    const int64_t pixelBytes = h.bits < 8 ? 1 : h.bits / 8;
    // Five pixels at 24 bits take 15 bytes, padded to 16; five at 4 bits are widened to 5 bytes,
    // padded to 8. CheckShape must have passed first: it bounds the sides, which keeps the product
    // small.
    return (h.width * pixelBytes + 3) / 4 * 4 * std::llabs(h.height);
}

}  // namespace

bool CheckBitmapBytes(const uint8_t* bytes, size_t size, std::string& why)
{
    if (!bytes) {
        why = "there are no bytes";
        return false;
    }
    BitmapHeader h;
    if (!ReadHeader(bytes, size, h, why) || !CheckShape(h, why))
        return false;
    // The side limit alone is not enough: 4096 x 4096 at 32 bits would take 64 MiB. A 2048 x 2048
    // picture at 32 bits takes exactly 16 MiB and still passes.
    if (PictureBytes(h) > kLargestBitmapPixelBytes) {
        why = "its picture would take " + std::to_string(PictureBytes(h)) + " bytes, over the " +
              std::to_string(kLargestBitmapPixelBytes) + " allowed";
        return false;
    }
    // The pixels follow the header (and the masks a 40-byte header leaves
    // outside itself); run-length coded ones are read as far as they go.
    const size_t headerEnd = kFileHeaderSize + h.infoSize +
                             (h.infoSize == kInfoHeaderSize && h.compression == kBitFields ? kBitFieldMasksSize : 0);
    const uint64_t pixelStart = Read(bytes + kPixelStartField, 4);
    // The upper bound also keeps the unsigned subtraction size - pixelStart below from wrapping
    // round.
    if (pixelStart < headerEnd || pixelStart > size) {
        why = "its pixels start at " + std::to_string(pixelStart) + ", outside bytes " + std::to_string(headerEnd) +
              ".." + std::to_string(size);
        return false;
    }
    if (h.compression == kRunLength8 || h.compression == kRunLength4)
        return true;
    // Rows in the file are packed at their own depth and padded to 32 bits, unlike the widened
    // rows of PictureBytes. Ten pixels at 1 bit give (10 + 31) / 32 * 4 = 4 bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(std::llabs(h.height));
    if (pixelBytes > size - pixelStart) {
        why = "it holds " + std::to_string(size - pixelStart) + " bytes of pixels where its header asks for " +
              std::to_string(pixelBytes);
        return false;
    }
    return true;
}

SDL_Surface* LoadBitmapFile(const std::string& path, std::string& why)
{
    std::vector<uint8_t> bytes;
    // SDL gets the very buffer that was checked, so a change to the file in between cannot slip
    // past the check.
    if (!ReadPlainFile(path, kLargestBitmapFileBytes, bytes, why) || !CheckBitmapBytes(bytes.data(), bytes.size(), why))
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the source, on failure too. The source only points into the vector,
    // which therefore has to live until this call returns. The caller owns the surface and frees
    // it.
    SDL_Surface* picture = source ? SDL_LoadBMP_RW(source, 1) : nullptr;
    if (!picture)
        why = std::string("SDL cannot read it: ") + SDL_GetError();
    return picture;
}

bool IsPlausibleBitmapFile(const char* path)
{
    std::vector<uint8_t> bytes;
    std::string why;
    // A null path gives false before anything is read, and the reason for a refusal is dropped.
    return path && ReadPlainFile(path, kLargestBitmapFileBytes, bytes, why) &&
           CheckBitmapBytes(bytes.data(), bytes.size(), why);
}
