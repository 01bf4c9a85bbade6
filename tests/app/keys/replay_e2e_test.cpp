// Replays on the real program: a game recorded with its measured (uneven)
// frame durations plays again to the same pictures, the player gets the
// game back after the last recorded frame, a recording cut off by a crash
// still plays, and a damaged replay or one of another version is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/keys/replay_file.h"
#include "tests/support/player.h"

namespace {

constexpr const char* kVersion = "1.0.0";

// Frame durations of a recording, in order.
std::vector<double> Durations(const std::string& recording)
{
    const ReplayReading r = ReadReplayText(ReadTextFile(recording), kVersion);
    EXPECT_EQ(r.outcome, ReplayReading::Read) << r.error;
    return r.replay.frameMs;
}

std::vector<std::string> ShotArgs(const std::string& folder, const std::vector<int>& frames)
{
    std::vector<std::string> args;
    for (int f : frames)
        args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + folder + "/" + std::to_string(f) + ".png"});
    return args;
}

TEST(Replay, AGameWithUnevenFramesReplaysToTheSamePictures)
{
    // The menu, a game's title and the camera's approach: every picture
    // depends on the game clock, the environment on the seed.
    const std::string keys = "3 Enter down\n4 Enter up\n9 Space down\n10 Space up\n14 Left down\n16 Left up\n";
    const std::vector<int> shots = {2, 8, 20, 30};
    const long frames = 30;
    for (const char* renderer : {"glide", "opengl"}) {
        SCOPED_TRACE(renderer);
        PlayerHome recorder;
        const std::string recording = recorder.root + "/game.replay";
        const std::string scriptFile = recorder.root + "/keys.script";
        WriteTextFile(scriptFile, keys);
        // No fixed step and no seed: the frames take what they take.
        RunOptions o;
        o.args = {"--no-setup", "--renderer", renderer, "--frames", std::to_string(frames), "--script", scriptFile,
                  "--record", recording};
        const std::vector<std::string> recordedShots = ShotArgs(recorder.root, shots);
        o.args.insert(o.args.end(), recordedShots.begin(), recordedShots.end());
        ProcessResult r = recorder.Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<double> durations = Durations(recording);
        ASSERT_EQ(durations.size(), static_cast<size_t>(frames));
        EXPECT_GT(std::set<double>(durations.begin(), durations.end()).size(), 1u) << "frames of one length";

        PlayerHome watcher;
        o.args = {"--no-setup", "--renderer", renderer, "--frames", std::to_string(frames), "--replay", recording};
        const std::vector<std::string> replayedShots = ShotArgs(watcher.root, shots);
        o.args.insert(o.args.end(), replayedShots.begin(), replayedShots.end());
        r = watcher.Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        for (int f : shots) {
            const std::string name = "/" + std::to_string(f) + ".png";
            const std::string recorded = ReadTextFile(recorder.root + name);
            ASSERT_FALSE(recorded.empty()) << f;
            EXPECT_TRUE(ReadTextFile(watcher.root + name) == recorded) << "frame " << f << " differs";
        }
    }
}

TEST(Replay, AfterTheLastRecordedFrameTheGameIsThePlayersAndNothingOfTheirsChanged)
{
    PlayerHome recorder;
    const std::string recording = recorder.root + "/setup.replay";
    // The recorded run turns the sound up on the setup page.
    ProcessResult r = recorder.Play("3 Down down\n4 Down up\n5 Down down\n6 Down up\n7 Enter down\n8 Enter up\n"
                                    "9 Right down\n10 Right up\n",
                                    12, {"--record", recording});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(recorder.SettingsFile()));

    // The watcher's controller is pressed during the replay, where it would
    // have taken the menu past "Setup", and after it.
    PlayerHome watcher;
    WriteTextFile(watcher.root + "/pad.script", "1 attach\n4 dpdown down\n5 dpdown up\n16 dpdown down\n17 dpdown up\n");
    RunOptions o;
    o.args = {"--no-setup", "--frames", "20", "--replay", recording};
    o.env = {{"VORNA_VIRTUAL_CONTROLLER", watcher.root + "/pad.script"}, {"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"}};
    r = watcher.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<RecordedCall> calls = ReadCallLog(watcher.CallLog());
    EXPECT_EQ(HighlightedLine(calls, 12), "SOUND 6") << "the replay went its own way";
    EXPECT_EQ(HighlightedLine(calls, 15), "SOUND 6");
    EXPECT_EQ(HighlightedLine(calls, 16), "MUSIC 3") << "after the replay the controller is the player's";
    EXPECT_FALSE(std::filesystem::exists(watcher.config)) << "a replay keeps no settings of the watcher's";
}

