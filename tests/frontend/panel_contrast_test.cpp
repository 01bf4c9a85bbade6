// Every text drawn on a panel (menu, setup page, help, level title, status
// bar, bonus screen, quit question) stands out from the panel behind it, through
// both renderers at the smallest and the largest resolution. Each frame is
// played twice with the same seed, script and time step: through the
// recording plug-in for where the texts and panels are, and through the
// real renderer for the picture. The figures are printed as they are found.
//
// A panel lets half of the scene through, so how dark it can be depends on
// what lies behind it. White, yellow and grey text reach 3 : 1 on any
// panel of ours; pure red, the darkest colour, only where the scene behind
// is dark, and is held to a lower mark that a light panel texture still
// fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/panel_contrast.h"
#include "tests/support/player.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

constexpr double kLeastContrast = 3.0;
constexpr double kLeastRedContrast = 1.5;

double LeastContrastFor(const TextContrast& c)
{
    return c.r == 255 && c.g == 0 && c.b == 0 ? kLeastRedContrast : kLeastContrast;
}

struct Shot {
    const char* name;
    int frame;
};

struct Walk {
    const char* name;
    std::string script;
    int seed;
    std::vector<Shot> shots;
};

std::string LevelOneScript()
{
    return ReadTextFile(std::string(VORNA_TEST_SOURCE_DIR) + "/game/fixtures/level1.script");
}

// Down twice and Enter into the setup page, then the help over it.
std::string SetupAndHelpScript()
{
    std::string script;
    PressKey(script, 6, "Down");
    PressKey(script, 8, "Down");
    PressKey(script, 10, "Enter");
    PressKey(script, 17, "F1");
    return script;
}

// A game started, its first level begun, and the quit question asked.
std::string QuitQuestionScript()
{
    std::string script;
    PressKey(script, 5, "Enter");
    PressKey(script, 20, "Space");
    PressKey(script, 250, "Esc");
    return script;
}

// The menu over the start-up flight (lunar ground under the night sky),
// then the setup page and the help over it; the first level's title, play
// and bonus screen; the quit question during play.
std::vector<Walk> Walks()
{
    return {
        {"menu", SetupAndHelpScript(), 18, {{"menu", 5}, {"setup page", 15}, {"help", 22}}},
        {"level", LevelOneScript(), 7, {{"level title", 15}, {"status bar", 330}, {"bonus screen", 580}}},
        {"quit", QuitQuestionScript(), 7, {{"quit question", 260}}},
    };
}

using Config = std::tuple<const char*, const char*>;  // renderer, resolution

class PanelContrast : public ::testing::TestWithParam<Config> {
protected:
    void SetUp() override
    {
        const std::string plugin = Renderer() == "opengl" ? "vornaogl.so" : "vorna3dfx.so";
        if (!std::filesystem::exists(BuildPath(plugin)))
            GTEST_SKIP() << plugin << " is not built";
        dir = MakeTempDir("panel_contrast");
    }
    void TearDown() override
    {
        if (!dir.empty())
            RemoveTree(dir);
    }

    std::string Renderer() const { return std::get<0>(GetParam()); }
    std::string Resolution() const { return std::get<1>(GetParam()); }

    RunOptions Options(const Walk& walk) const
    {
        const std::string keys = dir + "/" + walk.name + ".keys";
        WriteTextFile(keys, walk.script);
        int last = 0;
        for (const Shot& s : walk.shots)
            last = std::max(last, s.frame);
        RunOptions o;
        o.args = {"--no-setup", "--windowed",  "--resolution", Resolution(), "--fixed-step", "0.02", "--seed",
                  std::to_string(walk.seed), "--script", keys, "--frames", std::to_string(last)};
        return o;
    }

    std::vector<RecordedCall> Record(const Walk& walk) const
    {
        RunOptions o = Options(walk);
        const std::string log = dir + "/" + walk.name + ".log";
        o.args.insert(o.args.end(), {"--plugin", BuildPath("vorna_recording.so")});
        o.env = {{"VORNA_RECORD_LOG", log}};
        const ProcessResult r = RunVorna(o);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadCallLog(log);
    }

    std::string Picture(const Walk& walk, const Shot& shot) const
    {
        return dir + "/" + walk.name + "-" + std::to_string(shot.frame) + ".png";
    }

    void Photograph(const Walk& walk) const
    {
        RunOptions o = Options(walk);
        o.args.insert(o.args.end(), {"--renderer", Renderer()});
        for (const Shot& s : walk.shots)
            o.args.insert(o.args.end(), {"--screenshot", std::to_string(s.frame) + ":" + Picture(walk, s)});
        const ProcessResult r = RunVorna(o);
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }

    std::string dir;
};

TEST_P(PanelContrast, EveryPanelTextStandsOutFromItsPanel)
{
    for (const Walk& walk : Walks()) {
        const std::vector<RecordedCall> calls = Record(walk);
        Photograph(walk);
        for (const Shot& shot : walk.shots) {
            const std::vector<RecordedCall> frame = FrameCalls(calls, shot.frame);
            RgbImage picture;
            ASSERT_TRUE(ReadPng(Picture(walk, shot), picture)) << shot.name;
            const std::vector<TextContrast> found = PanelTextContrasts(picture, frame);
            EXPECT_FALSE(found.empty()) << shot.name << ": no text on a panel";
            for (const TextContrast& c : found) {
                std::printf("contrast %-6s %-9s %-13s %3.0f %3.0f %3.0f %5.2f : 1  %s\n", Renderer().c_str(),
                            Resolution().c_str(), shot.name, c.r, c.g, c.b, c.ratio, c.text.c_str());
                EXPECT_GE(c.ratio, LeastContrastFor(c)) << shot.name << ": '" << c.text << "' in " << c.r << ", " << c.g
                                                   << ", " << c.b << " on a panel of luminance " << c.background;
            }
        }
    }
}

std::string ConfigName(const ::testing::TestParamInfo<Config>& info)
{
    return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(RenderersAndSizes, PanelContrast,
                         ::testing::Combine(::testing::Values("opengl", "glide"),
                                            ::testing::Values("640x480", "1024x768")),
                         ConfigName);

}  // namespace
