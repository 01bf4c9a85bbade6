// A look at a WAV file's chunks before the mixer reads it. SDL allocates
// what a chunk's length field claims before it reads the chunk, so a file of
// a few hundred bytes that claims a 2 GB data chunk costs 2 GB; and a
// damaged format (a rate of a few hertz) makes the conversion to the output
// rate take seconds and gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace audio_device {

// Rates and length an effect may have.
constexpr int kLowestEffectRate = 4000;
constexpr int kHighestEffectRate = 192000;
constexpr int kLongestEffectSeconds = 60;
constexpr int kMostEffectChannels = 8;

// True when the mixer may be given these bytes: a RIFF WAVE whose every
// chunk up to the data chunk lies inside the buffer, with a format chunk
// before the data that gives plain PCM (8, 16, 24 or 32 bits) or 32-bit
// float, 1 to kMostEffectChannels channels, a rate within
// kLowestEffectRate..kHighestEffectRate and a block size that matches, and
// data of at most kLongestEffectSeconds. Otherwise false with `why` naming
// the check that failed.
bool CheckWavBytes(const uint8_t* bytes, size_t size, std::string& why);

}  // namespace audio_device