TEST(Replay, ARecordingCutOffByACrashStillPlays)
{
    PlayerHome recorder;
    const std::string recording = recorder.root + "/crash.replay";
    // The header, then a line at a time: the keys and the frames between
    // them in the first 9 writes, then the frames 60 to a line.
    const long writes = 12;
    const size_t framesWritten = 9 + (writes - 9) * 60;
    const ProcessResult r = recorder.Play("3 Enter down\n4 Enter up\n9 Space down\n10 Space up\n", 2000,
                                          {"--record", recording},
                                          {{"LD_PRELOAD", VORNA_KILL_WHILE_SAVING},
                                           {"VORNA_KILL_FILE", "crash.replay"},
                                           {"VORNA_KILL_AT", "after-write-" + std::to_string(writes)},
                                           {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, -1) << "the recording was to be cut off: " << r.output;
    const std::vector<double> durations = Durations(recording);
    EXPECT_EQ(durations.size(), framesWritten);

    RunOptions o;
    // Unpaced: a replay plays at its recorded speed otherwise.
    o.args = {"--no-setup", "--frames", std::to_string(durations.size()), "--replay", recording, "--max-fps", "0"};
    const ProcessResult replayed = recorder.Run(o);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
}

TEST(Replay, ARecordingCutByAFullDiskPlaysItsWholeLinesAndSaysTheRestIsLost)
{
    PlayerHome recorder;
    const std::string recording = recorder.root + "/full.replay";
    // The header in one write, then a line at a time: the keys and the
    // frames between them in the first 5 writes, then the frames 60 to a
    // line; the disk fills in the middle of the third of those.
    const long fullAt = 8;
    const ProcessResult r = recorder.Play("3 Enter down\n4 Enter up\n", 600, {"--record", recording},
                                          {{"LD_PRELOAD", VORNA_KILL_WHILE_SAVING},
                                           {"VORNA_KILL_FILE", "full.replay"},
                                           {"VORNA_KILL_AT", "full-at-" + std::to_string(fullAt)},
                                           {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("stops here: No space left on device"), std::string::npos) << r.output;
    const std::string text = ReadTextFile(recording);
    ASSERT_FALSE(text.empty());
    ASSERT_NE(text.back(), '\n') << "the disk was to fill in the middle of a line";
    const ReplayReading reading = ReadReplayText(text, kVersion);
    ASSERT_EQ(reading.outcome, ReplayReading::Read) << reading.error;
    const size_t frames = reading.replay.frameMs.size();
    const std::string whole = text.substr(0, text.rfind('\n') + 1);
    const long wholeLines = std::count(whole.begin(), whole.end(), '\n');
    EXPECT_EQ(frames, ReadReplayText(whole, kVersion).replay.frameMs.size()) << "every whole line's frames";
    EXPECT_EQ(frames, 3u + 2u * 60u);

    RunOptions o;
    o.args = {"--no-setup", "--frames", std::to_string(frames), "--replay", recording};
    const ProcessResult replayed = recorder.Run(o);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find(recording + ": its last line " + std::to_string(wholeLines + 1) +
                                   " is cut short and lost: it plays up to line " + std::to_string(wholeLines)),
              std::string::npos)
        << replayed.output;
}

TEST(Replay, ADamagedReplayOrOneOfAnotherVersionIsRefusedWithExitCode2)
{
    PlayerHome player;
    Replay start;
    const std::string good = ReplayHeaderText(start, kVersion) + ReplayFrameLine(1, 16.5);
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"OtherVersion", ReplayHeaderText(start, "0.9.1") + ReplayFrameLine(1, 16.5), "recorded by vorna 0.9.1"},
        {"NotAReplay", "1 Enter down\n", "not a vorna replay"},
        {"FrameLeftOut", good + ReplayFrameLine(3, 16.5), "line 8"},
        {"Missing", "", "cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = player.root + "/" + c.name + ".replay";
        if (!c.text.empty())
            WriteTextFile(file, c.text);
        RunOptions o;
        o.args = {"--no-setup", "--frames", "3", "--replay", file};
        const ProcessResult r = player.Run(o);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("--replay"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(player.CallLog())) << "no renderer was loaded";
    }
}

TEST(Replay, AReplayBringsItsOwnKeysClockAndSeed)
{
    PlayerHome player;
    for (const char* clash : {"--record", "--script", "--seed", "--fixed-step"}) {
        RunOptions o;
        o.args = {"--replay", "any.replay", clash, std::string(clash) == "--fixed-step" ? "0.02" : "1"};
        const ProcessResult r = player.Run(o);
        EXPECT_EQ(r.exitCode, 2) << clash << ": " << r.output;
        EXPECT_NE(r.output.find(std::string("--replay cannot be combined with ") + clash), std::string::npos)
            << r.output;
    }
}

}  // namespace
