// The figures by which the mix is judged, on signals whose answer is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/audiogen/dsp.h"
#include "tools/audiogen/mix_analysis.h"
#include "tools/audiogen/repetition.h"

namespace {

constexpr int kRate = 44100;

// One second of stereo from a function of (frame, channel) in -1..1.
template <typename Wave>
std::vector<int16_t> Stereo(Wave wave, double seconds = 1.0) {
    // Samples are interleaved, left before right, so the vector holds twice as many values as
    // frames. The factor 16000 is about half of full scale and keeps a unit wave from clipping.
    std::vector<int16_t> s;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i)
        for (int channel = 0; channel < 2; ++channel)
            s.push_back(static_cast<int16_t>(std::lround(16000.0 * wave(i, channel))));
    return s;
}

// The phase comes from the frame number alone, so a tone runs on unbroken across the changes of
// level in the tests below.
double Sine(int frame, double hz) { return std::sin(dsp::kTwoPi * hz * frame / kRate); }

TEST(MixAnalysisTest, BrightnessCentreAndStereoOfKnownSignals) {
    dsp::Rng rng(7);
    // Equal powers put the centroid midway: (500 + 5000) / 2 = 2750. The tones at 300 and 700 Hz
    // complete whole cycles in one second, so their product averages to zero. The tone out of
    // phase must still give 400 Hz, which a measurement on a mono sum could not, as the channels
    // cancel.
    const struct {
        const char* name;
        std::vector<int16_t> signal;
        double brightShare, centroidHz, correlation;
    } cases[] = {
        {"500 Hz in the middle", Stereo([](int i, int) { return Sine(i, 500.0); }), 0.0, 500.0, 1.0},
        {"5 kHz in the middle", Stereo([](int i, int) { return Sine(i, 5000.0); }), 1.0, 5000.0, 1.0},
        {"equal power at 500 Hz and 5 kHz", Stereo([](int i, int) { return 0.5 * (Sine(i, 500.0) + Sine(i, 5000.0)); }),
         0.5, 2750.0, 1.0},
        {"two unrelated tones left and right", Stereo([](int i, int c) { return Sine(i, c ? 700.0 : 300.0); }), 0.0,
         500.0, 0.0},
        {"the same tone out of phase", Stereo([](int i, int c) { return c ? -Sine(i, 400.0) : Sine(i, 400.0); }), 0.0,
         400.0, -1.0},
    };
    for (const auto& c : cases) {
        const audiogen::MixFigures f = audiogen::MeasureMix(c.signal, kRate);
        EXPECT_NEAR(f.brightShare, c.brightShare, 0.01) << c.name;
        // The tolerance is relative, 10 Hz at 500 Hz but 100 Hz at 5 kHz.
        EXPECT_NEAR(f.centroidHz, c.centroidHz, c.centroidHz * 0.02) << c.name;
        EXPECT_NEAR(f.correlation, c.correlation, 0.02) << c.name;
    }
}

TEST(MixAnalysisTest, LevelsPeaksAndClippedSamples) {
    const std::vector<int16_t> sine = Stereo([](int i, int) { return Sine(i, 1000.0); });
    const audiogen::MixFigures f = audiogen::MeasureMix(sine, kRate);
    // A sine's RMS is its amplitude divided by the root of two, here about 11314, or -9.2 dBFS;
    // its peak is at -6.2.
    EXPECT_NEAR(f.rmsDbfs, 20.0 * std::log10(16000.0 / std::sqrt(2.0) / 32767.0), 0.05);
    EXPECT_NEAR(f.peakDbfs, 20.0 * std::log10(16000.0 / 32767.0), 0.05);
    EXPECT_EQ(f.clippedSamples, 0);
    std::vector<int16_t> clipped = sine;
    // Indices 10 and 11 are the left and right samples of frame 5. The expected count of 2 shows
    // that samples are counted, not frames, and that both ends of the range qualify.
    clipped[10] = 32767;
    clipped[11] = -32768;
    EXPECT_EQ(audiogen::MeasureMix(clipped, kRate).clippedSamples, 2);
    // An empty signal must be measurable too, with nothing counted.
    EXPECT_EQ(audiogen::MeasureMix({}, kRate).clippedSamples, 0);
}

TEST(MixAnalysisTest, AnOpeningDipIsMeasuredAgainstTheWholeLevel) {
    // Two quiet seconds (a tenth of the level) before eight loud ones.
    const std::vector<int16_t> late = Stereo([](int i, int) { return Sine(i, 440.0) * (i < 2 * kRate ? 0.1 : 1.0); }, 10.0);
    // StereoRms takes its limits in frames, hence half the vector's size. The whole level is
    // sqrt((2 * 0.01 + 8) / 10), about 0.896 of the loud part, so the expected dip is about -19
    // dB.
    const double whole = audiogen::StereoRms(late, 0, late.size() / 2);
    const double quiet = audiogen::StereoRms(late, 0, kRate);
    EXPECT_NEAR(audiogen::OpeningDipDb(late, kRate, 4.0, 0.5), 20.0 * std::log10(quiet / whole), 0.1);
    const std::vector<int16_t> even = Stereo([](int i, int) { return Sine(i, 440.0); }, 10.0);
    EXPECT_NEAR(audiogen::OpeningDipDb(even, kRate, 4.0, 0.5), 0.0, 0.1);
}

