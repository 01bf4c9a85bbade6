// A small writer for FastTracker 2 extended modules (XM, format version 1.04).
//
// The caller describes a module in memory (header fields, patterns as rows of
// cells, instruments with their samples and envelopes); WriteXm turns it into
// the bytes of an .xm file. Nothing here knows about composition or synthesis.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

// Note numbers of the pattern cells: 1 is C-0, 49 is C-4, 96 is B-7.
constexpr uint8_t kNoNote = 0;
constexpr uint8_t kKeyOff = 97;
constexpr int kMaxChannels = 32;
constexpr int kMaxRows = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxInstruments = 128;
constexpr int kMaxOrders = 256;
constexpr int kEnvelopePoints = 12;

// One cell of a pattern. Zero in a field means "nothing there", as in the file.
struct Cell {
    uint8_t note = kNoNote;      // 1..96, or kKeyOff
    uint8_t instrument = 0;      // 1..128, 0 = none
    uint8_t volume = 0;          // volume column byte: 0x10..0x50 sets volume 0..64
    uint8_t effect = 0;          // effect type
    uint8_t effectParam = 0;     // effect parameter
};

// The volume column byte that sets a channel volume of 0..64.
constexpr uint8_t VolumeColumn(int volume) {
    return static_cast<uint8_t>(0x10 + (volume < 0 ? 0 : volume > 64 ? 64 : volume));
}

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row-major; empty means all empty

    Pattern() = default;
    Pattern(int rowCount, int channelCount)
        : rows(rowCount), cells(static_cast<size_t>(rowCount) * channelCount) {}
    Cell& At(int row, int channel, int channelCount) {
        return cells[static_cast<size_t>(row) * channelCount + channel];
    }
};

enum class LoopType : uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct Sample {
    std::string name;              // at most 22 characters are kept
    bool sixteenBit = true;
    std::vector<int16_t> data16;   // used when sixteenBit
    std::vector<int8_t> data8;     // used otherwise
    uint32_t loopStart = 0;        // in sample frames
    uint32_t loopLength = 0;       // in sample frames; 0 = no loop
    LoopType loop = LoopType::None;
    uint8_t volume = 64;           // 0..64
    int8_t finetune = 0;           // -128..127, 1/128 semitone
    uint8_t panning = 128;         // 0..255
    int8_t relativeNote = 0;       // semitones added to the played note

    size_t Frames() const { return sixteenBit ? data16.size() : data8.size(); }
};

struct EnvelopePoint {
    uint16_t tick = 0;   // ticks since the note started
    uint16_t value = 0;  // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;  // up to 12, ticks increasing
    bool enabled = false;
    bool sustain = false;
    bool loop = false;
    uint8_t sustainPoint = 0;
    uint8_t loopStart = 0;
    uint8_t loopEnd = 0;
};

struct Instrument {
    std::string name;                  // at most 22 characters are kept
    std::vector<Sample> samples;       // up to 16
    std::array<uint8_t, 96> keymap{};  // sample index for each of the 96 notes
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    uint8_t vibratoType = 0;           // 0 sine, 1 square, 2 ramp down, 3 ramp up
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
    uint16_t fadeout = 0;              // volume lost per tick after key-off, 0..0xFFF
};

struct Module {
    std::string name;                        // at most 20 characters are kept
    std::string trackerName = "Vorna audiogen";
    int channels = 8;                        // 1..32
    int speed = 6;                           // default ticks per row (the file's "tempo")
    int bpm = 125;                           // default beats per minute, 32..255
    bool linearFrequencies = true;
    int restartPosition = 0;                 // order index the song jumps to after its end
    std::vector<uint8_t> orders;             // pattern numbers, 1..256 entries
    std::vector<Pattern> patterns;           // 1..256
    std::vector<Instrument> instruments;     // 0..128
};

// Checks the limits of the format. Returns an empty string when the module
// can be written, otherwise a sentence naming the first problem.
std::string Validate(const Module& module);

// The bytes of the .xm file. The module must pass Validate (checked again
// here: an invalid module gives an empty vector).
std::vector<uint8_t> WriteXm(const Module& module);

// Turns the samples of a 16-bit or 8-bit sample into the delta encoding that
// XM files store (each value the difference to the one before it).
std::vector<uint8_t> DeltaEncode16(const std::vector<int16_t>& data);
std::vector<uint8_t> DeltaEncode8(const std::vector<int8_t>& data);

// Packs one pattern's cells the way XM stores them: a cell that uses every
// field is written as its five bytes, any other as a flag byte (high bit set,
// one bit per present field) and the present fields.
std::vector<uint8_t> PackPattern(const Pattern& pattern, int channels);

}  // namespace xm
