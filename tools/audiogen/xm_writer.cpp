/*
 * Turns a Module into the bytes of an XM file. WriteXm first runs Validate, and the narrowing
 * casts and table lookups further on rely on the limits checked there. It then writes the song
 * header, the patterns and the instruments in order, all through one ByteWriter that appends
 * numbers low byte first. Patterns go through PackPattern and sample data through the delta
 * encoders, which return their own byte vectors. The checking functions return an empty string for
 * success and otherwise the first problem found.
 */
#include "tools/audiogen/xm_writer.h"

#include <algorithm>
#include <cstring>

namespace xm {
namespace {

// Sizes fixed by the format.
constexpr uint32_t kSongHeaderSize = 276;         // counted from offset 60
// A 4-byte size, the packing type, the row count and the packed size: 4 + 1 + 2 + 2. The packed
// data is not counted.
constexpr uint32_t kPatternHeaderSize = 9;
constexpr uint32_t kInstrumentHeaderSize = 263;   // with samples
// Ends after the sample count: 4 + 22 + 1 + 2.
constexpr uint32_t kEmptyInstrumentHeaderSize = 29;
constexpr uint32_t kSampleHeaderSize = 40;

class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v & 0xFF));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v & 0xFFFF));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // Writes the text cut or padded with zeroes to exactly `size` bytes.
    void Text(const std::string& text, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Bytes(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

std::string ValidateEnvelope(const Envelope& env, const std::string& where) {
    // Checked even when the envelope is off, because the points are written anyway:
    // WriteEnvelopePoints stops at 12, and the count byte would then promise more.
    if (env.points.size() > static_cast<size_t>(kEnvelopePoints)) return where + " has more than 12 points";
    if (!env.enabled) return {};
    if (env.points.empty()) return where + " is enabled but has no points";
    for (size_t i = 0; i < env.points.size(); ++i) {
        if (env.points[i].value > 64) return where + " has a value above 64";
        if (i > 0 && env.points[i].tick <= env.points[i - 1].tick) return where + " has ticks that do not increase";
    }
    const size_t n = env.points.size();
    if (env.sustain && env.sustainPoint >= n) return where + " has its sustain point past its last point";
    if (env.loop && (env.loopStart > env.loopEnd || env.loopEnd >= n)) return where + " has a bad loop";
    return {};
}

std::string ValidateSample(const Sample& s, const std::string& where) {
    const size_t frames = s.Frames();
    if (s.volume > 64) return where + " has a volume above 64";
    if (s.loop != LoopType::None) {
        if (s.loopLength == 0) return where + " loops over nothing";
        // Widened before adding so that, where size_t has 64 bits, large values cannot wrap round
        // and pass the test.
        if (static_cast<size_t>(s.loopStart) + s.loopLength > frames) return where + " loops past its end";
    }
    // The header stores lengths in bytes in 32 bits.
    if (frames > 0x3FFFFFFFu) return where + " is too long";
    return {};
}

std::string ValidateInstrument(const Instrument& ins, const std::string& where) {
    if (ins.samples.size() > 16) return where + " has more than 16 samples";
    if (ins.fadeout > 0xFFF) return where + " has a fadeout above 0xFFF";
    for (size_t i = 0; i < ins.samples.size(); ++i) {
        std::string e = ValidateSample(ins.samples[i], where + " sample " + std::to_string(i));
        if (!e.empty()) return e;
    }
    // Without samples the keymap is never written, so its entries do not matter.
    if (!ins.samples.empty()) {
        for (uint8_t k : ins.keymap)
            if (k >= ins.samples.size()) return where + " maps a note to a missing sample";
    }
    std::string e = ValidateEnvelope(ins.volumeEnvelope, where + " volume envelope");
    if (!e.empty()) return e;
    return ValidateEnvelope(ins.panningEnvelope, where + " panning envelope");
}

// Fills all 12 slots, 48 bytes, whatever the number of points, because the fields after them sit
// at fixed offsets.
void WriteEnvelopePoints(ByteWriter& w, const Envelope& env) {
    for (int i = 0; i < kEnvelopePoints; ++i) {
        if (i < static_cast<int>(env.points.size())) {
            w.U16(env.points[i].tick);
            w.U16(env.points[i].value);
        } else {
            w.U32(0);
        }
    }
}

uint8_t EnvelopeFlags(const Envelope& env) {
    return static_cast<uint8_t>((env.enabled ? 1 : 0) | (env.sustain ? 2 : 0) | (env.loop ? 4 : 0));
}

void WriteSampleHeader(ByteWriter& w, const Sample& s) {
    const uint32_t bytesPerFrame = s.sixteenBit ? 2 : 1;
    const bool loops = s.loop != LoopType::None;
    // The format counts lengths and loop positions in bytes, while Sample counts frames: a 16-bit
    // loop from frame 100 is stored as 200.
    w.U32(static_cast<uint32_t>(s.Frames()) * bytesPerFrame);
    w.U32(loops ? s.loopStart * bytesPerFrame : 0);
    w.U32(loops ? s.loopLength * bytesPerFrame : 0);
    w.U8(s.volume);
    w.U8(static_cast<uint8_t>(s.finetune));
    w.U8(static_cast<uint8_t>(static_cast<uint8_t>(s.loop) | (s.sixteenBit ? 0x10 : 0)));
    w.U8(s.panning);
    w.U8(static_cast<uint8_t>(s.relativeNote));
    w.U8(0);
    w.Text(s.name, 22);
}

void WriteInstrument(ByteWriter& w, const Instrument& ins) {
    const size_t start = w.Size();
    const bool hasSamples = !ins.samples.empty();
    w.U32(hasSamples ? kInstrumentHeaderSize : kEmptyInstrumentHeaderSize);
    w.Text(ins.name, 22);
    w.U8(0);
    w.U16(static_cast<uint16_t>(ins.samples.size()));
    // A reader takes the sample count of 0 as the end of this instrument, so nothing may follow.
    if (!hasSamples) return;

    w.U32(kSampleHeaderSize);
    for (uint8_t k : ins.keymap) w.U8(k);
    WriteEnvelopePoints(w, ins.volumeEnvelope);
    WriteEnvelopePoints(w, ins.panningEnvelope);
    w.U8(static_cast<uint8_t>(ins.volumeEnvelope.points.size()));
    w.U8(static_cast<uint8_t>(ins.panningEnvelope.points.size()));
    w.U8(ins.volumeEnvelope.sustainPoint);
    w.U8(ins.volumeEnvelope.loopStart);
    w.U8(ins.volumeEnvelope.loopEnd);
    w.U8(ins.panningEnvelope.sustainPoint);
    w.U8(ins.panningEnvelope.loopStart);
    w.U8(ins.panningEnvelope.loopEnd);
    w.U8(EnvelopeFlags(ins.volumeEnvelope));
    w.U8(EnvelopeFlags(ins.panningEnvelope));
    w.U8(ins.vibratoType);
    w.U8(ins.vibratoSweep);
    w.U8(ins.vibratoDepth);
    w.U8(ins.vibratoRate);
    // With a 96-note keymap the header stands at 241 bytes after this field, so 22 zeros follow.
    // The subtraction is unsigned: writing more than 263 bytes above would make it huge.
    w.U16(ins.fadeout);
    // The rest of the header is reserved.
    w.Zeros(kInstrumentHeaderSize - (w.Size() - start));

    // All headers come before the first sample's data; both loops must keep the same order, since
    // only position links data to its header.
    for (const Sample& s : ins.samples) WriteSampleHeader(w, s);
    for (const Sample& s : ins.samples) w.Bytes(s.sixteenBit ? DeltaEncode16(s.data16) : DeltaEncode8(s.data8));
}

}  // namespace

// Stores each sample as its difference from the one before, starting from 0, low byte first.
// Differences wrap modulo 65536, which a player undoes by adding with the same wrap: 300 followed
// by -32768 gives 32468, and 300 + 32468 wraps back to -32768.
std::vector<uint8_t> DeltaEncode16(const std::vector<int16_t>& data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() * 2);
    int16_t previous = 0;
    for (int16_t v : data) {
        const uint16_t delta = static_cast<uint16_t>(static_cast<uint16_t>(v) - static_cast<uint16_t>(previous));
        out.push_back(static_cast<uint8_t>(delta & 0xFF));
        out.push_back(static_cast<uint8_t>(delta >> 8));
        previous = v;
    }
    return out;
}