TEST(MixAnalysisTest, TheSpeakerBandKeepsTheMiddleAndDropsTheEnds) {
    const double full = 20.0 * std::log10(16000.0 / std::sqrt(2.0) / 32767.0);
    const struct {
        // The -200 only demands a finite level; for the two outer tones the upper bound is the
        // real test.
        double hz, leastDb, mostDb;  // against the tone's own level
    } cases[] = {{1000.0, -0.3, 0.3}, {40.0, -200.0, -25.0}, {16000.0, -200.0, -15.0}};
    for (const auto& c : cases) {
        const std::vector<int16_t> tone = Stereo([&](int i, int) { return Sine(i, c.hz); });
        const std::vector<double> levels = audiogen::SpeakerMomentLevelsDb(tone, kRate);
        // Ten moments to a second, so each lasts 0.1 seconds or 4410 frames.
        ASSERT_EQ(levels.size(), 10u) << c.hz;
        // The last moment, past the filters' settling.
        EXPECT_GE(levels.back() - full, c.leastDb) << c.hz << " Hz";
        EXPECT_LE(levels.back() - full, c.mostDb) << c.hz << " Hz";
    }
    // A sound shorter than a moment is measured as if silence followed.
    const std::vector<int16_t> blip = Stereo([](int i, int) { return Sine(i, 1000.0); }, 0.05);
    const std::vector<double> blipLevels = audiogen::SpeakerMomentLevelsDb(blip, kRate);
    ASSERT_EQ(blipLevels.size(), 1u);
    // The 0.05 second tone fills half a moment and the rest counts as silence, which halves the
    // power: about -3 dB. The wider tolerance leaves room for the filters' settling, which a sound
    // this short can't avoid.
    EXPECT_NEAR(blipLevels[0] - full, 10.0 * std::log10(0.5), 0.5);
}

TEST(MixAnalysisTest, LoudnessSpreadIsTheDeviationOfTheSecondsLevels) {
    // Seconds alternating between full and half amplitude: 6 dB apart, so
    // each lies 3 dB from their mean.
    const std::vector<int16_t> alternating =
        Stereo([](int i, int) { return Sine(i, 440.0) * ((i / kRate) % 2 ? 0.5 : 1.0); }, 10.0);
    // Half amplitude is 6.02 dB down, so the deviation is 3.01 dB. This expects division by the
    // number of seconds, not by one less.
    EXPECT_NEAR(audiogen::LoudnessSpreadDb(alternating, kRate), 20.0 * std::log10(2.0) / 2.0, 0.05);
    const std::vector<int16_t> even = Stereo([](int i, int) { return Sine(i, 440.0); }, 10.0);
    EXPECT_NEAR(audiogen::LoudnessSpreadDb(even, kRate), 0.0, 0.01);
    // Silent seconds do not count.
    const std::vector<int16_t> gaps = Stereo([](int i, int) { return (i / kRate) % 2 ? 0.0 : Sine(i, 440.0); }, 10.0);
    EXPECT_NEAR(audiogen::LoudnessSpreadDb(gaps, kRate), 0.0, 0.01);
}

TEST(MixAnalysisTest, SpectraFallInTheirThirdOctaveBandsAndDifferOnlyByColour) {
    const struct {
        double hz;
        // Three bands make an octave. With 100 Hz at band 3 the scale starts near 50 Hz, which
        // puts band 13 at about 1008 Hz and band 19 at about 4032 Hz.
        int band;  // centre kLowestBandHz * 2^(band / 3)
    } tones[] = {{100.0, 3}, {1000.0, 13}, {4000.0, 19}};
    for (const auto& t : tones) {
        const std::vector<double> bands =
            audiogen::ThirdOctaveSpectrumDb(Stereo([&](int i, int) { return Sine(i, t.hz); }), kRate);
        ASSERT_EQ(bands.size(), static_cast<size_t>(audiogen::kThirdOctaveBands));
        EXPECT_EQ(std::max_element(bands.begin(), bands.end()) - bands.begin(), t.band) << t.hz << " Hz";
    }
    std::vector<double> flat(audiogen::kThirdOctaveBands, -10.0), louder = flat, oneBand = flat;
    // A uniform gain shifts each band equally, so it vanishes once the mean difference is removed.
    for (double& b : louder) b += 6.0;
    oneBand.back() += 10.0;
    EXPECT_NEAR(audiogen::SpectralDistanceDb(flat, louder), 0.0, 1e-9) << "a louder copy has the same colour";
    // One band of 25 raised by 10 dB: 10 * sqrt(24) / 25.
    EXPECT_NEAR(audiogen::SpectralDistanceDb(flat, oneBand), 10.0 * std::sqrt(24.0) / 25.0, 1e-9);
}

TEST(RepetitionTest, CountsBarsThatRepeatAnEarlierOneOnTheGivenChannels) {
    xm::Module m;
    m.channels = 2;
    xm::Pattern p(64, 2);  // four bars: A, A, A with another note on channel 1, B
    for (int bar = 0; bar < 4; ++bar) p.At(bar * 16, 0, 2).note = bar == 3 ? 50 : 49;
    // Row 36 lies inside the third bar, so that bar repeats the first on channel 0 but is new when
    // channel 1 is compared as well.
    p.At(2 * 16 + 4, 1, 2).note = 61;
    m.patterns.push_back(p);
    // The single pattern is played twice, making eight bars. Bars are counted as played, so the
    // whole second pass consists of repeats.
    m.orders = {0, 0};
    // Channel 0: of eight bars only A and B are new. Both channels: A, A+, B.
    EXPECT_DOUBLE_EQ(audiogen::RepeatedBarShare(m, {0}), 6.0 / 8.0);
    EXPECT_DOUBLE_EQ(audiogen::RepeatedBarShare(m, {0, 1}), 5.0 / 8.0);
}

}  // namespace
