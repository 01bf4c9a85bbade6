/*
 * Follows the size fields of an XM module from block to block and adds them up, without looking at
 * the notes or samples themselves. Fields past the end read as 0, yet each step still moves on, so
 * a cut file yields a sum above its size.
 */
#include "audio/xm_extent.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kXmId[] = "Extended Module: ";
constexpr size_t kIdSize = sizeof kXmId - 1;
constexpr uint16_t kVersion104 = 0x0104;
constexpr size_t kVersionOffset = 58;
constexpr size_t kHeaderSizeOffset = 60;  // the song header's size counts from here
constexpr size_t kPatternCountOffset = 70;
constexpr size_t kInstrumentCountOffset = 72;
constexpr size_t kPatternPackedSizeOffset = 7;
constexpr size_t kInstrumentSampleCountOffset = 27;
constexpr size_t kInstrumentSampleHeaderSizeOffset = 29;
constexpr uint64_t kSampleHeaderSize = 40;

// Little-endian fields; what lies past the end reads as 0, so a cut header
// adds nothing beyond what is known.
struct Fields {
    const uint8_t* bytes;
    size_t size;

    uint64_t Read(uint64_t at, int width) const
    {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            if (at + static_cast<uint64_t>(i) < size)
                value |= static_cast<uint64_t>(bytes[at + static_cast<uint64_t>(i)]) << (8 * i);
        return value;
    }
};

}  // namespace

std::optional<uint64_t> XmExtent(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < kHeaderSizeOffset || std::memcmp(bytes, kXmId, kIdSize) != 0)
        return std::nullopt;
    const Fields f{bytes, size};
    if (f.Read(kVersionOffset, 2) != kVersion104)
        return std::nullopt;
    // A size field of 276 puts the first pattern at 60 + 276 = 336.
    uint64_t at = kHeaderSizeOffset + f.Read(kHeaderSizeOffset, 4);
    const uint64_t patterns = f.Read(kPatternCountOffset, 2);
    const uint64_t instruments = f.Read(kInstrumentCountOffset, 2);
    // Each step moves at least one byte, so the walk ends past any cut.
    for (uint64_t p = 0; p < patterns && at <= size; ++p)
        at += std::max<uint64_t>(f.Read(at, 4), 1) + f.Read(at + kPatternPackedSizeOffset, 2);
    // An instrument due exactly at the end must still be entered: it reads as zeros and adds 1,
    // giving size + 1.
    for (uint64_t i = 0; i < instruments && at <= size; ++i) {
        const uint64_t samples = f.Read(at + kInstrumentSampleCountOffset, 2);
        // A field below 40, or one cut off and read as 0, still counts as a full header.
        const uint64_t sampleHeader = std::max(f.Read(at + kInstrumentSampleHeaderSizeOffset, 4), kSampleHeaderSize);
        at += std::max<uint64_t>(f.Read(at, 4), 1);
        // All sample headers stand before the data, so the lengths are summed first: two samples
        // of 1000 and 500 bytes move at by 80, then by 1500.
        uint64_t data = 0;
        for (uint64_t s = 0; s < samples && at <= size; ++s, at += sampleHeader)
            data += f.Read(at, 4);
        at += data;
    }
    return at;
}
