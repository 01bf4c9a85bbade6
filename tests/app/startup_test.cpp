// The real executable with the recording plug-in: start-up order, frames,
// scripts, exit codes and the plug-in binding's failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("startup");
        logPath = dir + "/calls.log";
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {})
    {
        RunOptions o;
        o.args = {"--no-setup", "--fixed-step", "0.02", "--plugin", BuildPath("vorna_recording.so")};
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
    EXPECT_EQ(calls[open - names.begin()].args, (std::vector<std::string>{"1", "window", "0"}));
    EXPECT_EQ(Count(names, "GFXClearBuffer"), 5);
    EXPECT_EQ(Count(names, "GFXSwapBuffer"), 5);
    EXPECT_EQ(names.back(), "GFXShutdown");
    // Every swap closes the clear before it.
    int open_frames = 0;
    for (const std::string& n : names) {
        if (n == "GFXClearBuffer") {
            EXPECT_EQ(open_frames++, 0);
        }
        if (n == "GFXSwapBuffer") {
            EXPECT_EQ(--open_frames, 0);
        }
    }
}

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

TEST_F(Startup, RendererFailuresEndStartUp)
{
    for (const char* failing : {"GFXInitialize", "GFXOpenWindow"}) {
        const ProcessResult r = Run({"--frames", "2"}, {{"VORNA_RECORD_FAIL", failing}});
        EXPECT_EQ(r.exitCode, 1) << failing;
        EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
    }
}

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
