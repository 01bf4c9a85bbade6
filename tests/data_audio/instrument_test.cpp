// The synthesized instruments: in tune with each other across their key
// maps, and their sample loops free of clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/data_audio/audio_measure.h"
#include "tools/audiogen/instruments.h"
#include "tools/audiogen/xm_writer.h"

namespace {

using audiogen::Timbre;

constexpr int kRate = 44100;

// A module that plays one note of the instrument at the start.
std::vector<uint8_t> OneNoteModule(const xm::Instrument& instrument, int midi) {
    xm::Module m;
    m.name = "one note";
    m.channels = 2;
    m.orders = {0};
    m.patterns.emplace_back(64, 2);
    // The note goes in row 0 of channel 0. Instrument numbers in cells count from 1, so 1 means
    // the single instrument added below, and 64 is the loudest volume.
    m.patterns[0].At(0, 0, 2) = {static_cast<uint8_t>(audiogen::XmNoteForMidi(midi)), 1, xm::VolumeColumn(64), 0, 0};
    m.instruments.push_back(instrument);
    return xm::WriteXm(m);
}

// Equal temperament from A4, MIDI 69, at 440 Hz; twelve steps double the frequency, so MIDI 57
// gives 220 Hz.
double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct TuningCase {
    Timbre timbre;
    std::vector<int> notes;  // MIDI pitches across the instrument's range
};

class InstrumentTuningTest : public ::testing::TestWithParam<TuningCase> {};

TEST_P(InstrumentTuningTest, NotesSoundAtTheirPitch) {
    const xm::Instrument instrument = audiogen::BuildInstrument(GetParam().timbre);
    for (int midi : GetParam().notes) {
        // The render has to cover the 1.2 seconds used below. A negative last argument keeps it
        // from stopping after a loop.
        const XmpRender r = RenderWithXmp(OneNoteModule(instrument, midi), kRate, 1.4, -1);
        ASSERT_TRUE(r.loaded);
        const std::vector<int16_t> mono = ToMono(r.pcm);
        // Skips the attack, the first 0.2 seconds, and keeps exactly one second: frames 8820 to
        // 52919. The iterators are valid only if the render is at least that long.
        const std::vector<int16_t> body(mono.begin() + kRate / 5, mono.begin() + kRate / 5 + kRate);
        // In near silence the centroid would describe noise, so the level is checked before the
        // pitch.
        ASSERT_GT(MeasureLevels(body).rms, 300.0) << "MIDI " << midi << " is nearly silent";
        const double target = MidiHz(midi);
        // The band reaches about 50 cents to each side, which keeps neighbouring semitones out.
        // The centroid is used because detuned voices spread around the pitch and the strongest
        // single one may be off centre.
        const double found = SpectralCentroid(body, kRate, target * 0.97, target * 1.03);
        // Six cents is about 1.5 Hz at 440 Hz.
        EXPECT_NEAR(CentsBetween(found, target), 0.0, 6.0) << audiogen::TimbreName(GetParam().timbre) << " MIDI " << midi
                                                           << ": " << found << " Hz for " << target << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Melodic, InstrumentTuningTest,
    ::testing::Values(TuningCase{Timbre::SquareLead, {60, 69, 81, 88}}, TuningCase{Timbre::SawLead, {60, 69, 81, 88}},
                      TuningCase{Timbre::Bell, {62, 74, 86}}, TuningCase{Timbre::EPiano, {55, 67, 76}},
                      TuningCase{Timbre::Pluck, {52, 60, 69, 76}}, TuningCase{Timbre::WarmPad, {52, 60, 67}},
                      TuningCase{Timbre::GlassPad, {50, 62, 70}}, TuningCase{Timbre::Strings, {52, 60, 67}},
                      TuningCase{Timbre::PluckBass, {33, 40, 47, 52}}, TuningCase{Timbre::SubBass, {33, 40, 47, 52}},
                      TuningCase{Timbre::AcidBass, {33, 40, 47, 52}}, TuningCase{Timbre::ReedLead, {60, 69, 81, 88}},
                      TuningCase{Timbre::RoundBass, {33, 40, 47, 52}}, TuningCase{Timbre::ReeseBass, {33, 40, 47, 52}}),
    [](const ::testing::TestParamInfo<TuningCase>& info) {
        std::string n = audiogen::TimbreName(info.param.timbre);
        // Test names may not contain spaces or punctuation, so these are stripped from the
        // timbre's name. The cast matters because isalnum is undefined for negative char values.
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                n.end());
        return n;
    });

class InstrumentLoopTest : public ::testing::TestWithParam<Timbre> {};

// Flat, and coloured by a song's equaliser (which must not break the loop).
TEST_P(InstrumentLoopTest, LoopsJoinWithoutAStep) {
    // Both tones are tried because equalising changes the sample values on each side of the join.
    const audiogen::Tone tones[] = {audiogen::Tone{}, audiogen::Tone{-6.0, 6.0, 2000.0, -9.0}};
    for (const audiogen::Tone& tone : tones) {
        const xm::Instrument instrument = audiogen::BuildInstrument(GetParam(), tone);
        ASSERT_FALSE(instrument.samples.empty());
        for (const xm::Sample& s : instrument.samples) {
            // One-shot samples have no join to check, so a timbre made only of them passes once it
            // is known to have samples.
            if (s.loop == xm::LoopType::None) continue;
            const std::vector<int16_t>& d = s.data16;
            // The end is exclusive: playback goes from d[end - 1] straight to d[start]. The bounds
            // check below must come before any of these reads.
            const size_t start = s.loopStart, end = s.loopStart + s.loopLength;
            ASSERT_LE(end, d.size());
            int largestStep = 0;
            // The loop's own steepest step is the yardstick, since a fixed limit would be too
            // strict for bright waves and too lax for soft ones. Starting at start + 1 leaves out
            // the step that leads into the loop. The differences are computed as int, so even
            // 32767 - (-32768) fits.
            for (size_t i = start + 1; i < end; ++i) largestStep = std::max(largestStep, std::abs(d[i] - d[i - 1]));
            const int wrapStep = std::abs(d[start] - d[end - 1]);
            EXPECT_LE(wrapStep, largestStep) << s.name << " (tone " << tone.lowDb << "/" << tone.midDb << "/"
                                             << tone.highDb << "): the loop's wrap jumps by " << wrapStep;
        }
    }
}

TEST_P(InstrumentLoopTest, IsAudibleAndBelowFullScale) {
    const xm::Instrument instrument = audiogen::BuildInstrument(GetParam());
    for (const xm::Sample& s : instrument.samples) {
        const Levels l = MeasureLevels(s.data16);
        // The lower bound is about 6 dB below full scale. The upper one refuses a sample that
        // touches the limit at either end, because the peak is an absolute value.
        EXPECT_GT(l.peak, 16000) << s.name;
        EXPECT_LT(l.peak, 32767) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(All, InstrumentLoopTest,
                         ::testing::Values(Timbre::SquareLead, Timbre::SawLead, Timbre::Bell, Timbre::EPiano, Timbre::Pluck,
                                           Timbre::WarmPad, Timbre::GlassPad, Timbre::Strings, Timbre::PluckBass,
                                           Timbre::SubBass, Timbre::AcidBass, Timbre::ReedLead, Timbre::RoundBass,
                                           Timbre::ReeseBass, Timbre::Kick, Timbre::KickHard, Timbre::KickDeep,
                                           Timbre::KickSoft, Timbre::KickTight, Timbre::Snare, Timbre::SnareHard,
                                           Timbre::SnareHall, Timbre::SnareMetal, Timbre::ClosedHat, Timbre::OpenHat,
                                           Timbre::Clap, Timbre::Crash, Timbre::Tom, Timbre::Shaker),
                         [](const ::testing::TestParamInfo<Timbre>& info) {
                             std::string n = audiogen::TimbreName(info.param);
                             // Same stripping as for the tuning tests; two timbres whose names
                             // differ only in punctuation would collide.
                             n.erase(std::remove_if(n.begin(), n.end(),
                                                    [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                     n.end());
                             return n;
                         });

TEST(InstrumentTest, DrumsPlayTheirSampleAtItsOwnRateOnMiddleC) {
    // C-4 at the sample's rate: 44100 Hz, with the format's 8363 Hz at C-4.
    const xm::Instrument kick = audiogen::BuildInstrument(Timbre::Kick);
    // Finetune counts in 1/128 of a semitone. The ratio 44100 / 8363 is about 28.78 semitones, for
    // instance a relative note of 28 with a finetune of 100.
    const double semitones = kick.samples[0].relativeNote + kick.samples[0].finetune / 128.0;
    // The tolerance of 0.3 percent is about 5 cents, well above the 0.8 cents of one finetune
    // step, so rounding to the nearest step passes.
    EXPECT_NEAR(8363.0 * std::pow(2.0, semitones / 12.0), 44100.0, 44100.0 * 0.003);
}

}  // namespace
