/*
 * Builds a complete WAV file in memory: a 44-byte header, then the samples as they come, with
 * every number stored low byte first.
 */
#include "tools/audiogen/wav_writer.h"

namespace audiogen {
namespace {

void U16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void U32(std::vector<uint8_t>& out, uint32_t v) {
    U16(out, static_cast<uint16_t>(v & 0xFFFF));
    U16(out, static_cast<uint16_t>(v >> 16));
}
void Tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> WriteWav16(const std::vector<int16_t>& samples, int channels, int rate) {
    // The count already spans all channels, so it is not multiplied by them.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    Tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    U32(out, 36 + dataBytes);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    U32(out, 16);
    U16(out, 1);  // PCM
    U16(out, static_cast<uint16_t>(channels));
    U32(out, static_cast<uint32_t>(rate));
    U32(out, static_cast<uint32_t>(rate * channels * 2));
    U16(out, static_cast<uint16_t>(channels * 2));
    U16(out, 16);
    Tag(out, "data");
    U32(out, dataBytes);
    // The cast keeps the bits, so -1 becomes FF FF.
    for (int16_t s : samples) U16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace audiogen
