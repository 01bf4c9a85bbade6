// The XM writer, read back by libxmp: header fields, patterns, notes,
// instruments, samples (delta encoding), envelopes; and the format limits.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cstring>
#include <memory>

#include "tools/audiogen/xm_writer.h"

namespace {

// A loaded module that frees itself.
struct Loaded {
    xmp_context ctx = xmp_create_context();
    // libxmp reports success as 0, so -1 stands for "not loaded" until the constructor has run.
    int result = -1;
    xmp_module_info info{};
    // A failed load doesn't throw. Tests must check `result` before they use mod() or Event(),
    // because `info` is filled only on success.
    explicit Loaded(const std::vector<uint8_t>& bytes) {
        result = xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size()));
        if (result == 0) xmp_get_module_info(ctx, &info);
    }
    // The module is released before the context that holds it, and only if it was loaded.
    ~Loaded() {
        if (result == 0) xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
    // The reference points into memory of the context, so it is valid only while this object
    // lives.
    const xmp_module& mod() const { return *info.mod; }
    // A libxmp pattern doesn't hold its cells directly: it lists a track number for each channel,
    // and the track holds the rows. The order here is channel, then row, the reverse of
    // xm::Pattern::At.
    const xmp_event& Event(int pattern, int channel, int row) const {
        const xmp_module& m = mod();
        return m.xxt[m.xxp[pattern]->index[channel]]->event[row];
    }
};

// Frames 0 and 1 are -32768 and -24849, while frames 8 and 9 are 30584 and -27033. That last step
// of -57617 doesn't fit 16 bits, so reading it back works only if writer and reader wrap alike.
xm::Sample RampSample(size_t frames, bool sixteenBit) {
    xm::Sample s;
    s.name = "ramp";
    s.sixteenBit = sixteenBit;
    for (size_t i = 0; i < frames; ++i) {
        // Large jumps between neighbours exercise wrap-around in the deltas.
        const int v = static_cast<int>((i * 7919) % 65536) - 32768;
        // Eight-bit samples keep the upper byte of the same value: -24849 becomes -98.
        if (sixteenBit) s.data16.push_back(static_cast<int16_t>(v));
        else s.data8.push_back(static_cast<int8_t>(v >> 8));
    }
    return s;
}

// A valid instrument that the tests then adjust or spoil. Its defaults matter elsewhere: the case
// with a loop past the end relies on 600 frames, and the envelope cases rely on four points.
xm::Instrument SimpleInstrument(const std::string& name, size_t frames = 600, bool sixteenBit = true) {
    xm::Instrument ins;
    ins.name = name;
    ins.samples.push_back(RampSample(frames, sixteenBit));
    ins.volumeEnvelope.enabled = true;
    ins.volumeEnvelope.sustain = true;
    // Pairs of tick and value, with ticks rising. The sustain point is an index into this list, so
    // 2 means the point at tick 20 with value 40.
    ins.volumeEnvelope.points = {{0, 0}, {4, 64}, {20, 40}, {60, 0}};
    ins.volumeEnvelope.sustainPoint = 2;
    return ins;
}

// The module to write and, at once, the values expected back. All patterns of a case have the same
// number of rows.
struct HeaderCase {
    const char* label;
    int channels;
    int patterns;
    int rows;
    int speed;
    int bpm;
    std::vector<uint8_t> orders;
    int restart;
    std::vector<std::string> instrumentNames;
};

class XmHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(XmHeaderTest, LibxmpReadsBackTheHeaderFields) {
    const HeaderCase& c = GetParam();
    xm::Module m;
    m.name = std::string("Case ") + c.label;
    m.channels = c.channels;
    m.speed = c.speed;
    m.bpm = c.bpm;
    m.orders = c.orders;
    m.restartPosition = c.restart;
    // A pattern is sized for its channel count when it is made, and must agree with the module's
    // or Validate refuses it.
    for (int p = 0; p < c.patterns; ++p) m.patterns.emplace_back(c.rows, c.channels);
    for (const std::string& n : c.instrumentNames) m.instruments.push_back(SimpleInstrument(n));
    // Checked before writing, so that a bad case fails with Validate's reason and not just with an
    // empty file.
    ASSERT_EQ(xm::Validate(m), "");
    const std::vector<uint8_t> bytes = xm::WriteXm(m);
    ASSERT_FALSE(bytes.empty());

