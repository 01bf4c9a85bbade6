// The four generated sound effects: they load in SDL2_mixer and SDL, are
// audible without clipping, and each suits the place where it plays.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/data_audio/audio_measure.h"

namespace {

// Reads the sound files from the build's data folder and judges them by measured numbers, not by
// ear. LoadWithSdl decodes a file and folds it to mono, and the resulting Wav feeds every check of
// length, level and tone. The parameterized tests put the four files through the same checks of
// format, loudness and mixer loading, with length limits for each file. The character tests then
// take one file at a time and compare parts of it, or its share of low frequencies.
std::string EffectPath(const std::string& name) { return std::string(VORNA_DATA_DIR_FOR_TESTS) + "/sfx/" + name; }

// A WAV read with SDL_LoadWAV, as mono 16-bit values.
struct Wav {
    // Tells a failed read from a file in another sample format: the latter is loaded but leaves
    // `mono` empty.
    bool loaded = false;
    SDL_AudioSpec format{};
    std::vector<int16_t> mono;
    // `mono` holds one value per frame, so 22050 values at 44100 Hz give 0.5 s. The check on freq
    // covers a Wav that never loaded, whose format is all zero.
    double Seconds() const { return format.freq > 0 ? static_cast<double>(mono.size()) / format.freq : 0.0; }
};

// Returns a Wav with `loaded` false when SDL can't read the file; the reason is then in
// SDL_GetError().
Wav LoadWithSdl(const std::string& path) {
    Wav w;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &w.format, &data, &length)) return w;
    w.loaded = true;
    if (w.format.format == AUDIO_S16LSB && w.format.channels >= 1) {
        // `length` counts bytes: 8820 bytes of 16-bit stereo are 4410 samples, or 2205 frames.
        const size_t frames = length / 2 / w.format.channels;
        const int16_t* s = reinterpret_cast<const int16_t*>(data);
        for (size_t i = 0; i < frames; ++i) {
            int sum = 0;
            for (int c = 0; c < w.format.channels; ++c) sum += s[i * w.format.channels + c];
            // The average of the channels, summed as int, fits 16 bits again: 30000 and 20000 sum
            // to 50000 and give 25000.
            w.mono.push_back(static_cast<int16_t>(sum / w.format.channels));
        }
    }
    // SDL owns this buffer, so it is released only after the samples have been copied out.
    SDL_FreeWAV(data);
    return w;
}

// One effect and its limits. `use` only explains a failed length check; both limits are inclusive.
struct EffectCase {
    const char* file;
    const char* use;
    double minSeconds, maxSeconds;
};

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, LoadsWithSdlAsSixteenBitPcmOfASensibleLength) {
    const Wav w = LoadWithSdl(EffectPath(GetParam().file));
    ASSERT_TRUE(w.loaded) << SDL_GetError();
    EXPECT_EQ(w.format.format, AUDIO_S16LSB);
    EXPECT_TRUE(w.format.freq == 44100 || w.format.freq == 22050) << w.format.freq;
    EXPECT_TRUE(w.format.channels == 1 || w.format.channels == 2);
    EXPECT_GE(w.Seconds(), GetParam().minSeconds) << GetParam().use;
    EXPECT_LE(w.Seconds(), GetParam().maxSeconds) << GetParam().use;
}

TEST_P(EffectTest, IsAudibleAndNotClipped) {
    const Wav w = LoadWithSdl(EffectPath(GetParam().file));
    ASSERT_TRUE(w.loaded);
    const Levels l = MeasureLevels(w.mono);
    // In whole numbers the peak must lie between 10922 and 31128, both excluded, and the RMS on
    // the next lines above about 655.
    EXPECT_LT(l.peak, 32767 * 95 / 100);
    EXPECT_GT(l.peak, 32767 / 3);
    EXPECT_GT(l.rms, 32767 * 0.02);
    // It starts and ends quietly: no click at either end.
    EXPECT_LT(std::abs(w.mono.front()), 500);
    EXPECT_LT(std::abs(w.mono.back()), 500);
}

TEST_P(EffectTest, LoadsInSdlMixer) {
    // SDL reads this variable when audio starts, so it must be set before SDL_Init. The dummy
    // driver lets the test run on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mix_LoadWAV converts to the format of the open device, so the device has to be opened before
    // the file is loaded.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV(EffectPath(GetParam().file).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // Converted to the device's 16-bit stereo: four bytes a frame.
    const Wav w = LoadWithSdl(EffectPath(GetParam().file));
    const double expectedBytes = w.Seconds() * 44100 * 4;
    // The tolerance is 1764 bytes, or 10 ms, which leaves room for rounding when the rate is
    // converted.
    EXPECT_NEAR(static_cast<double>(chunk->alen), expectedBytes, 44100 * 4 * 0.01);
    // The chunk goes first, while the mixer that made it is still open.
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Files, EffectTest,
    ::testing::Values(EffectCase{"taghit.wav", "effect 0, the menu click", 0.02, 0.15},
                      EffectCase{"menuclick.wav", "effect 1, the tag chime", 0.3, 1.5},
                      EffectCase{"explode.wav", "effect 2, an explosion", 0.7, 2.0},
                      EffectCase{"powerup.wav", "effect 3, the RAGE power-up", 0.6, 1.5}),
    [](const ::testing::TestParamInfo<EffectCase>& info) {
        std::string n = info.param.file;
        // GoogleTest allows no dot in a test name, so "taghit.wav" becomes "taghit".
        return n.substr(0, n.find('.'));
    });

