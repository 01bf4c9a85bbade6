// The real game with the real Glide plug-in, headless.
#include <gtest/gtest.h>

#include "plugins/common/resolution.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"
#include "tests/texture_catalogue/catalogue_fixture.h"

namespace {

// Runs the whole game as a child process with the glide renderer and judges it by exit code,
// output and the screenshots it writes. The fixture tests feed it a generated catalogue in a
// temporary directory, made afresh for each test and removed afterwards. The thread test at the
// end uses no such catalogue and compares two runs with each other.
class GlideGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("glide-game");
        ASSERT_TRUE(WriteCatalogueFixture(dir + "/data"));
    }
    void TearDown() override { RemoveTree(dir); }
    std::string dir;
};

TEST_F(GlideGame, ScreenshotsHaveTheSizeOfEachResolution)
{
    for (const Resolution& res : kResolutions) {
        const std::string png = dir + "/shot-" + res.name + ".png";
        RunOptions o;
        // The screenshot is asked for at frame 3, the last of the run, so the file exists once the
        // process has ended.
        o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--frames", "3",
                  "--resolution", res.name, "--screenshot", "3:" + png, "--data", dir + "/data"};
        const ProcessResult r = RunVorna(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        RgbImage image;
        ASSERT_TRUE(ReadPng(png, image)) << png;
        EXPECT_EQ(image.width, res.width);
        EXPECT_EQ(image.height, res.height);
        // The right size alone would let a black picture pass, so at least one colour component
        // must exceed 16; the search stops at the first.
        bool anyLight = false;
        for (size_t i = 0; i < image.rgb.size() && !anyLight; ++i)
            anyLight = image.rgb[i] > 16;
        EXPECT_TRUE(anyLight) << png;
    }
}

TEST_F(GlideGame, RunsWithTheDummyVideoDriverToo)
{
    const std::string png = dir + "/shot.png";
    RunOptions o;
    o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--frames", "2",
              "--screenshot", "2:" + png, "--data", dir + "/data"};
    o.env = {{"SDL_VIDEODRIVER", "dummy"}};
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    RgbImage image;
    ASSERT_TRUE(ReadPng(png, image));
    EXPECT_EQ(image.width, 640);
}

TEST_F(GlideGame, AMissingTextureEndsStartUpCleanly)
{
    // A second catalogue beside the complete one from SetUp, written with 7 in its list; only this
    // run reads it.
    ASSERT_TRUE(WriteCatalogueFixture(dir + "/partial", {7}));
    RunOptions o;
    o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--frames", "3", "--data",
              dir + "/partial"};
    const ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The text must match the game's message letter for letter, spelling included.
    EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The game's own data, a level started: the picture is the same whatever
// number of threads rasterize it.
TEST(GlideGameThreads, ThePictureDoesNotDependOnTheRasterThreads)
{
    const std::string dir = MakeTempDir("glide-threads");
    WriteTextFile(dir + "/keys.txt", "5 Enter down\n6 Enter up\n40 Space down\n41 Space up\n");
    std::vector<RgbImage> images;
    // Seed, step and key script are the same for both runs, so the thread count is the only
    // setting that can change the picture.
    for (const char* threads : {"1", "4"}) {
        const std::string png = dir + "/shot-" + threads + ".png";
        RunOptions o;
        o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--frames", "90", "--seed", "5",
                  "--script", dir + "/keys.txt", "--screenshot", "90:" + png};
        o.env = {{"GLIDE3X_THREADS", threads}};
        const ProcessResult r = RunVorna(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The image is added before it is read, so images[0] is the one-thread picture and
        // images[1] the four-thread one.
        images.emplace_back();
        ASSERT_TRUE(ReadPng(png, images.back()));
    }
    EXPECT_EQ(images[0].width, 640);
    // Exact equality with no tolerance: one differing byte fails.
    EXPECT_TRUE(images[0].rgb == images[1].rgb);
    RemoveTree(dir);
}

}  // namespace