    Loaded l(bytes);
    // Everything below reads through the loaded module, so a failed load has to end the test here.
    ASSERT_EQ(l.result, 0);
    const xmp_module& mod = l.mod();
    EXPECT_STREQ(mod.name, m.name.c_str());
    EXPECT_EQ(mod.chn, c.channels);
    // libxmp's XM loader keeps one extra, empty pattern after those of the file.
    EXPECT_EQ(mod.pat, c.patterns + 1);
    EXPECT_EQ(mod.ins, static_cast<int>(c.instrumentNames.size()));
    EXPECT_EQ(mod.spd, c.speed);
    EXPECT_EQ(mod.bpm, c.bpm);
    EXPECT_EQ(mod.len, static_cast<int>(c.orders.size()));
    EXPECT_EQ(mod.rst, c.restart);
    for (size_t i = 0; i < c.orders.size(); ++i) EXPECT_EQ(mod.xxo[i], c.orders[i]) << "order " << i;
    // Runs over the patterns of the case only and so leaves libxmp's extra one out.
    for (int p = 0; p < c.patterns; ++p) EXPECT_EQ(mod.xxp[p]->rows, c.rows);
    for (size_t i = 0; i < c.instrumentNames.size(); ++i)
        EXPECT_STREQ(mod.xxi[i].name, c.instrumentNames[i].c_str()) << "instrument " << i;
}

// The cases sit at the edges of the format: one row and 256 rows, 2 and 32 channels, an odd
// channel count, tempo 32 and 255, speed 1 and 31, no instruments, a restart at the last order,
// and an instrument name that fills its 22 characters exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmHeaderTest,
    ::testing::Values(
        HeaderCase{"Minimal", 2, 1, 1, 6, 125, {0}, 0, {}},
        HeaderCase{"FourChannels", 4, 3, 64, 3, 140, {0, 1, 2, 1, 0}, 1, {"Lead", "Bass"}},
        HeaderCase{"Wide", 32, 2, 256, 31, 255, {1, 0}, 1, {"A", "B", "C", "D", "E"}},
        HeaderCase{"OddChannels", 5, 2, 16, 1, 32, {0, 1}, 0, {"Only"}},
        HeaderCase{"LongNames", 8, 1, 32, 6, 90, {0, 0, 0}, 2, {"Twenty-two characters!"}}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.label); });

TEST(XmWriterTest, NamesLongerThanTheirFieldsAreCut) {
    xm::Module m;
    m.name = "A module name that is far too long";
    m.orders = {0};
    m.patterns.emplace_back(4, m.channels);
    m.instruments.push_back(SimpleInstrument("An instrument name longer than 22"));
    Loaded l(xm::WriteXm(m));
    ASSERT_EQ(l.result, 0);
    // The module name keeps 20 characters and the instrument name 22, with no room in the file for
    // a terminating zero.
    EXPECT_STREQ(l.mod().name, "A module name that i");
    EXPECT_STREQ(l.mod().xxi[0].name, "An instrument name lon");
}

