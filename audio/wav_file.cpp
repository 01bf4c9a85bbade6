/*
 * Walks the chunks of a WAV file held in memory and decides whether its sound may be loaded.
 * CheckWavBytes finds the chunks, ReadFormat and CheckFormat decode and judge the format, and
 * CheckData then uses that format to limit the data length. The first failed check ends the walk
 * and leaves its reason in why.
 */
#include "audio/wav_file.h"

#include <cstring>

namespace audio_device {

namespace {

constexpr size_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderSize = 8;  // id, length
constexpr uint32_t kPlainFormatSize = 16;
constexpr uint32_t kExtensibleFormatSize = 40;
constexpr size_t kSubFormatOffset = 24;  // in an extensible format chunk

constexpr uint32_t kPcm = 1;
constexpr uint32_t kFloat = 3;
constexpr uint32_t kExtensible = 0xFFFE;

// Assembles a little-endian number byte by byte, whatever the host's byte order: 44 AC 00 00 (hex)
// gives 0xAC44, or 44100. The caller guarantees that width bytes are there, and width is at most
// 4.
uint32_t Read(const uint8_t* p, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

struct WavFormat {
    uint32_t tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
};

// Relies on the caller having checked that length bytes lie inside the buffer; here length only
// has to cover the fields read.
bool ReadFormat(const uint8_t* chunk, uint32_t length, WavFormat& f, std::string& why)
{
    if (length < kPlainFormatSize) {
        why = "its format chunk has " + std::to_string(length) + " bytes, fewer than " +
              std::to_string(kPlainFormatSize);
        return false;
    }
    f.tag = Read(chunk, 2);
    f.channels = Read(chunk + 2, 2);
    f.rate = Read(chunk + 4, 4);
    f.blockAlign = Read(chunk + 12, 2);
    f.bits = Read(chunk + 14, 2);
    if (f.tag == kExtensible) {
        if (length < kExtensibleFormatSize) {
            why = "its extensible format chunk is cut short";
            return false;
        }
        // An extensible format keeps the real tag in the first two bytes of its sub-format GUID,
        // so CheckFormat sees plain PCM or float either way.
        f.tag = Read(chunk + kSubFormatOffset, 2);
    }
    return true;
}

bool CheckFormat(const WavFormat& f, std::string& why)
{
    const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.tag == kFloat && f.bits == 32;
    if (!pcm && !floating) {
        why = "its format (" + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
              " bits) is neither plain PCM of 8, 16, 24 or 32 bits nor 32-bit float";
        return false;
    }
    if (f.channels < 1 || f.channels > kMostEffectChannels) {
        why = "it has " + std::to_string(f.channels) + " channels, not 1 to " + std::to_string(kMostEffectChannels);
        return false;
    }
    if (f.rate < kLowestEffectRate || f.rate > kHighestEffectRate) {
        why = "its rate of " + std::to_string(f.rate) + " Hz is outside " + std::to_string(kLowestEffectRate) +
              ".." + std::to_string(kHighestEffectRate);
        return false;
    }
    // A block is one sample for every channel: 2 channels of 16 bits need 2 * 16 / 8 = 4 bytes.
    if (f.blockAlign != f.channels * f.bits / 8) {
        why = "its block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
              " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

bool CheckData(const WavFormat& f, uint32_t length, std::string& why)
{
    // At 44100 Hz with 4-byte blocks the limit is 60 * 44100 * 4 = 10,584,000 bytes.
    const uint64_t longest = uint64_t{kLongestEffectSeconds} * f.rate * f.blockAlign;
    if (length > longest) {
        why = "its " + std::to_string(length) + " bytes of sound last over " + std::to_string(kLongestEffectSeconds) +
              " s";
        return false;
    }
    return true;
}

}  // namespace

bool CheckWavBytes(const uint8_t* bytes, size_t size, std::string& why)
{
    if (!bytes || size < kRiffHeaderSize || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        why = "it is not a RIFF WAVE file";
        return false;
    }
    WavFormat format;
    bool haveFormat = false;
    // Chunk by chunk up to the data; every one must lie inside the file, as
    // the loader allocates what each length claims.
    for (size_t at = kRiffHeaderSize; size - at >= kChunkHeaderSize;) {
        const uint8_t* chunk = bytes + at + kChunkHeaderSize;
        const uint32_t length = Read(bytes + at + 4, 4);
        // Cannot wrap below zero, because the loop condition leaves room for a whole chunk header.
        const size_t room = size - at - kChunkHeaderSize;
        const std::string id(reinterpret_cast<const char*>(bytes + at), 4);
        if (length > room) {
            why = "its '" + id + "' chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                  " bytes where the file holds " + std::to_string(room);
            return false;
        }
        if (id == "fmt ") {
            if (!ReadFormat(chunk, length, format, why) || !CheckFormat(format, why))
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                why = "its data come before any format chunk";
                return false;
            }
            // The first data chunk settles the result; whatever follows it is not examined.
            return CheckData(format, length, why);
        }
        // Chunks are padded to an even length.
        at += kChunkHeaderSize + length + (length & 1);
        // An odd last chunk may lack its padding byte: 3 bytes of content at offset 20 end a
        // 23-byte file, yet at becomes 24. Without this break, the unsigned size - at in the loop
        // condition would wrap to a huge value and the walk would read past the buffer.
        if (at > size)
            break;
    }
    why = "it has no data chunk";
    return false;
}

}  // namespace audio_device
