// The menu, the setup page and the credits on the real renderers: the same
// key walk as with the recording plug-in, with screenshots read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

struct Box {
    int x, y, w, h;  // screen pixels, y up from the bottom edge
};

// Pixels of `box` that are clearly red (the marker, the titles).
int RedPixels(const RgbImage& image, Box box)
{
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = image.At(x, image.height - 1 - y);
            if (p[0] > 120 && p[0] > p[1] + 70 && p[0] > p[2] + 70)
                ++count;
        }
    }
    return count;
}

// Pixels of `box` brighter than any grey line can be.
int WhitePixels(const RgbImage& image, Box box)
{
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = image.At(x, image.height - 1 - y);
            if (p[0] > 225 && p[1] > 225 && p[2] > 225)
                ++count;
        }
    }
    return count;
}

class MenuScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string plugin = std::string(GetParam()) == "opengl" ? "vornaogl.so" : "vorna3dfx.so";
        if (!std::filesystem::exists(BuildPath(plugin)))
            GTEST_SKIP() << plugin << " is not built";
        dir = MakeTempDir("menu_shots");
    }
    void TearDown() override
    {
        if (!dir.empty())
            RemoveTree(dir);
    }

    std::string dir;
};

// Frame 1 the menu, 10 the setup page with Sound 7, 20 the credits'
// first frame, 320 the credits six seconds later.
constexpr const char* kWalk =
    "2 Down down\n3 Down up\n4 Down down\n5 Down up\n"
    "6 Enter down\n7 Enter up\n"
    "8 Right down\n9 Right up\n10 Right down\n11 Right up\n"
    "12 Esc down\n13 Esc up\n"
    "14 Down down\n15 Down up\n16 Down down\n17 Down up\n18 Down down\n19 Down up\n"
    "20 Enter down\n21 Enter up\n";

TEST_P(MenuScreenshots, MenuSetupPageAndCreditsShowTheirTexts)
{
    WriteTextFile(dir + "/keys.txt", kWalk);
    RunOptions o;
    o.args = {"--no-setup", "--renderer", GetParam(), "--resolution", "640x480", "--windowed",
              "--fixed-step", "0.02", "--seed", "3", "--script", dir + "/keys.txt", "--frames", "320",
              "--screenshot", "1:" + dir + "/menu.png", "--screenshot", "10:" + dir + "/setup.png",
              "--screenshot", "320:" + dir + "/credits.png"};
    const ProcessResult r = RunVorna(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    RgbImage menu, setup, credits;
    ASSERT_TRUE(ReadPng(dir + "/menu.png", menu));
    ASSERT_TRUE(ReadPng(dir + "/setup.png", setup));
    ASSERT_TRUE(ReadPng(dir + "/credits.png", credits));
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(menu.height, 480);

    // cx, cy = 319.5, 239.5. The marker stands on the highlighted line only.
    const auto markerAt = [](int dy) { return Box{200, 240 + dy, 20, 28}; };
    EXPECT_GT(RedPixels(menu, markerAt(40)), 20);
    for (int dy : {0, -40, -80, -120})
        EXPECT_EQ(RedPixels(menu, markerAt(dy)), 0) << dy;
    // The title in red, "Start Game" in white, "Continue" grey.
    EXPECT_GT(RedPixels(menu, Box{270, 350, 100, 28}), 50);
    EXPECT_GT(WhitePixels(menu, Box{220, 280, 200, 28}), 50);
    EXPECT_EQ(WhitePixels(menu, Box{220, 240, 160, 28}), 0);

    // The setup page: marker on the sound line, which is white; music grey.
    EXPECT_GT(RedPixels(setup, markerAt(0)), 20);
    EXPECT_EQ(RedPixels(setup, markerAt(40)), 0);
    EXPECT_GT(WhitePixels(setup, Box{250, 240, 140, 28}), 30);
    EXPECT_EQ(WhitePixels(setup, Box{250, 200, 140, 28}), 0);

    // The credits after 6 s: the title's baseline at y 300, centred.
    EXPECT_GT(RedPixels(credits, Box{270, 300, 100, 28}), 50);
    EXPECT_EQ(RedPixels(credits, markerAt(40)), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, MenuScreenshots, ::testing::Values("opengl", "glide"));

}  // namespace
