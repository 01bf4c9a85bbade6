// The sky box: four side textures and a ceiling per set. The walls meet at
// the box's corners (two of them with the textures mirrored), their tops meet
// the ceiling's edges, and their bottom edge is the horizon, where the sky
// must turn into the set's fog colour for the far ground to vanish into it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/data_textures/generated_texture.h"

namespace {

struct SkySetCase {
    const char* prefix;
    uint32_t fog;  // the set's clear and fog colour, 0xRRGGBB
};

std::ostream& operator<<(std::ostream& out, const SkySetCase& c) { return out << c.prefix; }

const SkySetCase kSets[] = {{"sky", 0xBAD6F2}, {"skyb", 0x515262}, {"skyc", 0x49525A}, {"skyd", 0xDBB596}};

constexpr int kSide = 256;
constexpr int kTop = 127;

class SkySet : public ::testing::TestWithParam<SkySetCase> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(LoadGeneratedTexture(GetParam().prefix + std::to_string(i + 1), textures[i]));
    }

    // Mean channel distance between two lines of n texels.
    static double MeanDistance(int n, const std::function<Texel5(int)>& a, const std::function<Texel5(int)>& b)
    {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += ChannelDistance(a(i), b(i));
        return sum / n;
    }

    std::function<Texel5(int)> Column(int wall, int x) const
    {
        return [this, wall, x](int y) { return TexelAt(textures[wall], 0, x, y); };
    }
    std::function<Texel5(int)> TopRow(int wall) const
    {
        return [this, wall](int x) { return TexelAt(textures[wall], 0, x, kTop); };
    }

    MipImage textures[5];  // walls y = 255, x = 255, y = 1, x = 1, then the ceiling
};

TEST_P(SkySet, WallsMeetAtEveryCorner)
{
    // Corner (255, 255): both walls' u = 255; (255, 1): u = 0 meets u = 255;
    // (1, 1): both u = 0; (1, 255): u = 255 meets u = 0.
    struct Corner {
        int wallA, columnA, wallB, columnB;
    };
    const Corner corners[] = {{0, 255, 1, 255}, {1, 0, 2, 255}, {2, 0, 3, 0}, {3, 255, 0, 0}};
    for (const Corner& c : corners)
        EXPECT_LE(MeanDistance(128, Column(c.wallA, c.columnA), Column(c.wallB, c.columnB)), 2.5)
            << "walls " << c.wallA + 1 << " and " << c.wallB + 1;
}

TEST_P(SkySet, CeilingEdgesMeetTheTopsOfTheWalls)
{
    const MipImage& ceiling = textures[4];
    // The ceiling is mapped on x and y: its row y = 255 lies on wall 1, its
    // column x = 255 on wall 2, row 0 on wall 3 and column 0 on wall 4.
    auto ceilingRow = [&](int y) { return [&ceiling, y](int x) { return TexelAt(ceiling, 0, x, y); }; };
    auto ceilingColumn = [&](int x) { return [&ceiling, x](int y) { return TexelAt(ceiling, 0, x, y); }; };
    EXPECT_LE(MeanDistance(kSide, ceilingRow(255), TopRow(0)), 3.0);
    EXPECT_LE(MeanDistance(kSide, ceilingColumn(255), TopRow(1)), 3.0);
    EXPECT_LE(MeanDistance(kSide, ceilingRow(0), TopRow(2)), 3.0);
    EXPECT_LE(MeanDistance(kSide, ceilingColumn(0), TopRow(3)), 3.0);
}

TEST_P(SkySet, HorizonFadesIntoTheFogColour)
{
    const int fogR = static_cast<int>((GetParam().fog >> 16) & 0xFF) * 31 / 255;
    const int fogG = static_cast<int>((GetParam().fog >> 8) & 0xFF) * 31 / 255;
    const int fogB = static_cast<int>(GetParam().fog & 0xFF) * 31 / 255;
    for (int wall = 0; wall < 4; ++wall)
        for (int y = 0; y < 3; ++y) {
            double r = 0, g = 0, b = 0;
            for (int x = 0; x < kSide; ++x) {
                const Texel5 t = TexelAt(textures[wall], 0, x, y);
                r += t.r;
                g += t.g;
                b += t.b;
            }
            EXPECT_NEAR(r / kSide, fogR, 1.0) << "wall " << wall + 1 << " row " << y;
            EXPECT_NEAR(g / kSide, fogG, 1.0) << "wall " << wall + 1 << " row " << y;
            EXPECT_NEAR(b / kSide, fogB, 1.0) << "wall " << wall + 1 << " row " << y;
        }
}

TEST_P(SkySet, SkyAboveTheHorizonIsNotJustFog)
{
    // A sky that had faded to the fog colour all the way up would meet the
    // tests above without showing any sky.
    for (int wall = 0; wall < 4; ++wall) {
        const Texel5 bottom = TexelAt(textures[wall], 0, 128, 1);
        double away = 0;
        for (int x = 0; x < kSide; ++x)
            away += ChannelDistance(TexelAt(textures[wall], 0, x, 100), bottom);
        EXPECT_GT(away / kSide, 6.0) << "wall " << wall + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, SkySet, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<SkySetCase>& info) { return std::string(info.param.prefix); });

}  // namespace
