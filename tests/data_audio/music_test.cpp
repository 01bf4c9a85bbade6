// The five generated music modules, played by libxmp (the game's player)
// and by SDL2_mixer's own module loader.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/data_audio/audio_measure.h"
#include "tools/audiogen/composer.h"
#include "tools/audiogen/disk_audio_pipe.h"
#include "tools/audiogen/mix_analysis.h"
#include "tools/audiogen/repetition.h"
#include "tools/audiogen/songs.h"
#include "tests/support/run_vorna.h"

namespace {

constexpr int kRate = 44100;

std::string ModulePath(int track) {
    return std::string(VORNA_DATA_DIR_FOR_TESTS) + "/Music/Music" + std::to_string(track) + ".xm";
}

class MusicTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        bytes_ = ReadBinaryFile(ModulePath(GetParam()));
        ASSERT_FALSE(bytes_.empty()) << ModulePath(GetParam());
    }
    std::vector<uint8_t> bytes_;
};

TEST_P(MusicTest, PlaysAtLeastAMinuteBeforeItLoops) {
    const XmpRender r = RenderWithXmp(bytes_, kRate, 400.0, 1.0);
    ASSERT_TRUE(r.loaded);
    EXPECT_GE(r.durationMs, 60000);
    EXPECT_GE(r.totalTimeMs, 60000);
    ASSERT_GT(r.loopFrame, 0u) << "libxmp never counted a loop";
    const double loopSeconds = static_cast<double>(r.loopFrame) / kRate;
    EXPECT_GE(loopSeconds, 60.0);
    // libxmp's estimate and the place where it really looped agree.
    EXPECT_NEAR(loopSeconds * 1000.0, r.durationMs, 250.0);
}

TEST_P(MusicTest, IsLoudEnoughAndNeverClips) {
    const XmpRender r = RenderWithXmp(bytes_, kRate, 400.0, 0.0);
    ASSERT_TRUE(r.loaded);
    const Levels l = MeasureLevels(r.pcm);
    EXPECT_LT(l.peak, 32767 * 9 / 10) << "too close to full scale";
    EXPECT_GT(l.peak, 32767 / 4);
    EXPECT_GT(l.rms, 32767 * 0.05);  // about -26 dBFS over the whole piece
    EXPECT_LT(l.rms, 32767 * 0.3);
}

// Over one whole pass: enough of the energy above 2 kHz (hats, shakers, the
// leads' upper harmonics) and a stereo image wider than near-mono.
TEST_P(MusicTest, IsBrightAndWideOverAWholePass) {
    const XmpRender r = RenderWithXmp(bytes_, kRate, 400.0, 0.0);
    ASSERT_TRUE(r.loaded);
    const audiogen::MixFigures f = audiogen::MeasureMix(r.pcm, kRate);
    EXPECT_GE(f.brightShare, 0.08) << "too dark: centre at " << f.centroidHz << " Hz";
    EXPECT_LT(f.correlation, 0.8) << "too narrow";
}

TEST_P(MusicTest, KeepsPlayingThroughTheLoopWithoutAGap) {
    const XmpRender r = RenderWithXmp(bytes_, kRate, 400.0, 4.0);
    ASSERT_TRUE(r.loaded);
    ASSERT_GT(r.loopFrame, 0u);
    const std::vector<int16_t> mono = ToMono(r.pcm);
    const size_t window = kRate / 20;  // 50 ms
    // Nowhere after the first second does the music drop out, and least of
    // all across the jump back to the restart position.
    const double quietest = QuietestWindowRms(mono, window, kRate, mono.size());
    EXPECT_GT(quietest, 100.0);
    const double aroundWrap = QuietestWindowRms(mono, window, r.loopFrame - 2 * kRate, r.loopFrame + 2 * kRate);
    EXPECT_GT(aroundWrap, 600.0);
}

TEST_P(MusicTest, LoopsBackToItsRestartPositionOverAndOver) {
    const XmpRender r = RenderWithXmp(bytes_, kRate, 400.0, -1);
    ASSERT_TRUE(r.loaded);
    // Rendering on well past one pass keeps producing sound: the song loops
    // rather than ending.
    const std::vector<int16_t> mono = ToMono(r.pcm);
    ASSERT_GT(mono.size(), static_cast<size_t>(r.durationMs) * kRate / 1000 + 20 * kRate);
    const size_t secondPass = static_cast<size_t>(r.durationMs) * kRate / 1000 + 10 * kRate;
    EXPECT_GT(MeasureLevels(mono, secondPass, secondPass + 5 * kRate).rms, 32767 * 0.03);
}

// SDL2_mixer reads the module with its own loader and renders it into the
// disk audio driver, which writes into a pipe read here (as fast as it is
// read, faster than real time).
TEST_P(MusicTest, LoadsAndPlaysInSdlMixer) {
    const std::string dir = MakeTempDir("sdlmusic");
    audiogen::DiskAudioPipe output(dir + "/out.pipe");
    ASSERT_TRUE(output.Prepare());
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    output.DeviceOpened();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    // Ten seconds from the first sound, of which the last six are measured.
    const std::vector<int16_t> pcm = output.ReadFromFirstSound(10L * kRate, 30L * kRate);
    output.StartDraining();
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
    output.FinishDraining();
    RemoveTree(dir);

    const size_t from = 4 * kRate * 2, to = 10 * kRate * 2;
    ASSERT_GE(pcm.size(), to) << "SDL_mixer produced too little audio";
    const Levels l = MeasureLevels(pcm, from, to);
    EXPECT_GT(l.rms, 32767 * 0.02);
    EXPECT_LT(l.peak, 32767);
    // Both players give the same seconds of the piece much the same loudness:
    // neither drops an instrument, an envelope or the volume column.
    const XmpRender x = RenderWithXmp(bytes_, kRate, 10.0, -1);
    const Levels lx = MeasureLevels(x.pcm, 4 * kRate * 2, 10 * kRate * 2);
    EXPECT_NEAR(20.0 * std::log10(l.rms / lx.rms), 0.0, 4.0) << "SDL_mixer " << l.rms << ", libxmp " << lx.rms;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Music" + std::to_string(info.param); });

TEST(MusicSetTest, EachTrackHasItsOwnTempo) {
    std::vector<int> bpms;
    for (int track = 1; track <= 5; ++track) {
        const std::vector<uint8_t> bytes = ReadBinaryFile(ModulePath(track));
        ASSERT_GT(bytes.size(), 80u);
        // Default BPM: a 16-bit field at offset 78 of the header.
        bpms.push_back(bytes[78] | (bytes[79] << 8));
    }
    for (size_t i = 0; i < bpms.size(); ++i)
        for (size_t j = i + 1; j < bpms.size(); ++j) EXPECT_NE(bpms[i], bpms[j]) << "tracks " << i + 1 << " and " << j + 1;
}

// Returning sections bring their tune back over a changed accompaniment,
// an octave higher or with a new voice: few bars of a pass repeat the lead,
// arpeggio and bass of an earlier bar note for note.
TEST(MusicSetTest, FewBarsRepeatTheirTuneNoteForNote) {
    audiogen::InstrumentCache instruments;
    for (const audiogen::Song& song : audiogen::GameSongs()) {
        xm::Module module;
        ASSERT_TRUE(audiogen::Arrange(song, instruments, module)) << song.title;
        EXPECT_LE(audiogen::RepeatedBarShare(module, audiogen::kTuneChannels), 0.25) << song.title;
    }
}

}  // namespace
