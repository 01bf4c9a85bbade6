// Pictures of the start-up scene through the real renderer plug-ins, on a
// data folder of solid-colour textures, so every surface has a colour the
// test knows: sky walls above the horizon, the ground (or water) between
// the horizon and the board, the lit board at the bottom of the screen.
// The attract flight after 200 frames of 0.02 s puts the camera above the
// board looking past its far edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/environment/environment_seeds.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"
#include "tests/texture_catalogue/catalogue_fixture.h"

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Texture(int texture)
{
    const FixtureColor c = FixtureColorFor(texture);
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

Rgb Scaled(Rgb c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

Rgb Packed(int colour)
{
    return {static_cast<float>((colour >> 16) & 255), static_cast<float>((colour >> 8) & 255),
            static_cast<float>(colour & 255)};
}

float Distance(const uint8_t* p, Rgb c)
{
    return std::max({std::fabs(p[0] - c.r), std::fabs(p[1] - c.g), std::fabs(p[2] - c.b)});
}

// Distance of a pixel from the line of fog blends between a and b, and
// where along it the pixel lies (0 at a, 1 at b).
float DistanceFromBlend(const uint8_t* p, Rgb a, Rgb b, float* along)
{
    const float d[3] = {b.r - a.r, b.g - a.g, b.b - a.b};
    const float v[3] = {p[0] - a.r, p[1] - a.g, p[2] - a.b};
    const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    float t = dd > 0 ? (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    *along = t;
    const Rgb at{a.r + t * d[0], a.g + t * d[1], a.b + t * d[2]};
    return Distance(p, at);
}

// Texture slots of the five sky faces of a set, and of each ground's look.
const int kSkyTextures[4][5] = {
    {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}, {26, 27, 28, 29, 30}, {32, 33, 34, 35, 36}};
const int kGroundTexture[4] = {1, 25, 31, 37};
constexpr int kFloorTexture = 2;
// The board's top faces (0, 0, -1): its light factor.
const float kTopLight = static_cast<float>(-0.1 / std::sqrt(static_cast<double>(1.26f)) * 0.25 + 0.75);

// 16-bit colour with dithering under the Glide layer, exact under OpenGL.
constexpr float kTolerance = 14.0f;

struct Region {
    int left, top, right, bottom;  // pixels, rows from the top, right and bottom excluded
};

// The menu panel and the frame-rate text lie over the scene.
bool IsOverlay(int x, int y)
{
    return (x >= 180 && x < 460 && y >= 85 && y < 395) || (x < 90 && y >= 455);
}

class ScenePicture : public ::testing::TestWithParam<std::tuple<const char*, int>> {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("scene_picture");
        ASSERT_TRUE(WriteCatalogueFixture(dir));
    }
    void TearDown() override { RemoveTree(dir); }

    bool Shoot(const std::string& renderer, unsigned seed, RgbImage& image)
    {
        const std::string shot = dir + "/shot" + std::to_string(seed) + ".png";
        RunOptions o;
        o.args = {"--no-setup", "--renderer", renderer, "--data", dir, "--seed", std::to_string(seed),
                  "--fixed-step", "0.02", "--frames", "200", "--screenshot", "200:" + shot};
        o.env.emplace_back("LIBGL_ALWAYS_SOFTWARE", "1");
        const ProcessResult r = RunVorna(o);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.exitCode == 0 && ReadPng(shot, image);
    }

    std::string dir;
};

// Share of the region's scene pixels that pass.
template <typename Test>
float Share(const RgbImage& image, Region region, Test test)
{
    int passed = 0, total = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            if (IsOverlay(x, y))
                continue;
            ++total;
            passed += test(image.At(x, y)) ? 1 : 0;
        }
    return total ? static_cast<float>(passed) / total : 0.0f;
}

TEST_P(ScenePicture, SkyAboveGroundAboveBoard)
{
    const std::string renderer = std::get<0>(GetParam());
    const int ground = std::get<1>(GetParam());
    const std::string plugin = renderer == "opengl" ? "vornaogl.so" : "vorna3dfx.so";
    if (!std::filesystem::exists(BuildPath(plugin)))
        GTEST_SKIP() << plugin << " is not built";

    const Rgb board = Scaled(Texture(kFloorTexture), kTopLight);
    const Rgb land = Texture(kGroundTexture[ground]);
    for (int sky = 0; sky < 4; ++sky) {
        const unsigned seed = SeedFor(ground, sky);
        SCOPED_TRACE(renderer + " ground " + std::to_string(ground) + " sky " + std::to_string(sky) + " seed " +
                     std::to_string(seed));
        RgbImage image;
        ASSERT_TRUE(Shoot(renderer, seed, image));
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);
        const Rgb fog = Packed(SkyColour(sky));

        // The top band shows the set's sky walls and nothing else.
        const float sky_share = Share(image, {0, 0, 640, 150}, [&](const uint8_t* p) {
            for (int t : kSkyTextures[sky])
                if (Distance(p, Texture(t)) <= kTolerance)
                    return true;
            return false;
        });
        EXPECT_GT(sky_share, 0.99f);

        // Between the horizon and the board's far edge: the ground, faded
        // toward the sky's colour by the fog, but mostly itself.
        float fade = 0;
        int faded = 0;
        const float ground_share = Share(image, {0, 195, 640, 240}, [&](const uint8_t* p) {
            float along = 0;
            const bool on = DistanceFromBlend(p, land, fog, &along) <= kTolerance;
            if (on) {
                fade += along;
                ++faded;
            }
            return on;
        });
        EXPECT_GT(ground_share, 0.95f);
        EXPECT_LT(faded ? fade / faded : 1.0f, 0.5f);

        // The bottom of the screen is the board's lit top.
        const float board_share = Share(image, {0, 400, 640, 480},
                                        [&](const uint8_t* p) { return Distance(p, board) <= kTolerance; });
        EXPECT_GT(board_share, 0.99f);

        // Nothing is left black or unfilled (the bare clear colour).
        const float holes = Share(image, {0, 0, 640, 480}, [&](const uint8_t* p) {
            return std::max({p[0], p[1], p[2]}) < 12 || Distance(p, fog) <= 3;
        });
        EXPECT_LT(holes, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScenePicture,
                         ::testing::Combine(::testing::Values("opengl", "glide"), ::testing::Values(0, 1, 2, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_ground" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