TEST(XmWriterTest, NotesInstrumentsVolumesAndEffectsReadBackFromPackedPatterns) {
    xm::Module m;
    m.channels = 4;
    m.orders = {0, 1};
    m.patterns.emplace_back(64, 4);
    // A second pattern of another length shows that each pattern's own row count is used; row 31
    // below is its last row.
    m.patterns.emplace_back(32, 4);
    m.instruments = {SimpleInstrument("one"), SimpleInstrument("two")};
    // A full cell (written unpacked), cells with some fields, a key-off.
    m.patterns[0].At(0, 0, 4) = {49, 1, xm::VolumeColumn(40), 0x08, 0x80};
    // The arguments of At are row, channel and number of channels. A zero in a cell means that the
    // field is absent.
    m.patterns[0].At(5, 2, 4) = {61, 2, 0, 0, 0};
    m.patterns[0].At(6, 2, 4) = {xm::kKeyOff, 0, 0, 0, 0};
    m.patterns[0].At(63, 3, 4) = {0, 0, xm::VolumeColumn(64), 0, 0};
    m.patterns[1].At(31, 1, 4) = {1, 1, 0, 0x0F, 0x03};
    // The highest note, with an explicit volume of 0. VolumeColumn(0) differs from an empty volume
    // field, which would leave the volume unset.
    m.patterns[1].At(10, 0, 4) = {96, 2, xm::VolumeColumn(0), 0, 0};
    Loaded l(xm::WriteXm(m));
    ASSERT_EQ(l.result, 0);

    // libxmp numbers notes from C-0 = 13 for XM files: XM note + 12.
    const xmp_event& full = l.Event(0, 0, 0);
    EXPECT_EQ(full.note, 49 + 12);
    EXPECT_EQ(full.ins, 1);
    EXPECT_EQ(full.vol, 40 + 1);  // libxmp stores volume + 1 (0 = none)
    EXPECT_EQ(full.fxt, 0x08);
    EXPECT_EQ(full.fxp, 0x80);
    // Channel 2, row 5: the cell written above as At(5, 2, 4).
    EXPECT_EQ(l.Event(0, 2, 5).note, 61 + 12);
    EXPECT_EQ(l.Event(0, 2, 5).ins, 2);
    EXPECT_EQ(l.Event(0, 2, 6).note, XMP_KEY_OFF);
    EXPECT_EQ(l.Event(0, 3, 63).vol, 64 + 1);
    EXPECT_EQ(l.Event(0, 3, 63).note, 0);
    EXPECT_EQ(l.Event(0, 1, 0).note, 0);  // an empty cell stays empty
    EXPECT_EQ(l.Event(1, 1, 31).note, 1 + 12);
    EXPECT_EQ(l.Event(1, 1, 31).fxt, 0x0F);
    EXPECT_EQ(l.Event(1, 1, 31).fxp, 0x03);
    EXPECT_EQ(l.Event(1, 0, 10).note, 96 + 12);
    // Reads back as 1 and not 0, which proves that the explicit silence was kept apart from "no
    // volume".
    EXPECT_EQ(l.Event(1, 0, 10).vol, 0 + 1);
}

TEST(XmWriterTest, PackingWritesFullCellsUnpackedAndOthersWithAFlagByte) {
    xm::Pattern p(3, 1);
    p.cells[0] = {49, 1, 0x30, 0x0C, 0x20};
    p.cells[1] = {0, 0, 0, 0, 0};
    p.cells[2] = {50, 0, 0, 0x0F, 0};
    const std::vector<uint8_t> packed = xm::PackPattern(p, 1);
    // The first cell takes five plain bytes; its note is below 0x80, so it can't be mistaken for a
    // flag byte. The empty cell is a bare 0x80. The third has flags for note (0x01) and effect
    // type (0x08), followed by those two values; its zero parameter is left out.
    const std::vector<uint8_t> expected = {49, 1, 0x30, 0x0C, 0x20, 0x80, 0x80 | 0x01 | 0x08, 50, 0x0F};
    EXPECT_EQ(packed, expected);
}

TEST(XmWriterTest, DeltaEncodingWrapsAroundLikeTheFormatExpects) {
    // Each value is stored as its difference from the one before, starting from 0, low byte first.
    // The steps are 100, -200 (0xFF38), 32867 (0x8063) and -65535, which wraps to 0x0001.
    EXPECT_EQ(xm::DeltaEncode16({100, -100, 32767, -32768}),
              (std::vector<uint8_t>{100, 0, 0x38, 0xFF, 0x63, 0x80, 0x01, 0x00}));
    // The same in 8 bits: 10, then -20 (0xEC), 137 (0x89) and -255, which wraps to 0x01.
    EXPECT_EQ(xm::DeltaEncode8({10, -10, 127, -128}), (std::vector<uint8_t>{10, 0xEC, 0x89, 0x01}));
}

