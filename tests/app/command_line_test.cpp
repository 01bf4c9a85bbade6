/*
 * Checks the three text readers behind a launch: options become LaunchOptions, key script lines
 * become ScriptEvents, and key names become virtual key codes. Good input is compared field by
 * field. Bad input must make the two parsers return false with a message that points at the
 * culprit, by option name or by line number, while an unknown key name gives -1.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/keys/key_names.h"
#include "app/keys/key_script.h"
#include "kernel/virtual_keys.h"

namespace {

// Puts a program name in front, as in a real argv, so {"--frames", "5"} arrives with a count of 3.
// The array has no closing null, so the count is its only bound.
bool Parse(std::vector<const char*> args, LaunchOptions& options, std::string& error)
{
    args.insert(args.begin(), "vorna");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, ParsesEveryOption)
{
    LaunchOptions o;
    std::string error;
    // Values are given both as the next argument and after an equals sign. --screenshot may be
    // repeated, and its requests are kept in order.
    ASSERT_TRUE(Parse({"--renderer", "opengl", "--resolution=1024x768", "--windowed", "--no-setup", "--data", "d",
                       "--plugin", "p.so", "--seed", "42", "--fixed-step", "0.02", "--frames", "5", "--script",
                       "s.txt", "--screenshot", "3:a.png", "--screenshot", "5:b.png", "--max-fps", "0",
                       "--render-scale", "auto"},
                      o, error))
        << error;
    EXPECT_EQ(o.rendererIndex, 1);
    EXPECT_EQ(o.resolutionIndex, 2);
    EXPECT_TRUE(o.windowed);
    EXPECT_TRUE(o.noSetup);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.pluginFile, "p.so");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.fixedStep, 0.02);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 5);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    EXPECT_EQ(o.maxFps, 0);
    EXPECT_EQ(o.renderScale, kRenderScaleAuto);
}

TEST(CommandLine, FrameCapAndRenderScaleTakeTheirRanges)
{
    for (const char* fps : {"1", "60", "1000"}) {
        LaunchOptions o;
        std::string error;
        ASSERT_TRUE(Parse({"--max-fps", fps}, o, error)) << error;
        EXPECT_EQ(o.maxFps, std::stoi(fps));
    }
    for (const char* scale : {"1", "4"}) {
        LaunchOptions o;
        std::string error;
        ASSERT_TRUE(Parse({"--render-scale", scale}, o, error)) << error;
        EXPECT_EQ(o.renderScale, std::stoi(scale));
    }
}

TEST(CommandLine, RejectsBadOptionsNamingThem)
{
    // "nan" is listed because it fails every comparison, so a plain test for negative steps would
    // miss it. "60.5" must not be read as 60, and a lone "--frames" has no value to take.
    const std::vector<std::vector<const char*>> bad = {
        {"--renderer", "vulkan"}, {"--resolution", "320x200"}, {"--frames", "0"},     {"--frames", "x"},
        {"--fixed-step", "-1"},   {"--fixed-step", "nan"},     {"--screenshot", "3"}, {"--screenshot", "x:a"},
        {"--seed", "-4"},         {"--bogus"},                 {"--frames"},
        {"--max-fps", "-1"},      {"--max-fps", "1001"},       {"--max-fps", "60.5"}, {"--max-fps", ""},
        {"--render-scale", "0"},  {"--render-scale", "5"},     {"--render-scale", "Auto"},
    };
    for (const auto& args : bad) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(KeyScript, ParsesEventsSortedByFrame)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // The lines are out of order and mix in a comment line, a trailing comment, an empty line and
    // a CRLF ending. Keys come as names or as plain codes such as 65.
    ASSERT_TRUE(ParseKeyScript("# comment\n3 Up down\n\n1 Enter down # go\n2 65 up\n4 quit\r\n5 F12 down\n", events,
                               error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[0].virtualKey, Vk::Enter);
    EXPECT_EQ(events[1].type, ScriptEvent::KeyUpEvent);
    EXPECT_EQ(events[1].virtualKey, 65);
    EXPECT_EQ(events[2].virtualKey, Vk::Up);
    EXPECT_EQ(events[3].type, ScriptEvent::QuitEvent);
    EXPECT_EQ(events[4].virtualKey, Vk::F1 + 11);
}

TEST(KeyScript, RejectsMalformedLinesByNumber)
{
    const char* bad[] = {"1 Up sideways", "0 Up down", "x Up down", "1 F13 down", "1 256 down", "1 quit now", "1"};
    for (const char* line : bad) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(std::string("1 Up down\n") + line + "\n", events, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(KeyNames, NamesAndCodes)
{
    EXPECT_EQ(VirtualKeyFromName("Esc"), 27);
    EXPECT_EQ(VirtualKeyFromName("Space"), 32);
    EXPECT_EQ(VirtualKeyFromName("Z"), 90);
    // A single digit is the key with that character, code 55, and not code 7; "200" is taken as a
    // code. Names are matched by case, so "up" is unknown.
    EXPECT_EQ(VirtualKeyFromName("7"), 55);
    EXPECT_EQ(VirtualKeyFromName("F1"), 112);
    EXPECT_EQ(VirtualKeyFromName("200"), 200);
    EXPECT_EQ(VirtualKeyFromName("up"), -1);
}

}  // namespace
