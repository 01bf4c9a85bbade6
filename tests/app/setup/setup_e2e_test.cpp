// The real executable with its setup window: what is chosen there is what
// the game opens, and quitting there loads no renderer at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"

namespace {

// Each test gets its own temporary folder and call log, so the calls it reads come from its own
// runs.
class SetupEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("setup_e2e");
        logPath = dir + "/calls.log";
    }
    void TearDown() override { RemoveTree(dir); }

    // Plays `keys` into the setup window of the real program, with the recording plug-in as
    // renderer and a run of three frames. `extra` goes after the fixed arguments.
    ProcessResult Run(const std::string& keys, std::vector<std::string> extra = {})
    {
        RunOptions o;
        o.args = {"--fixed-step", "0.02", "--frames", "3", "--plugin", BuildPath("vorna_recording.so")};
        o.args.insert(o.args.end(), extra.begin(), extra.end());
        o.env = {{"VORNA_RECORD_LOG", logPath}, {"VORNA_SETUP_KEYS", keys}};
        return RunVorna(o);
    }

    // Gives the arguments of the first recorded window opening, or an empty list if there was
    // none, which then fails the comparison in the test.
    std::vector<std::string> OpenWindowArgs()
    {
        for (const RecordedCall& call : ReadCallLog(logPath))
            if (call.name == "GFXOpenWindow")
                return call.args;
        return {};
    }

    std::string dir;
    std::string logPath;
};

TEST_F(SetupEndToEnd, StartUntouchedOpens640x480FullScreen)
{
    const ProcessResult r = Run("Enter");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The first argument is the resolution's index in the list and the last is 1 for windowed, 0
    // for full screen.
    EXPECT_EQ(OpenWindowArgs(), (std::vector<std::string>{"0", "window", "0"}));
}

TEST_F(SetupEndToEnd, Choosing1024x768OpensA1024x768Game)
{
    // Three tabs go from the renderer list past Start and Quit to the resolution list, and two
    // downs go from index 0 to 2.
    const ProcessResult r = Run("Tab Tab Tab Down Down Enter");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(OpenWindowArgs(), (std::vector<std::string>{"2", "window", "0"}));
}

TEST_F(SetupEndToEnd, CommandLineChoicesPreFillTheWindow)
{
    const ProcessResult r = Run("Enter", {"--resolution", "800x600", "--windowed"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(OpenWindowArgs(), (std::vector<std::string>{"1", "window", "1"}));
}

TEST_F(SetupEndToEnd, QuitOrEscEndsWithZeroBeforeAnyPlugInIsLoaded)
{
    // Two tabs reach the Quit button. The three runs share one log path, so a log left by an
    // earlier run would fail the later ones too.
    for (const char* keys : {"Esc", "Tab Tab Space", "Tab Tab Enter"}) {
        const ProcessResult r = Run(keys);
        EXPECT_EQ(r.exitCode, 0) << keys << ": " << r.output;
        // The recording plug-in writes its log from the moment it is loaded.
        EXPECT_FALSE(std::filesystem::exists(logPath)) << keys;
    }
}

}  // namespace