// Loop start and length count frames, not bytes, for 8-bit and 16-bit samples alike.
struct SampleCase {
    const char* label;
    bool sixteenBit;
    size_t frames;
    xm::LoopType loop;
    uint32_t loopStart, loopLength;
};

class XmSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(XmSampleTest, SampleDataLoopsAndTuningReadBack) {
    const SampleCase& c = GetParam();
    xm::Module m;
    m.orders = {0};
    m.patterns.emplace_back(4, m.channels);
    xm::Instrument ins = SimpleInstrument("sampled", c.frames, c.sixteenBit);
    ins.samples[0].loop = c.loop;
    ins.samples[0].loopStart = c.loopStart;
    ins.samples[0].loopLength = c.loopLength;
    ins.samples[0].volume = 48;
    ins.samples[0].relativeNote = -12;
    ins.samples[0].finetune = 37;
    // A copy and not a reference, because the push_back below may move the samples. It is taken
    // after the fields are set.
    const xm::Sample s = ins.samples[0];
    // A second sample, mapped to the upper half of the keyboard.
    ins.samples.push_back(RampSample(100, true));
    // Keys 48 to 95 go to sample 1, and the lower ones stay on sample 0.
    for (int k = 48; k < 96; ++k) ins.keymap[k] = 1;
    m.instruments.push_back(ins);
    ASSERT_EQ(xm::Validate(m), "");
    Loaded l(xm::WriteXm(m));
    ASSERT_EQ(l.result, 0);
    const xmp_module& mod = l.mod();
    ASSERT_EQ(mod.smp, 2);
    ASSERT_EQ(mod.xxi[0].nsm, 2);
    // An instrument's `sub` entry holds only an index; the data sits in one table shared by the
    // whole module.
    const xmp_sample& xs = mod.xxs[mod.xxi[0].sub[0].sid];
    EXPECT_EQ(xs.len, static_cast<int>(c.frames));
    EXPECT_EQ((xs.flg & XMP_SAMPLE_16BIT) != 0, c.sixteenBit);
    EXPECT_EQ((xs.flg & XMP_SAMPLE_LOOP) != 0, c.loop != xm::LoopType::None);
    EXPECT_EQ((xs.flg & XMP_SAMPLE_LOOP_BIDIR) != 0, c.loop == xm::LoopType::PingPong);
    if (c.loop != xm::LoopType::None) {
        EXPECT_EQ(xs.lps, static_cast<int>(c.loopStart));
        // libxmp stores the loop's end where the XM fields hold its length: 100 and 300 become 100
        // and 400.
        EXPECT_EQ(xs.lpe, static_cast<int>(c.loopStart + c.loopLength));
    }
    // The decoded data equals what was written (up to the loop end: libxmp
    // unrolls a ping-pong loop into the frames after it).
    const size_t compared = c.loop == xm::LoopType::None ? c.frames : c.loopStart + c.loopLength;
    for (size_t i = 0; i < compared; ++i) {
        // libxmp hands out raw bytes, so they must be read at the width of the sample before they
        // are compared.
        const int got = c.sixteenBit ? reinterpret_cast<const int16_t*>(xs.data)[i]
                                     : reinterpret_cast<const int8_t*>(xs.data)[i];
        const int want = c.sixteenBit ? s.data16[i] : s.data8[i];
        // Stops at the first difference: in delta-coded data one wrong step shifts all the frames
        // after it, and each would fail in turn.
        ASSERT_EQ(got, want) << "frame " << i;
    }
    EXPECT_EQ(mod.xxi[0].sub[0].vol, 48);
    EXPECT_EQ(mod.xxi[0].sub[0].xpo, -12);
    // The key map sends the upper notes to the second sample.
    EXPECT_EQ(mod.xxi[0].map[30].ins, 0);
    // Keys 30 and 70 lie more than an octave from the split at 48, so the check holds even if the
    // reader numbers keys an octave higher, as it does notes.
    EXPECT_EQ(mod.xxi[0].map[70].ins, 1);
}

