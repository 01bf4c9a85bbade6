// The real executable's sound, recorded by SDL's disk audio driver: the
// start-up music, and a silent game when sound cannot start. A run ends
// once the recording holds enough sound, however long that takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "audio/sound_system.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

// Where the last stretch of `samples` lifted by at least `level` (an effect
// of constant level over the music) ends; -1 when there is none.
long EffectEnd(const std::vector<int16_t>& samples, double level)
{
    constexpr size_t kWindow = kCaptureRate / 100;
    long end = -1;
    for (size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        double sum = 0.0;
        for (size_t i = start; i < start + kWindow; ++i)
            sum += samples[i];
        if (sum / static_cast<double>(kWindow) >= level)
            end = static_cast<long>(start + kWindow);
    }
    return end;
}

// Only track 4 sounds at 261.6 Hz; the others an octave up.
int TrackNote(int track)
{
    return track == 4 ? 49 : 61;
}

class SoundEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("sound_e2e");
        data = dir + "/data";
        capture = dir + "/out.raw";
        logPath = dir + "/calls.log";
        fs::create_directories(data);
        // The game's own data, with sounds and music of the test's making.
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(BuildPath("data"), ec)) {
            const std::string name = entry.path().filename().string();
            if (name != "sfx" && name != "Music")
                fs::create_symlink(entry.path(), data + "/" + name, ec);
        }
        WriteEffectFiles(data);
        for (int track = 1; track <= 5; ++track)
            WriteFile(data + "/Music/Music" + std::to_string(track) + ".xm", MakeToneModule(TrackNote(track)));
    }
    void TearDown() override { RemoveTree(dir); }

    RunOptions Options(const std::string& audioDriver)
    {
        RunOptions o;
        o.args = {"--no-setup", "--data", data, "--fixed-step", "0.02", "--plugin", BuildPath("vorna_recording.so")};
        o.env = {{"SDL_AUDIODRIVER", audioDriver}, {"SDL_DISKAUDIOFILE", capture}};
        return o;
    }

    // True once the capture holds `frames` frames from its first sound on;
    // reads only what was added since it was last asked.
    std::function<bool()> HoldsFromFirstSound(long frames)
    {
        return [this, frames, first = -1L, scanned = 0L]() mutable {
            const long total = CaptureFrames(capture);
            if (first < 0) {
                const std::vector<int16_t> added = ReadCaptureLeft(capture, scanned, total - scanned);
                const auto sound = std::find_if(added.begin(), added.end(), [](int16_t s) { return s != 0; });
                if (sound != added.end())
                    first = scanned + (sound - added.begin());
                scanned += static_cast<long>(added.size());
            }
            return first >= 0 && total >= first + frames;
        };
    }

    // True once the capture holds an effect (a window lifted by at least
    // `level`) and `frames` frames after its end.
    std::function<bool()> HoldsAfterEffect(double level, long frames)
    {
        return [this, level, frames] {
            const std::vector<int16_t> heard = HeardFromFirstSound();
            const long end = EffectEnd(heard, level);
            return end >= 0 && static_cast<long>(heard.size()) >= end + frames;
        };
    }

    // What was heard from the first sound on.
    std::vector<int16_t> HeardFromFirstSound()
    {
        std::vector<int16_t> heard = ReadCaptureLeft(capture);
        const auto first = std::find_if(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
        return std::vector<int16_t>(first, heard.end());
    }

    std::string dir, data, capture, logPath;
};

TEST_F(SoundEndToEnd, StartUpPlaysTrackFourUntilTheEnd)
{
    RunOptions o = Options("disk");
    o.terminateWhen = HoldsFromFirstSound(FramesOf(0.5));
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<int16_t> music = HeardFromFirstSound();
    ASSERT_GE(music.size(), static_cast<size_t>(FramesOf(0.5))) << "no music in " << CaptureFrames(capture);
    EXPECT_NEAR(ZeroCrossingHertz(music), 261.6, 13.0);
    EXPECT_GT(Rms(music), 100.0);
    // No effect was asked for.
    EXPECT_LT(LargestWindowMean(music, kCaptureRate / 10), 100.0);
}

TEST_F(SoundEndToEnd, AMenuStepAddsTheClickOverTheMusic)
{
    WriteTextFile(dir + "/keys.txt", "1 Down down\n2 Down up\n");
    RunOptions o = Options("disk");
    o.args.insert(o.args.end(), {"--script", dir + "/keys.txt"});
    // Effect 0 is half a second at 1000, played at half volume. The run goes
    // on until a quarter of a second of music after it was recorded (the
    // recording's very end may hold the silence of shutting down).
    const double effectLevel = EffectLevel(TagHitEffect) / 2.0;
    o.terminateWhen = HoldsAfterEffect(effectLevel / 2, FramesOf(0.3));
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<int16_t> heard = HeardFromFirstSound();
    EXPECT_NEAR(LargestWindowMean(heard, kCaptureRate / 10), effectLevel, 60);
    // After it, the music goes on alone.
    const long end = EffectEnd(heard, effectLevel / 2);
    ASSERT_GE(end, 0) << "no effect heard";
    ASSERT_GE(static_cast<long>(heard.size()), end + FramesOf(0.3));
    const std::vector<int16_t> after(heard.begin() + end + FramesOf(0.02), heard.begin() + end + FramesOf(0.27));
    EXPECT_NEAR(ZeroCrossingHertz(after), 261.6, 13.0);
    EXPECT_LT(LargestWindowMean(after, kCaptureRate / 20), 100.0);
}

TEST_F(SoundEndToEnd, TheGamesOwnDataIsHeardAtStartUp)
{
    RunOptions o = Options("disk");
    o.args = {"--no-setup", "--fixed-step", "0.02", "--plugin", BuildPath("vorna_recording.so")};
    o.terminateWhen = HoldsFromFirstSound(FramesOf(0.5));
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<int16_t> music = HeardFromFirstSound();
    ASSERT_GE(music.size(), static_cast<size_t>(FramesOf(0.5)));
    EXPECT_GT(Rms(music), 100.0);
}

TEST_F(SoundEndToEnd, WithoutAnAudioDeviceTheGameRunsSilently)
{
    RunOptions o = Options("nonexistent");
    o.args.insert(o.args.end(), {"--frames", "10"});
    o.env.emplace_back("VORNA_RECORD_LOG", logPath);
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> names = CallNames(ReadCallLog(logPath));
    EXPECT_EQ(std::count(names.begin(), names.end(), "GFXSwapBuffer"), 10);
    EXPECT_FALSE(fs::exists(capture));
}

TEST_F(SoundEndToEnd, AMissingEffectFileLeavesTheGameSilent)
{
    fs::remove(data + "/sfx/powerup.wav");
    RunOptions o = Options("disk");
    // The sound system is decided before the first frame.
    o.args.insert(o.args.end(), {"--frames", "100"});
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("sound off"), std::string::npos) << r.output;
    EXPECT_TRUE(HeardFromFirstSound().empty());
}

}  // namespace
