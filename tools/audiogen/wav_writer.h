// Writes 16-bit PCM WAV files (RIFF, format tag 1).
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

// The bytes of a WAV file holding `frames` (interleaved when stereo).
std::vector<uint8_t> WriteWav16(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace audiogen
