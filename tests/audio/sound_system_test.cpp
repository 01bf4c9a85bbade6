// The sound system against SDL's disk audio driver: what it loads, plays and
// mixes is heard in the recorded output. Time here is output: "half a second
// later" means once the output holds half a second more.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/sound_system.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLowNote = 49;   // about 261.6 Hz
constexpr int kHighNote = 61;  // an octave up

// True when no audio output is open, neither SDL_mixer's nor SDL's.
bool OutputClosed()
{
    return Mix_QuerySpec(nullptr, nullptr, nullptr) == 0 && SDL_WasInit(SDL_INIT_AUDIO) == 0;
}

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("sound");
        capture = dir + "/out.raw";
        WriteEffectFiles(dir);
        WriteFile(dir + "/Music/Music4.xm", MakeToneModule(kLowNote));
        WriteFile(dir + "/Music/Music3.xm", MakeToneModule(kHighNote));
        previousDir = fs::current_path();
        fs::current_path(dir);
        UseDiskOutput(capture);
    }

    void TearDown() override
    {
        sound.Shutdown();
        fs::current_path(previousDir);
        RemoveTree(dir);
    }

    // What the output held over `seconds` of it, once what was asked for just
    // before has reached it.
    std::vector<int16_t> Listen(double seconds = 0.25)
    {
        return Record(CaptureFrames(capture) + kSettleFrames, FramesOf(seconds));
    }

    // Everything the output held from now over `seconds` of it.
    std::vector<int16_t> RecordFromNow(double seconds) { return Record(CaptureFrames(capture), FramesOf(seconds)); }

    std::vector<int16_t> Record(long from, long frames)
    {
        EXPECT_TRUE(WaitForCapture(capture, from + frames)) << "the output stopped";
        return ReadCaptureLeft(capture, from, frames);
    }

    // Lets `seconds` of output go by.
    void LetPlay(double seconds)
    {
        EXPECT_TRUE(WaitForCapture(capture, CaptureFrames(capture) + FramesOf(seconds))) << "the output stopped";
    }

    void ExpectTone(const std::vector<int16_t>& samples, double hertz)
    {
        ASSERT_GT(samples.size(), 2000u);
        EXPECT_GT(Rms(samples), 300.0);
        EXPECT_NEAR(ZeroCrossingHertz(samples), hertz, hertz * 0.05);
    }

    SoundSystem sound;
    std::string dir;
    std::string capture;
    fs::path previousDir;
};

TEST_F(SoundSystemTest, InitOpensTheOutputWithDefaultVolumesAndNoMusic)
{
    sound.musicVolume = 70;
    sound.effectsVolume = 90;
    ASSERT_TRUE(sound.Init(nullptr));
    EXPECT_TRUE(sound.IsEnabled());
    EXPECT_EQ(sound.musicVolume, 30);
    EXPECT_EQ(sound.effectsVolume, 50);
    EXPECT_EQ(sound.currentTrack(), SoundSystem::kNoTrack);
    const std::vector<int16_t> heard = Listen();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(PeakLevel(heard), 0);
}

TEST_F(SoundSystemTest, MusicPlaysItsTrackInALoop)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    EXPECT_EQ(sound.currentTrack(), 4);
    ExpectTone(Listen(), 261.6);
    // The module's one pattern lasts under half a second; it starts again.
    LetPlay(0.5);
    ExpectTone(Listen(), 261.6);
}

TEST_F(SoundSystemTest, MusicVolumeScalesTheMusicFromSilenceToFull)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    const double atDefault = Rms(Listen());
    sound.SetMusicVolume(100);
    const double atFull = Rms(Listen());
    sound.SetMusicVolume(0);
    const double atZero = Rms(Listen());
    EXPECT_GT(atDefault, 100.0);
    EXPECT_NEAR(atFull / atDefault, 100.0 / 30.0, 0.5);
    EXPECT_LT(atZero, 1.0);
    // The setter applies; it does not store.
    EXPECT_EQ(sound.musicVolume, 30);
}

TEST_F(SoundSystemTest, AskingForTheCurrentTrackDoesNotLoadItAgain)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    ExpectTone(Listen(), 261.6);
    // Were the file loaded again, it would now fail and leave silence.
    fs::remove("Music/Music4.xm");
    sound.PlayMusic(4);
    ExpectTone(Listen(), 261.6);
}

TEST_F(SoundSystemTest, MissingTrackGivesSilenceAndIsNotRetried)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    ExpectTone(Listen(), 261.6);

    sound.PlayMusic(2);  // no such file: the old track stops all the same
    EXPECT_EQ(sound.currentTrack(), 2);
    EXPECT_LT(Rms(Listen()), 1.0);

    WriteFile(dir + "/Music/Music2.xm", MakeToneModule(kLowNote));
    sound.PlayMusic(2);
    EXPECT_LT(Rms(Listen()), 1.0);

    sound.PlayMusic(3);
    ExpectTone(Listen(), 523.3);
}

TEST_F(SoundSystemTest, EffectsPlayAtTheGlobalEffectsVolume)
{
    ASSERT_TRUE(sound.Init(nullptr));
    // 50 of 100 is half of the mixer's full volume.
    sound.PlayEffect(TagHitEffect);
    EXPECT_NEAR(PeakLevel(RecordFromNow(0.4)), EffectLevel(TagHitEffect) / 2, 10);
    LetPlay(0.3);
    sound.SetEffectsVolume(100);
    sound.PlayEffect(PowerUpEffect);
    EXPECT_NEAR(PeakLevel(RecordFromNow(0.4)), EffectLevel(PowerUpEffect), 10);
    LetPlay(0.3);
    sound.SetEffectsVolume(0);
    sound.PlayEffect(ExplodeEffect);
    EXPECT_EQ(PeakLevel(RecordFromNow(0.4)), 0);
}

