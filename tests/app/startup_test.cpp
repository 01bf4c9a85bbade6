// The real executable with the recording plug-in: start-up order, frames,
// scripts, exit codes and the plug-in binding's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"

namespace {

// Runs the built program with a recording plug-in and judges it from outside, by its exit code,
// its output and the log of plug-in calls. Run supplies the common options and the log path, and a
// test then reads the log back with ReadCallLog. Tests that must do without those options fill a
// RunOptions themselves. The log lives in a temporary directory made for each test, so calls
// recorded by one test are not seen by another. Exit code 0 is a normal end, 1 a failed start-up
// and 2 a usage error.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("startup");
        logPath = dir + "/calls.log";
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {},
                      const std::string& plugin = "vorna_recording.so")
    {
        RunOptions o;
        o.args = {"--no-setup", "--fixed-step", "0.02", "--plugin", BuildPath(plugin)};
        // The test's own arguments follow the common ones, so every run made here skips the setup
        // dialog and advances by a fixed 0.02 step.
        o.args.insert(o.args.end(), args.begin(), args.end());
        o.env = env;
        o.env.emplace_back("VORNA_RECORD_LOG", logPath);
        return RunVorna(o);
    }

    int Count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::string dir;
    std::string logPath;
};

TEST_F(Startup, FramesRunInOrderAndTheProgramEndsCleanly)
{
    const ProcessResult r = Run({"--frames", "5", "--resolution", "800x600"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<RecordedCall> calls = ReadCallLog(logPath);
    const std::vector<std::string> names = CallNames(calls);
    ASSERT_FALSE(names.empty());
    const auto init = std::find(names.begin(), names.end(), "GFXInitialize");
    const auto open = std::find(names.begin(), names.end(), "GFXOpenWindow");
    const auto firstClear = std::find(names.begin(), names.end(), "GFXClearBuffer");
    ASSERT_NE(init, names.end());
    EXPECT_LT(init, open);
    EXPECT_LT(open, firstClear);
    // CallNames keeps the order of the calls, so a position in names is also the position in
    // calls. The first argument is the resolution's index, 1 for 800x600 where the default 640x480
    // gives 0, and the last is the windowed flag.
    EXPECT_EQ(calls[open - names.begin()].args, (std::vector<std::string>{"1", "window", "0"}));
    EXPECT_EQ(Count(names, "GFXClearBuffer"), 5);
    EXPECT_EQ(Count(names, "GFXSwapBuffer"), 5);
    EXPECT_EQ(names.back(), "GFXShutdown");
    // Every swap closes the clear before it.
    int open_frames = 0;
    // The counter goes 0 to 1 at a clear and back to 0 at a swap. A second clear before a swap
    // would find 1, and a swap without a clear would give -1. The totals above could not show
    // either.
    for (const std::string& n : names) {
        if (n == "GFXClearBuffer") {
            EXPECT_EQ(open_frames++, 0);
        }
        if (n == "GFXSwapBuffer") {
            EXPECT_EQ(--open_frames, 0);
        }
    }
}

// Only the OpenGL renderer runs in a window: with the Glide renderer the
// main window is full screen (the offscreen driver's 1024 x 768 desktop)
// whatever --windowed says, and the choice is still handed to the plug-in,
// which ignores it.
TEST_F(Startup, TheGlideRendererAlwaysRunsFullScreen)
{
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> window;  // the words the recording plug-in logs
        std::string windowedArg;
    } cases[] = {
        {{"--renderer", "glide", "--windowed"}, {"fullscreen", "1024", "768"}, "1"},
        {{"--renderer", "glide"}, {"fullscreen", "1024", "768"}, "0"},
        {{"--renderer", "opengl", "--windowed"}, {"windowed", "640", "480"}, "1"},
        {{"--renderer", "opengl"}, {"fullscreen", "1024", "768"}, "0"},
    };
    for (const auto& c : cases) {
        // options[1] is the renderer's name, and options[2], where there is one, is --windowed.
        SCOPED_TRACE(c.options[1] + (c.options.size() > 2 ? " " + c.options[2] : ""));
        // The searches below take the first matching entry, which must come from this case's run
        // and not from the one before.
        std::remove(logPath.c_str());
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--frames", "1"});
        const ProcessResult r = Run(args, {{"VORNA_RECORD_WINDOW", "1"}});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<RecordedCall> calls = ReadCallLog(logPath);
        auto named = [&calls](const char* name) {
            return std::find_if(calls.begin(), calls.end(), [name](const RecordedCall& call) { return call.name == name; });
        };
        const auto open = named("GFXOpenWindow");
        ASSERT_NE(open, calls.end());
        EXPECT_EQ(open->args, (std::vector<std::string>{"0", "window", c.windowedArg}));
        const auto window = named("Window");  // as the window stands after the first frame
        ASSERT_NE(window, calls.end());
        // Guards the slice below, which needs three words. Further words in the entry are allowed
        // and not compared.
        ASSERT_GE(window->args.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(window->args.begin(), window->args.begin() + 3), c.window);
    }
}

// Frames count from 1 and the quit takes effect before frame 4 is swapped, so three swaps are
// logged. The limit of 100 frames is far enough away that only the script can have ended the run.
TEST_F(Startup, ScriptQuitEndsTheRunAtItsFrame)
{
    WriteTextFile(dir + "/quit.txt", "# stop early\n1 Down down\n2 Down up\n4 quit\n");
    const ProcessResult r = Run({"--frames", "100", "--script", dir + "/quit.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(CallNames(ReadCallLog(logPath)), "GFXSwapBuffer"), 3);
}

TEST_F(Startup, MalformedScriptLineExitsWithUsageError)
{
    WriteTextFile(dir + "/bad.txt", "1 Down down\n2 Dwn down\n");
    const ProcessResult r = Run({"--frames", "10", "--script", dir + "/bad.txt"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

TEST_F(Startup, BadOptionExitsWithUsageError)
{
    const ProcessResult r = Run({"--resolution", "1x1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--resolution"), std::string::npos) << r.output;
}

// The empty log shows that the plug-in is refused before any of its recorded functions is called.
// The message must also name the function that is lacking.
TEST_F(Startup, PluginLackingOneNameIsRejected)
{
    RunOptions o;
    o.args = {"--no-setup", "--frames", "2", "--plugin", BuildPath("vorna_recording_incomplete.so")};
    o.env = {{"VORNA_RECORD_LOG", logPath}};
    const ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Cannot Load Graphics DLL"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GFXGetID"), std::string::npos) << r.output;
    EXPECT_TRUE(ReadCallLog(logPath).empty());
}

TEST_F(Startup, MissingPluginFileIsRejected)
{
    RunOptions o;
    o.args = {"--no-setup", "--frames", "2", "--plugin", dir + "/nothing.so"};
    const ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Cannot Load Graphics DLL"), std::string::npos) << r.output;
}

// Each failing step of the engine's start-up ends it with the game's own
// message, after a line that names the step and the plug-in's reason.
TEST_F(Startup, RendererFailuresEndStartUpNamingTheStep)
{
    // Each case names the function told to fail, the plug-in, extra options and the exact line
    // expected. The window cases also pin how size and mode are worded: 640x480 (full screen) is
    // what a run without options asks for. The reasonless plug-in checks the wording used when no
    // reason is given. The last line holds the table sizes, 38 and 40, so it must change along
    // with them.
    const struct {
        const char* failing;
        const char* plugin;
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {"GFXInitialize", "vorna_recording.so", {},
         "vorna: cannot initialise the Recording renderer: told to fail GFXInitialize\n"},
        {"GFXOpenWindow", "vorna_recording.so", {"--resolution", "800x600", "--windowed"},
         "vorna: cannot open the window of the Recording renderer at 800x600 (windowed): told to fail GFXOpenWindow\n"},
        {"GFXOpenWindow", "vorna_recording_reasonless.so", {},
         "vorna: cannot open the window of the Recording renderer at 640x480 (full screen): the plug-in gives no "
         "reason\n"},
        {"GFXInitTexture", "vorna_recording.so", {},
         "vorna: cannot make the renderer's tables of 38 textures and 40 styles: out of memory\n"},
    };
    for (const auto& c : cases) {
        // The frame limit ends the run even if the failure does not stop the program.
        std::vector<std::string> args = {"--frames", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args, {{"VORNA_RECORD_FAIL", c.failing}}, c.plugin);
        EXPECT_EQ(r.exitCode, 1) << c.failing;
        const size_t step = r.output.find(c.line);
        const size_t failure = r.output.find("Cannot Initalize Game Engine!");
        EXPECT_NE(step, std::string::npos) << r.output;
        // Needed besides the order check: a missing message gives npos, the largest size_t, and
        // the comparison below would then pass.
        EXPECT_NE(failure, std::string::npos) << r.output;
        EXPECT_LT(step, failure) << "the step comes first: " << r.output;
    }
}

// Neither option is given a plug-in or --no-setup, yet both must end with 0.
TEST_F(Startup, HelpAndVersion)
{
    RunOptions o;
    o.args = {"--help"};
    ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--fixed-step"), std::string::npos);
    o.args = {"--version"};
    r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("vorna "), std::string::npos);
}

}  // namespace
