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
// fails. Where the clear day's horizon haze (the fog colour, fixed for that
// sky) lies behind the panel, no panel is dark enough for red; there red
// text reads by its font's own dark ground, which every strongly coloured
// text (red, yellow) must stand out from everywhere.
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
constexpr double kLeastRedContrast = 1.8;
// Red on a panel over the clear day's horizon haze: half of the fog colour
// alone leaves it no more than this.
constexpr double kLeastRedOnHaze = 1.1;
constexpr double kLeastContrastOnGround = 4.5;

struct Shot {
    const char* name;
    int frame;
};

struct Walk {
    const char* name;
    std::string script;
    int seed;
    std::vector<Shot> shots;
    double leastRedContrast = kLeastRedContrast;
};

double LeastContrastFor(const TextContrast& c, const Walk& walk)
{
    return c.r == 255 && c.g == 0 && c.b == 0 ? walk.leastRedContrast : kLeastContrast;
}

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
// and bonus screen; the quit question during play; the menu over the
// desert under the clear day, its red texts on the horizon haze.
std::vector<Walk> Walks()
{
    return {
        {"menu", SetupAndHelpScript(), 18, {{"menu", 5}, {"setup page", 15}, {"help", 22}}},
        {"level", LevelOneScript(), 7, {{"level title", 15}, {"status bar", 330}, {"bonus screen", 580}}},
        {"quit", QuitQuestionScript(), 7, {{"quit question", 260}}},
        {"haze", "", 16, {{"menu on haze", 200}}, kLeastRedOnHaze},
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
                std::printf("contrast %-6s %-9s %-13s %3.0f %3.0f %3.0f %5.2f : 1  strokes %5.2f : 1  %s\n",
                            Renderer().c_str(), Resolution().c_str(), shot.name, c.r, c.g, c.b, c.ratio, c.strokeRatio,
                            c.text.c_str());
                EXPECT_GE(c.ratio, LeastContrastFor(c, walk)) << shot.name << ": '" << c.text << "' in " << c.r << ", " << c.g
                                                   << ", " << c.b << " on a panel of luminance " << c.background;
                if (c.strokeGround >= 0.0) {
                    EXPECT_GE(c.strokeRatio, kLeastContrastOnGround)
                        << shot.name << ": '" << c.text << "' in " << c.r << ", " << c.g << ", " << c.b
                        << " on a ground of luminance " << c.strokeGround << " behind its strokes";
                }
            }
        }
    }
}

// One glyph cell at (0, 0), scale 1, on a 20 x 28 picture: a red bar 4
// pixels wide in its middle, a band of `groundWidth` pixels of `ground` on
// either side, the rest `scene`.
RgbImage GlyphOnScene(int groundWidth, uint8_t ground, uint8_t scene)
{
    RgbImage image{20, 28, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int fromBar = x < 8 ? 8 - x : x > 11 ? x - 11 : 0;
            const uint8_t c = fromBar == 0 ? 0 : fromBar <= groundWidth ? ground : scene;
            image.rgb.insert(image.rgb.end(), {fromBar == 0 ? uint8_t{255} : c, c, c});
        }
    return image;
}

TEST(StrokeGround, IsTheGroundRightBesideTheStrokesNotTheSceneFurtherOut)
{
    const DrawnText red{"I", 0.0f, 0.0f, 1.0f, 255.0f, 0.0f, 0.0f};
    struct Case {
        int groundWidth;
        uint8_t ground, scene;
        double least, most;  // contrast of red against what is found
    } cases[] = {
        {3, 20, 128, 4.5, 5.3},  // a dark ground wider than the ring: the scene beyond does not count
        {1, 20, 128, 1.0, 1.2},  // a thin outline: the scene two pixels out does
        {0, 0, 128, 1.0, 1.3},   // the bar straight on a mid grey
    };
    for (const Case& c : cases) {
        const double ground = StrokeGround(GlyphOnScene(c.groundWidth, c.ground, c.scene), red);
        ASSERT_GE(ground, 0.0);
        const double ratio = ContrastRatio(RelativeLuminance(255, 0, 0), ground);
        EXPECT_GE(ratio, c.least) << "ground " << c.groundWidth << " wide";
        EXPECT_LE(ratio, c.most) << "ground " << c.groundWidth << " wide";
    }
    const DrawnText white{"I", 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f};
    EXPECT_LT(StrokeGround(GlyphOnScene(3, 20, 128), white), 0.0) << "white ink cannot be told from a grey scene";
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