TEST_F(SoundSystemTest, EachEffectOverlapsThreeTimesAndAFourthReplacesTheOldest)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.SetEffectsVolume(100);
    for (int i = 0; i < 4; ++i)
        sound.PlayEffect(MenuClickEffect);
    // Three copies at most, each at its full level.
    EXPECT_NEAR(PeakLevel(RecordFromNow(0.4)), 3 * EffectLevel(MenuClickEffect), 20);
    LetPlay(0.3);

    // Another effect has playbacks of its own.
    for (int i = 0; i < 3; ++i) {
        sound.PlayEffect(TagHitEffect);
        sound.PlayEffect(MenuClickEffect);
    }
    EXPECT_NEAR(PeakLevel(RecordFromNow(0.4)), 3 * (EffectLevel(TagHitEffect) + EffectLevel(MenuClickEffect)), 30);
}

TEST_F(SoundSystemTest, AFourthPlaybackReplacesTheOneThatHasPlayedLongest)
{
    // One second of a constant level: copies that overlap add up.
    WriteConstantWav(dir + "/sfx/explode.wav", 3000, 1.0);
    ASSERT_TRUE(sound.Init(nullptr));
    sound.SetEffectsVolume(100);
    // Where the output was when each playback began: the waits below may
    // end late on a busy machine, so the window is found from these.
    const auto play = [&] {
        sound.PlayEffect(ExplodeEffect);
        return CaptureFrames(capture);
    };
    play();  // A, ends a second later
    LetPlay(0.4);
    play();  // B and C
    const long c = play();
    LetPlay(0.7);
    const long d = play();  // D takes A's channel (free, or the oldest)
    LetPlay(0.1);
    play();  // E replaces B or C
    // After C's end and before D's only D and E remain. A playback starts
    // at most a mixing buffer or two after the output position it was
    // begun at: the window keeps clear of both ends by more than that.
    const long slack = FramesOf(0.12);
    const long from = c + FramesOf(1.0) + slack;
    const long to = d + FramesOf(1.0) - slack;
    ASSERT_GT(to - from, FramesOf(0.1)) << "the waits ended too late to leave a window";
    EXPECT_NEAR(Rms(Record(from, to - from)), 2 * 3000, 100);
}

TEST_F(SoundSystemTest, EffectNumbersOutsideTheFourAreIgnored)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.SetEffectsVolume(100);
    sound.PlayEffect(-1);
    sound.PlayEffect(4);
    sound.PlayEffect(1000);
    EXPECT_EQ(PeakLevel(RecordFromNow(0.3)), 0);
}

TEST_F(SoundSystemTest, ShutdownStopsTheOutputAndLeavesEverythingOff)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    sound.PlayEffect(TagHitEffect);
    LetPlay(0.1);
    sound.Shutdown();
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_TRUE(OutputClosed());
    const long frames = CaptureFrames(capture);
    EXPECT_GT(frames, 0);
    sound.PlayMusic(3);
    sound.PlayEffect(TagHitEffect);
    sound.SetMusicVolume(100);
    sound.Shutdown();
    EXPECT_TRUE(OutputClosed());
    EXPECT_EQ(CaptureFrames(capture), frames);
}

TEST_F(SoundSystemTest, MissingEffectFileLeavesTheSystemOffAndSilent)
{
    fs::remove("sfx/explode.wav");
    EXPECT_FALSE(sound.Init(nullptr));
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_EQ(sound.musicVolume, 30);
    EXPECT_EQ(sound.effectsVolume, 50);
    sound.PlayMusic(4);
    sound.PlayEffect(TagHitEffect);
    EXPECT_EQ(sound.currentTrack(), SoundSystem::kNoTrack);
    // The output was closed again: nothing more is recorded.
    EXPECT_TRUE(OutputClosed());
    EXPECT_EQ(PeakLevel(ReadCaptureLeft(capture)), 0);
}

TEST_F(SoundSystemTest, UnreadableEffectFileLeavesTheSystemOff)
{
    WriteFile(dir + "/sfx/powerup.wav", "RIFF\x10\0\0\0WAVEjunk");
    EXPECT_FALSE(sound.Init(nullptr));
    EXPECT_FALSE(sound.IsEnabled());
}

TEST_F(SoundSystemTest, WithoutAnAudioDeviceEverythingIsANoOp)
{
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    EXPECT_FALSE(sound.Init(nullptr));
    EXPECT_FALSE(sound.IsEnabled());
    sound.PlayMusic(4);
    sound.PlayEffect(TagHitEffect);
    sound.SetEffectsVolume(100);
    sound.SetMusicVolume(100);
    EXPECT_EQ(sound.currentTrack(), SoundSystem::kNoTrack);
    sound.Shutdown();
    EXPECT_FALSE(fs::exists(capture));
}

TEST_F(SoundSystemTest, CanStartAgainAfterShutdown)
{
    ASSERT_TRUE(sound.Init(nullptr));
    sound.PlayMusic(4);
    sound.Shutdown();
    ASSERT_TRUE(sound.Init(nullptr));
    EXPECT_EQ(sound.currentTrack(), SoundSystem::kNoTrack);
    sound.PlayMusic(4);
    ExpectTone(Listen(), 261.6);
}

}  // namespace