// Both widths appear with and without a loop. The forward loop ends exactly at the last frame (200
// + 800 = 1000), and the ping-pong loop stops at 400 of 777 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmSampleTest,
    ::testing::Values(SampleCase{"Sixteen", true, 1000, xm::LoopType::None, 0, 0},
                      SampleCase{"SixteenLooped", true, 1000, xm::LoopType::Forward, 200, 800},
                      SampleCase{"EightPingPong", false, 777, xm::LoopType::PingPong, 100, 300},
                      SampleCase{"EightPlain", false, 64, xm::LoopType::None, 0, 0}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.label); });

TEST(XmWriterTest, EnvelopesFadeoutAndVibratoReadBack) {
    xm::Module m;
    m.orders = {0};
    m.patterns.emplace_back(4, m.channels);
    xm::Instrument ins = SimpleInstrument("env");
    // The envelope already has a sustain point, so both flags must survive side by side. The
    // loop's ends are point indices, like the sustain point.
    ins.volumeEnvelope.loop = true;
    ins.volumeEnvelope.loopStart = 1;
    ins.volumeEnvelope.loopEnd = 2;
    ins.panningEnvelope.enabled = true;
    ins.panningEnvelope.points = {{0, 32}, {10, 60}};
    ins.fadeout = 0x300;
    ins.vibratoType = 1;
    ins.vibratoDepth = 5;
    ins.vibratoRate = 9;
    ins.vibratoSweep = 20;
    m.instruments.push_back(ins);
    Loaded l(xm::WriteXm(m));
    ASSERT_EQ(l.result, 0);
    // `aei` is the volume envelope, `pei` the panning envelope.
    const xmp_instrument& xi = l.mod().xxi[0];
    EXPECT_EQ(xi.aei.npt, 4);
    // The mask limits the comparison to these three flags, so others that libxmp may set don't
    // matter.
    EXPECT_EQ(xi.aei.flg & (XMP_ENVELOPE_ON | XMP_ENVELOPE_SUS | XMP_ENVELOPE_LOOP),
              XMP_ENVELOPE_ON | XMP_ENVELOPE_SUS | XMP_ENVELOPE_LOOP);
    EXPECT_EQ(xi.aei.sus, 2);
    EXPECT_EQ(xi.aei.lps, 1);
    EXPECT_EQ(xi.aei.lpe, 2);
    // libxmp lays the points out flat as tick, value, tick, value. This is also why the second
    // panning point's value is read at index 3.
    const short expected[8] = {0, 0, 4, 64, 20, 40, 60, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(xi.aei.data[i], expected[i]) << "value " << i;
    EXPECT_EQ(xi.pei.npt, 2);
    EXPECT_TRUE(xi.pei.flg & XMP_ENVELOPE_ON);
    EXPECT_EQ(xi.pei.data[3], 60);
    // libxmp keeps the fadeout doubled and the vibrato depth times four.
    EXPECT_EQ(xi.rls, 0x300 * 2);
    EXPECT_EQ(xi.sub[0].vde, 5 * 4);
    EXPECT_EQ(xi.sub[0].vra, 9);
    EXPECT_EQ(xi.sub[0].vsw, 20);
}

TEST(XmWriterTest, AnInstrumentWithoutSamplesKeepsTheFollowingOnesInPlace) {
    xm::Module m;
    m.orders = {0};
    m.patterns.emplace_back(4, m.channels);
    xm::Instrument empty;
    empty.name = "silent";
    // An instrument without samples has no sample headers or data in the file. If its size were
    // written wrongly, the reader would start the third instrument at the wrong place. The 300
    // frames tell the third from the first, which has 600.
    m.instruments = {SimpleInstrument("first"), empty, SimpleInstrument("third", 300)};
    Loaded l(xm::WriteXm(m));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.mod().ins, 3);
    EXPECT_STREQ(l.mod().xxi[1].name, "silent");
    // The instrument keeps its number and name though it has no samples, so notes that refer to
    // instrument 3 still find the right one.
    EXPECT_EQ(l.mod().xxi[1].nsm, 0);
    EXPECT_STREQ(l.mod().xxi[2].name, "third");
    EXPECT_EQ(l.mod().xxs[l.mod().xxi[2].sub[0].sid].len, 300);
}

