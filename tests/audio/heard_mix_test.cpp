// The game's own music and effects as a player hears them: the real sound
// system, mixer and module player, recorded by SDL's disk audio driver.
// At the default volumes (music 30, effects 50) the music sits no more than
// 10.5 dB under the effects, opens at once, is bright and wide, and every
// effect's loudest moment stands out over the music on small speakers; at
// volume 100 nothing clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "tests/support/run_vorna.h"
#include "tools/audiogen/mix_analysis.h"
#include "tools/audiogen/mixer_capture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr int kTrackCount = 5;
constexpr double kTrackSeconds = 20.0;   // from the first sound: the intro and what follows it
constexpr double kMostUnderEffectsDb = 10.5;
constexpr double kOpeningSeconds = 4.0;
constexpr double kOpeningWindowSeconds = 0.5;
constexpr double kDeepestOpeningDipDb = -6.0;  // against the recording's own level
constexpr double kLeastBrightShare = 0.08;
constexpr double kMostCorrelation = 0.8;
constexpr double kPassSeconds = 120.0;         // longer than any track's pass
constexpr double kLeastEffectMarginDb = 6.0;   // over the music's median moment

class HeardMix : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = BuildPath("data");
        ASSERT_TRUE(fs::exists(data + "/Music/Music1.xm")) << "the build has made no music";
        work = MakeTempDir("heard-mix");
        mixer = std::make_unique<audiogen::MixerCapture>(data, work);
        ASSERT_TRUE(mixer->Open()) << "the sound system does not start on the disk driver";
    }
    void TearDown() override
    {
        mixer.reset();
        RemoveTree(work);
    }

    // Every effect, one after another, each over its whole file.
    std::vector<int16_t> AllEffects()
    {
        std::vector<int16_t> all;
        for (int e = 0; e < SoundEffectCount; ++e) {
            const std::vector<int16_t> heard = mixer->RecordEffect(e);
            EXPECT_GE(heard.size(), static_cast<size_t>(kRate / 20) * 2) << audiogen::EffectFileName(e) << " not heard";
            all.insert(all.end(), heard.begin(), heard.end());
        }
        return all;
    }

    std::string data, work;
    std::unique_ptr<audiogen::MixerCapture> mixer;
};

TEST_F(HeardMix, AtTheDefaultVolumesEachTrackSitsUnderTheEffectsOpensAtOnceAndIsBrightAndWide)
{
    const audiogen::MixFigures effects = audiogen::MeasureMix(AllEffects(), kRate);
    for (int track = 1; track <= kTrackCount; ++track) {
        SCOPED_TRACE("Music" + std::to_string(track));
        const std::vector<int16_t> heard = mixer->RecordTrack(track, kTrackSeconds);
        ASSERT_GE(heard.size(), static_cast<size_t>(kTrackSeconds * kRate) * 2) << "the track was not heard";
        const audiogen::MixFigures music = audiogen::MeasureMix(heard, kRate);
        const double underEffects = effects.rmsDbfs - music.rmsDbfs;
        EXPECT_LE(underEffects, kMostUnderEffectsDb) << "music " << music.rmsDbfs << " dBFS, effects " << effects.rmsDbfs;
        EXPECT_GE(underEffects, 0.0) << "the music drowns the effects: music " << music.rmsDbfs << " dBFS, effects "
                                     << effects.rmsDbfs;
        EXPECT_GE(audiogen::OpeningDipDb(heard, kRate, kOpeningSeconds, kOpeningWindowSeconds), kDeepestOpeningDipDb)
            << "the track opens with near silence";
        EXPECT_GE(music.brightShare, kLeastBrightShare) << "too dark";
        EXPECT_LT(music.correlation, kMostCorrelation) << "too narrow";
        EXPECT_EQ(music.clippedSamples, 0);
    }
}

// In the band small speakers give, each effect's loudest 100 ms stands well
// over the typical 100 ms of every track: the explosion, the chime, the
// power-up and the menu click are heard over the music on a laptop.
TEST_F(HeardMix, AtTheDefaultVolumesEveryEffectStandsOverEveryTrackOnSmallSpeakers)
{
    std::vector<double> loudest;
    for (int e = 0; e < SoundEffectCount; ++e)
        loudest.push_back(audiogen::Loudest(audiogen::SpeakerMomentLevelsDb(mixer->RecordEffect(e), kRate)));
    for (int track = 1; track <= kTrackCount; ++track) {
        const double median = audiogen::Median(audiogen::SpeakerMomentLevelsDb(mixer->RecordTrack(track, kPassSeconds), kRate));
        for (int e = 0; e < SoundEffectCount; ++e)
            EXPECT_GE(loudest[static_cast<size_t>(e)] - median, kLeastEffectMarginDb)
                << audiogen::EffectFileName(e) << " over Music" << track << ": effect " << loudest[static_cast<size_t>(e)]
                << " dBFS, music " << median << " dBFS";
    }
}

TEST_F(HeardMix, AtVolumeHundredNothingClips)
{
    mixer->sound().SetMusicVolume(100);
    mixer->sound().SetEffectsVolume(100);
    EXPECT_EQ(audiogen::MeasureMix(AllEffects(), kRate).clippedSamples, 0) << "the effects clip";
    // The openings through the mixer; whole passes at full volume are
    // checked on the module player's own output (data_audio).
    constexpr double kSecondsAtFullVolume = 8.0;
    for (int track = 1; track <= kTrackCount; ++track) {
        const audiogen::MixFigures f = audiogen::MeasureMix(mixer->RecordTrack(track, kSecondsAtFullVolume), kRate);
        EXPECT_EQ(f.clippedSamples, 0) << "Music" << track << " clips";
        EXPECT_GT(f.rmsDbfs, -30.0) << "Music" << track << " at full volume is hardly heard";
    }
}

}  // namespace