std::vector<uint8_t> DeltaEncode8(const std::vector<int8_t>& data) {
    std::vector<uint8_t> out;
    out.reserve(data.size());
    int8_t previous = 0;
    for (int8_t v : data) {
        out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(v) - static_cast<uint8_t>(previous)));
        previous = v;
    }
    return out;
}

// Packs the cells row by row, each behind a byte whose bit 7 is set and whose low five bits tell
// which fields follow. A cell with only note 49 and volume 64 has mask 1 + 4, so it becomes 0x85,
// 49, 64; an empty one is just 0x80. A pattern without cells packs as rows x channels empty ones.
std::vector<uint8_t> PackPattern(const Pattern& pattern, int channels) {
    std::vector<uint8_t> out;
    const size_t cellCount = static_cast<size_t>(pattern.rows) * channels;
    for (size_t i = 0; i < cellCount; ++i) {
        const Cell c = pattern.cells.empty() ? Cell{} : pattern.cells[i];
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.effectParam};
        uint8_t mask = 0;
        for (int f = 0; f < 5; ++f)
            if (fields[f] != 0) mask = static_cast<uint8_t>(mask | (1 << f));
        // With all five fields set the mask byte is left out. A reader can tell because the note
        // comes first and is at most 97, so its bit 7 is clear.
        if (mask == 0x1F) {
            out.insert(out.end(), fields, fields + 5);
            continue;
        }
        out.push_back(static_cast<uint8_t>(0x80 | mask));
        for (int f = 0; f < 5; ++f)
            if (mask & (1 << f)) out.push_back(fields[f]);
    }
    return out;
}

