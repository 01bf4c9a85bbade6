// The real game with the real OpenGL plug-in: start-up, a few frames and
// screenshots at each resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plugins/common/resolution.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"
#include "tests/texture_catalogue/catalogue_fixture.h"

namespace {

namespace fs = std::filesystem;

class OpenGLGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("ogl-game");
        ASSERT_TRUE(WriteCatalogueFixture(dir + "/data"));
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(const std::vector<std::string>& extra, const std::string& dataDir,
                      std::vector<std::pair<std::string, std::string>> env = {})
    {
        RunOptions o;
        o.args = {"--renderer", "opengl", "--no-setup", "--fixed-step", "0.02", "--frames", "3", "--data", dataDir};
        o.args.insert(o.args.end(), extra.begin(), extra.end());
        o.env = env;
        return RunVorna(o);
    }

    // The screenshot is W x H and shows something: not one flat colour of black.
    void ExpectPicture(const std::string& png, int width, int height)
    {
        RgbImage image;
        ASSERT_TRUE(ReadPng(png, image)) << png;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        bool anyLight = false;
        for (size_t i = 0; i < image.rgb.size() && !anyLight; ++i)
            anyLight = image.rgb[i] > 16;
        EXPECT_TRUE(anyLight) << png;
    }

    std::string dir;
};

TEST_F(OpenGLGame, WindowedScreenshotsHaveTheSizeOfEachResolution)
{
    for (const Resolution& res : kResolutions) {
        const std::string png = dir + "/shot-" + res.name + ".png";
        const ProcessResult r =
            Run({"--windowed", "--resolution", res.name, "--screenshot", "3:" + png}, dir + "/data");
        ASSERT_EQ(r.exitCode, 0) << res.name << r.output;
        ExpectPicture(png, res.width, res.height);
    }
}

// Brightness of a pixel counted from the bottom row, as the game places it.
int Brightness(const RgbImage& image, int x, int yFromBottom)
{
    const uint8_t* p = image.At(x, image.height - 1 - yFromBottom);
    return p[0] + p[1] + p[2];
}

// Whether the pixel at `edge` stands out against both neighbours `inside`
// and `outside`: by being brighter (lit) or darker (shaded) than the
// panel's body inside, and differing from whatever lies outside.
bool EdgeShows(int edge, int inside, int outside, bool lit)
{
    constexpr int kContrast = 6;  // the weakest edge in this scene is 10 apart
    const bool againstBody = lit ? edge >= inside + kContrast : edge <= inside - kContrast;
    return againstBody && std::abs(edge - outside) >= kContrast;
}

// Full screen scales the 640 x 480 picture by 1.6 into the offscreen
// driver's 1024 x 768 desktop; the screenshot is the picture itself, the
// same as in a window. The menu's panel (x 189.5 to 449.5, y 94.5 to 384.5
// about the screen's centre) keeps all four of its one-pixel edges: lit at
// the left and top, in shadow at the right and bottom.
TEST_F(OpenGLGame, FullScreenAndWindowedScreenshotsAreTheSameAndKeepThePanelsEdges)
{
    const std::string windowed = dir + "/windowed.png";
    const std::string fullScreen = dir + "/full.png";
    const std::vector<std::pair<std::string, std::string>> offscreen = {{"SDL_VIDEODRIVER", "offscreen"}};
    ProcessResult r = Run({"--seed", "1", "--windowed", "--screenshot", "3:" + windowed}, dir + "/data", offscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = Run({"--seed", "1", "--screenshot", "3:" + fullScreen}, dir + "/data", offscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    RgbImage inWindow, onScreen;
    ASSERT_TRUE(ReadPng(windowed, inWindow));
    ASSERT_TRUE(ReadPng(fullScreen, onScreen));
    ASSERT_EQ(onScreen.width, 640);
    ASSERT_EQ(onScreen.height, 480);
    EXPECT_TRUE(onScreen.rgb == inWindow.rgb) << "the full-screen screenshot differs from the windowed one";

    constexpr int kLeft = 189, kRight = 449, kBottom = 94, kTop = 384;
    auto at = [&onScreen](int x, int y) { return Brightness(onScreen, x, y); };
    int missing[4] = {};
    for (int y = kBottom + 4; y <= kTop - 4; ++y) {
        missing[0] += !EdgeShows(at(kLeft, y), at(kLeft + 1, y), at(kLeft - 1, y), true);
        missing[1] += !EdgeShows(at(kRight, y), at(kRight - 1, y), at(kRight + 1, y), false);
    }
    for (int x = kLeft + 4; x <= kRight - 4; ++x) {
        missing[2] += !EdgeShows(at(x, kTop), at(x, kTop - 1), at(x, kTop + 1), true);
        missing[3] += !EdgeShows(at(x, kBottom), at(x, kBottom + 1), at(x, kBottom - 1), false);
    }
    const char* edges[4] = {"left", "right", "top", "bottom"};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(missing[e], 0) << "pixels of the panel's " << edges[e] << " edge missing from the full-screen screenshot";
}

// A real X server (xvfb-run) as well as the offscreen driver.
TEST_F(OpenGLGame, RunsInAWindowOfTheXServer)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no X display";
    const std::string png = dir + "/x11.png";
    const ProcessResult r =
        Run({"--windowed", "--screenshot", "3:" + png}, dir + "/data", {{"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPicture(png, 640, 480);
}

TEST_F(OpenGLGame, AMissingTextureEndsStartUp)
{
    fs::remove(dir + "/data/textures/grass.mip");
    const ProcessResult r = Run({"--windowed"}, dir + "/data");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
}

// The plug-in given a window made without OpenGL (the Glide choice makes
// such a window): its own reason ends start-up, named with the step.
TEST_F(OpenGLGame, AWindowWithoutOpenGLEndsStartUpWithThePluginsReason)
{
    const ProcessResult r = Run({"--renderer", "glide", "--plugin", BuildPath("vornaogl.so")}, dir + "/data");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("vorna: cannot open the window of the OpenGL renderer at 640x480 (full screen): Can't "
                            "Find A Suitable PixelFormat.\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
}

// The game's own data, once the build has made it.
TEST_F(OpenGLGame, StartsWithTheGamesOwnTextures)
{
    const std::string data = BuildPath("data");
    if (!fs::exists(data + "/textures/font.mip"))
        GTEST_SKIP() << "the build has made no textures yet";
    const std::string png = dir + "/real.png";
    const ProcessResult r = Run({"--windowed", "--resolution", "1024x768", "--screenshot", "3:" + png}, data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPicture(png, 1024, 768);
}

}  // namespace
