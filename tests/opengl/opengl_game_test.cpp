// The real game with the real OpenGL plug-in: start-up, a few frames and
// screenshots at each resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    const struct {
        const char* option;
        int width, height;
    } resolutions[] = {{"640x480", 640, 480}, {"800x600", 800, 600}, {"1024x768", 1024, 768}};
    for (const auto& res : resolutions) {
        const std::string png = dir + "/shot-" + res.option + ".png";
        const ProcessResult r =
            Run({"--windowed", "--resolution", res.option, "--screenshot", "3:" + png}, dir + "/data");
        ASSERT_EQ(r.exitCode, 0) << res.option << r.output;
        ExpectPicture(png, res.width, res.height);
    }
}

TEST_F(OpenGLGame, FullScreenScreenshotIsStillTheGamesPicture)
{
    const std::string png = dir + "/full.png";
    const ProcessResult r = Run({"--resolution", "800x600", "--screenshot", "2:" + png}, dir + "/data");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPicture(png, 800, 600);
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