struct InvalidCase {
    const char* label;
    // Makes one change to a valid module. A plain function pointer is enough because the lambdas
    // capture nothing.
    void (*spoil)(xm::Module&);
};

class XmInvalidTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(XmInvalidTest, IsRefusedWithAReason) {
    xm::Module m;
    m.channels = 4;
    m.orders = {0};
    m.patterns.emplace_back(16, 4);
    m.instruments.push_back(SimpleInstrument("ok"));
    // The module must be valid before it is spoiled, or the refusal below would prove nothing
    // about the change.
    ASSERT_EQ(xm::Validate(m), "");
    GetParam().spoil(m);
    EXPECT_NE(xm::Validate(m), "");
    // WriteXm refuses by itself and returns no bytes, even when the caller hasn't called Validate.
    EXPECT_TRUE(xm::WriteXm(m).empty());
}

// Many cases lie one step past a limit: 33 channels where 32 pass, tempo 31 where 32 passes, 257
// rows where 256 pass. A restart at 1 is too far because the module has a single order, and note
// 98 lies just above the key-off.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmInvalidTest,
    ::testing::Values(
        InvalidCase{"TooManyChannels", [](xm::Module& m) { m.channels = 33; }},
        InvalidCase{"SlowBpm", [](xm::Module& m) { m.bpm = 31; }},
        InvalidCase{"ZeroSpeed", [](xm::Module& m) { m.speed = 0; }},
        InvalidCase{"NoOrders", [](xm::Module& m) { m.orders.clear(); }},
        InvalidCase{"OrderOfMissingPattern", [](xm::Module& m) { m.orders.push_back(1); }},
        InvalidCase{"RestartPastOrders", [](xm::Module& m) { m.restartPosition = 1; }},
        InvalidCase{"TooManyRows", [](xm::Module& m) { m.patterns[0] = xm::Pattern(257, 4); }},
        InvalidCase{"CellsDoNotMatch", [](xm::Module& m) { m.patterns[0].cells.resize(10); }},
        InvalidCase{"NoteTooHigh", [](xm::Module& m) { m.patterns[0].cells[0].note = 98; }},
        InvalidCase{"MissingInstrument", [](xm::Module& m) { m.patterns[0].cells[0].instrument = 2; }},
        InvalidCase{"LoopPastEnd", [](xm::Module& m) {
            // 500 + 101 = 601, one frame past the sample's 600.
            m.instruments[0].samples[0].loop = xm::LoopType::Forward;
            m.instruments[0].samples[0].loopStart = 500;
            m.instruments[0].samples[0].loopLength = 101;
        }},
        InvalidCase{"KeymapToMissingSample", [](xm::Module& m) { m.instruments[0].keymap[40] = 1; }},
        InvalidCase{"EnvelopeTicksBackwards", [](xm::Module& m) { m.instruments[0].volumeEnvelope.points[2].tick = 3; }},
        InvalidCase{"EnvelopeTooManyPoints", [](xm::Module& m) {
            m.instruments[0].volumeEnvelope.points.clear();
            // Thirteen points, one more than the format's twelve. Their ticks still rise and the
            // sustain point stays in range, so only the count is wrong.
            for (uint16_t i = 0; i < 13; ++i) m.instruments[0].volumeEnvelope.points.push_back({i, 10});
        }},
        InvalidCase{"SustainPastLastPoint", [](xm::Module& m) { m.instruments[0].volumeEnvelope.sustainPoint = 4; }},
        InvalidCase{"SampleVolumeTooHigh", [](xm::Module& m) { m.instruments[0].samples[0].volume = 65; }}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.label); });

}  // namespace