std::string Validate(const Module& m) {
    if (m.channels < 1 || m.channels > kMaxChannels) return "the channel count must be 1 to 32";
    if (m.speed < 1 || m.speed > 31) return "the speed must be 1 to 31 ticks a row";
    if (m.bpm < 32 || m.bpm > 255) return "the BPM must be 32 to 255";
    if (m.patterns.empty() || m.patterns.size() > static_cast<size_t>(kMaxPatterns)) return "there must be 1 to 256 patterns";
    if (m.orders.empty() || m.orders.size() > static_cast<size_t>(kMaxOrders)) return "there must be 1 to 256 orders";
    if (m.restartPosition < 0 || m.restartPosition >= static_cast<int>(m.orders.size()))
        return "the restart position is outside the order table";
    for (uint8_t o : m.orders)
        if (o >= m.patterns.size()) return "an order names a missing pattern";
    for (size_t p = 0; p < m.patterns.size(); ++p) {
        const Pattern& pat = m.patterns[p];
        if (pat.rows < 1 || pat.rows > kMaxRows) return "pattern " + std::to_string(p) + " must have 1 to 256 rows";
        // An empty cell list is allowed and stands for silence; the size check must come before
        // PackPattern reads the cells below.
        if (!pat.cells.empty() && pat.cells.size() != static_cast<size_t>(pat.rows) * m.channels)
            return "pattern " + std::to_string(p) + " does not hold rows x channels cells";
        for (const Cell& c : pat.cells) {
            if (c.note > kKeyOff) return "pattern " + std::to_string(p) + " has a note above 97";
            // Instruments count from 1 and 0 means none, so the number may equal the size.
            if (c.instrument > m.instruments.size()) return "pattern " + std::to_string(p) + " names a missing instrument";
        }
        if (PackPattern(pat, m.channels).size() > 0xFFFF) return "pattern " + std::to_string(p) + " packs to more than 64 KiB";
    }
    if (m.instruments.size() > static_cast<size_t>(kMaxInstruments)) return "there must be at most 128 instruments";
    for (size_t i = 0; i < m.instruments.size(); ++i) {
        std::string e = ValidateInstrument(m.instruments[i], "instrument " + std::to_string(i + 1));
        if (!e.empty()) return e;
    }
    return {};
}

std::vector<uint8_t> WriteXm(const Module& m) {
    // Failure shows only as an empty result; the reason comes from calling Validate.
    if (!Validate(m).empty()) return {};
    ByteWriter w;
    w.Text("Extended Module: ", 17);
    w.Text(m.name, 20);
    w.U8(0x1A);
    w.Text(m.trackerName, 20);
    w.U16(0x0104);
    w.U32(kSongHeaderSize);
    w.U16(static_cast<uint16_t>(m.orders.size()));
    w.U16(static_cast<uint16_t>(m.restartPosition));
    w.U16(static_cast<uint16_t>(m.channels));
    w.U16(static_cast<uint16_t>(m.patterns.size()));
    w.U16(static_cast<uint16_t>(m.instruments.size()));
    w.U16(m.linearFrequencies ? 1 : 0);
    w.U16(static_cast<uint16_t>(m.speed));
    w.U16(static_cast<uint16_t>(m.bpm));
    // Always writes kMaxOrders entries, since the header size is fixed; readers use the order
    // count to ignore the padding.
    for (int i = 0; i < kMaxOrders; ++i) w.U8(i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0);

    for (const Pattern& pat : m.patterns) {
        const std::vector<uint8_t> packed = PackPattern(pat, m.channels);
        w.U32(kPatternHeaderSize);
        w.U8(0);
        w.U16(static_cast<uint16_t>(pat.rows));
        w.U16(static_cast<uint16_t>(packed.size()));
        w.Bytes(packed);
    }
    for (const Instrument& ins : m.instruments) WriteInstrument(w, ins);
    return w.Take();
}

}  // namespace xm
