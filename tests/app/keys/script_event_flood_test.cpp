// Scripts that give one frame more events than SDL's queue holds (65535):
// every event still reaches the game, in order and before its frame, and a
// quit among them ends the game where the script says.
#include <gtest/gtest.h>

#include <sstream>

#include "app/keys/replay_file.h"
#include "tests/support/run_vorna.h"

namespace {

constexpr int kQueueCapacity = 65535;

struct Flood {
    const char* what;
    int pairs;       // "Q down" and "Q up" on frame 2, this many times
    long quitFrame;  // 0: none
    long lastFrameRun;
};

const Flood kFloods[] = {
    {"more than the queue holds, then quit on the same frame", kQueueCapacity / 2 + 5000, 2, 1},
    {"more than the queue holds, quit on the next frame", kQueueCapacity / 2 + 5000, 3, 2},
    {"twice what the queue holds, no quit", kQueueCapacity + 100, 0, 6},
};

// The keys and frames of a recorded replay.
struct Recorded {
    long keysOnFrame2 = 0, otherKeys = 0, lastFrame = 0;
    bool alternates = true;  // down, up, down, up ...
};

// The keys as the lines have them (the reader drops those of a frame that
// never ran), the frames as the reader has them.
Recorded ReadRecording(const std::string& path)
{
    Recorded r;
    const std::string text = ReadTextFile(path);
    const ReplayReading reading = ReadReplayText(text, "1.0.0");
    EXPECT_EQ(reading.outcome, ReplayReading::Read) << reading.error;
    r.lastFrame = static_cast<long>(reading.replay.frameMs.size());
    std::istringstream in(text);
    bool nextDown = true;
    for (std::string word; in >> word;) {
        if (word != "key")
            continue;
        long frame = 0;
        std::string key, state;
        in >> frame >> key >> state;
        if (frame == 2 && key == "Q") {
            ++r.keysOnFrame2;
            r.alternates = r.alternates && (state == "down") == nextDown;
            nextDown = !nextDown;
        } else {
            ++r.otherKeys;
        }
    }
    return r;
}

class ScriptEventFlood : public ::testing::TestWithParam<size_t> {};

TEST_P(ScriptEventFlood, NoEventIsLostAndTheQuitHolds)
{
    const Flood& f = kFloods[GetParam()];
    const std::string dir = MakeTempDir("script-flood");
    std::string script;
    for (int i = 0; i < f.pairs; ++i)
        script += "2 Q down\n2 Q up\n";
    if (f.quitFrame)
        script += std::to_string(f.quitFrame) + " quit\n";
    WriteTextFile(dir + "/flood.txt", script);

    RunOptions o;
    o.args = {"--no-setup", "--renderer", "glide", "--windowed", "--fixed-step", "0.02", "--frames", "6",
              "--seed",     "9",        "--data",  BuildPath("data"), "--script", dir + "/flood.txt",
              "--record",   dir + "/flood.replay"};
    o.timeoutSeconds = 600;  // only a guard against a hang
    const ProcessResult r = RunVorna(o);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;

    const Recorded recorded = ReadRecording(dir + "/flood.replay");
    EXPECT_EQ(recorded.keysOnFrame2, 2L * f.pairs);
    EXPECT_TRUE(recorded.alternates);
    EXPECT_EQ(recorded.otherKeys, 0);
    EXPECT_EQ(recorded.lastFrame, f.lastFrameRun);
    RemoveTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Floods, ScriptEventFlood, ::testing::Range(size_t{0}, std::size(kFloods)));

}  // namespace