// Share of the signal's power that a one-pole low-pass at `cutoff` keeps.
double LowShare(const std::vector<int16_t>& x, double rate, double cutoff) {
    // The filter's step per sample: a cutoff of 300 Hz at 44100 Hz gives about 0.042, so `y` moves
    // 4.2% of the way to each new sample.
    const double a = 1.0 - std::exp(-2.0 * 3.14159265358979323846 * cutoff / rate);
    double y = 0.0, low = 0.0, all = 0.0;
    for (int16_t v : x) {
        y += a * (v - y);
        low += y * y;
        all += static_cast<double>(v) * v;
    }
    // Silence has no power to share out; returning 0 avoids dividing by zero.
    return all > 0.0 ? low / all : 0.0;
}

TEST(EffectCharacterTest, TheMenuClickIsShortAndCrisp) {
    const Wav w = LoadWithSdl(EffectPath("taghit.wav"));
    ASSERT_TRUE(w.loaded);
    // At 22050 Hz this is 661 frames, the fraction being dropped.
    const size_t first30ms = static_cast<size_t>(0.03 * w.format.freq);
    const double early = MeasureLevels(w.mono, 0, first30ms).rms;
    const double late = MeasureLevels(w.mono, first30ms, w.mono.size()).rms;
    // A ratio of 4 in RMS is about 12 dB.
    EXPECT_GT(early, 4.0 * late) << "the click should be over almost at once";
    EXPECT_LT(LowShare(w.mono, w.format.freq, 300.0), 0.1) << "the click should have no boom";
}

TEST(EffectCharacterTest, TheTagChimeIsBrightAndRinging) {
    const Wav w = LoadWithSdl(EffectPath("menuclick.wav"));
    ASSERT_TRUE(w.loaded);
    EXPECT_LT(LowShare(w.mono, w.format.freq, 400.0), 0.1) << "the chime should be bright";
    // It rings on: still sounding after a quarter of a second.
    const size_t quarter = static_cast<size_t>(0.25 * w.format.freq);
    // Measures the 100 ms from 0.25 s to 0.35 s; the RMS there must exceed about 983.
    EXPECT_GT(MeasureLevels(w.mono, quarter, quarter + w.format.freq / 10).rms, 32767 * 0.03);
}

TEST(EffectCharacterTest, TheExplosionRumblesAndDecays) {
    const Wav w = LoadWithSdl(EffectPath("explode.wav"));
    ASSERT_TRUE(w.loaded);
    EXPECT_GT(LowShare(w.mono, w.format.freq, 200.0), 0.3) << "the explosion should carry a low rumble";
    const size_t tenth = static_cast<size_t>(w.format.freq / 10);
    const double start = MeasureLevels(w.mono, 0, 2 * tenth).rms;
    // The last 0.2 s against the first 0.2 s. The sizes are unsigned, so the sound must last at
    // least 0.2 s for the subtraction to hold.
    const double end = MeasureLevels(w.mono, w.mono.size() - 2 * tenth, w.mono.size()).rms;
    EXPECT_GT(start, 8.0 * end) << "the explosion should die away";
}

TEST(EffectCharacterTest, ThePowerUpRises) {
    const Wav w = LoadWithSdl(EffectPath("powerup.wav"));
    ASSERT_TRUE(w.loaded);
    const size_t n = w.mono.size();
    // Skips the first twentieth, so that the attack doesn't count as pitch. The two slices are a
    // fifth and a quarter of the sound, which is fine because LowShare is a ratio.
    const std::vector<int16_t> early(w.mono.begin() + n / 20, w.mono.begin() + n / 4);
    const std::vector<int16_t> late(w.mono.begin() + n / 2, w.mono.begin() + 3 * n / 4);
    // The dominant pitch climbs: the early part has more low energy.
    EXPECT_GT(LowShare(early, w.format.freq, 500.0), 2.0 * LowShare(late, w.format.freq, 500.0));
    // Energetic: loud all the way through its main part.
    EXPECT_GT(MeasureLevels(late).rms, 32767 * 0.1);
}

}  // namespace
