// Every generated texture file: readable, of the size and mip chain the game
// maps it with, free of opaque black (black is see-through in both
// renderers), seamless where it repeats, and with true box-filtered levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/data_textures/generated_texture.h"

namespace {

enum class Repeats { No, AcrossOnly, Both };

struct TextureCase {
    const char* name;
    int width;
    int height;
    int levels;
    Repeats repeats;
};

std::ostream& operator<<(std::ostream& out, const TextureCase& c) { return out << c.name; }

// Textures drawn by planar mapping repeat both ways; a ball's u wraps once
// around it; the font and the sky box are seen once, at their top level.
const TextureCase kTextures[] = {
    {"font", 256, 128, 1, Repeats::No},       {"water", 256, 256, 9, Repeats::Both},
    {"floor", 256, 256, 9, Repeats::Both},    {"flat", 256, 256, 9, Repeats::Both},
    {"bullet", 64, 64, 7, Repeats::Both},     {"bullet2", 64, 64, 7, Repeats::Both},
    {"bullet3", 64, 64, 7, Repeats::Both},    {"bullet4", 64, 64, 7, Repeats::Both},
    {"bullet5", 64, 64, 7, Repeats::Both},    {"checker", 64, 64, 7, Repeats::Both},
    {"ball1", 256, 256, 9, Repeats::AcrossOnly}, {"ball2", 256, 256, 9, Repeats::AcrossOnly},
    {"ball3", 256, 256, 9, Repeats::AcrossOnly}, {"ball4", 256, 256, 9, Repeats::AcrossOnly},
    {"wall", 64, 64, 7, Repeats::Both},       {"sky1", 256, 128, 1, Repeats::No},
    {"sky2", 256, 128, 1, Repeats::No},       {"sky3", 256, 128, 1, Repeats::No},
    {"sky4", 256, 128, 1, Repeats::No},       {"sky5", 256, 256, 1, Repeats::No},
    {"skyb1", 256, 128, 1, Repeats::No},      {"skyb2", 256, 128, 1, Repeats::No},
    {"skyb3", 256, 128, 1, Repeats::No},      {"skyb4", 256, 128, 1, Repeats::No},
    {"skyb5", 256, 256, 1, Repeats::No},      {"desert", 256, 256, 9, Repeats::Both},
    {"skyc1", 256, 128, 1, Repeats::No},      {"skyc2", 256, 128, 1, Repeats::No},
    {"skyc3", 256, 128, 1, Repeats::No},      {"skyc4", 256, 128, 1, Repeats::No},
    {"skyc5", 256, 256, 1, Repeats::No},      {"lunar", 256, 256, 9, Repeats::Both},
    {"skyd1", 256, 128, 1, Repeats::No},      {"skyd2", 256, 128, 1, Repeats::No},
    {"skyd3", 256, 128, 1, Repeats::No},      {"skyd4", 256, 128, 1, Repeats::No},
    {"skyd5", 256, 256, 1, Repeats::No},      {"grass", 256, 256, 9, Repeats::Both},
};

class GeneratedTexture : public ::testing::TestWithParam<TextureCase> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadGeneratedTexture(GetParam().name, image)) << GetParam().name; }

    // Mean channel distance between the texels of line k and those of the
    // next line (columns, or rows), the last line wrapping to the first.
    double LineStep(bool columns, int k) const
    {
        const int lines = columns ? image.width : image.height;
        const int length = columns ? image.height : image.width;
        const int next = (k + 1) % lines;
        double sum = 0;
        for (int i = 0; i < length; ++i) {
            const Texel5 a = columns ? TexelAt(image, 0, k, i) : TexelAt(image, 0, i, k);
            const Texel5 b = columns ? TexelAt(image, 0, next, i) : TexelAt(image, 0, i, next);
            sum += ChannelDistance(a, b);
        }
        return sum / length;
    }

    void ExpectSeamless(bool columns) const
    {
        const int lines = columns ? image.width : image.height;
        std::vector<double> inside;
        for (int k = 0; k + 1 < lines; ++k)
            inside.push_back(LineStep(columns, k));
        std::sort(inside.begin(), inside.end());
        const double typical = inside[inside.size() / 2];
        const double seam = LineStep(columns, lines - 1);
        // The step over the edge looks like a typical step between two lines
        // inside the picture (the median, so that sharp features do not count).
        EXPECT_LE(seam, 1.25 * typical + 1.0) << GetParam().name << (columns ? " left/right" : " bottom/top") << " seam "
                                              << seam << " against " << typical << " inside";
    }

    MipImage image;
};

TEST_P(GeneratedTexture, HasTheSizeAndMipChainItIsDrawnWith)
{
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    EXPECT_EQ(image.levels, GetParam().levels);
    EXPECT_EQ(image.texels.size(), MipTexelCount(image.width, image.height, image.levels));
}

TEST_P(GeneratedTexture, NoOpaqueTexelIsBlackAndOnlyTheFontHasSeeThroughTexels)
{
    const bool font = std::string(GetParam().name) == "font";
    size_t opaqueBlack = 0, seeThrough = 0, seeThroughNotBlack = 0;
    for (uint16_t t : image.texels) {
        const Texel5 c = Unpack(t);
        if (c.opaque && c.r + c.g + c.b == 0)
            ++opaqueBlack;
        if (!c.opaque) {
            ++seeThrough;
            if (t != 0)
                ++seeThroughNotBlack;
        }
    }
    EXPECT_EQ(opaqueBlack, 0u);
    EXPECT_EQ(seeThroughNotBlack, 0u);
    if (font)
        EXPECT_GT(seeThrough, 0u);
    else
        EXPECT_EQ(seeThrough, 0u);
}

class RepeatingTexture : public GeneratedTexture {};

TEST_P(RepeatingTexture, WrapsWithoutSeams)
{
    ExpectSeamless(true);
    if (GetParam().repeats == Repeats::Both)
        ExpectSeamless(false);
}

TEST_P(GeneratedTexture, EachSmallerLevelAveragesTheOneAbove)
{
    for (int level = 1; level < image.levels; ++level) {
        const int w = MipLevelSide(image.width, level);
        const int h = MipLevelSide(image.height, level);
        double total = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[3] = {0, 0, 0};
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const Texel5 p = TexelAt(image, level - 1, 2 * x + i, 2 * y + j);
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                    }
                const Texel5 c = TexelAt(image, level, x, y);
                const int d = std::abs(4 * c.r - sum[0]) + std::abs(4 * c.g - sum[1]) + std::abs(4 * c.b - sum[2]);
                total += d / 4.0;
                worst = std::max(worst, d);
            }
        // Both levels are dithered to 5 bits: about one unit of error per channel.
        EXPECT_LE(total / (w * h), 2.0) << "level " << level;
        EXPECT_LE(worst, 4 * 6) << "level " << level;
    }
}

std::string CaseName(const ::testing::TestParamInfo<TextureCase>& info) { return info.param.name; }

std::vector<TextureCase> Repeating()
{
    std::vector<TextureCase> out;
    for (const TextureCase& c : kTextures)
        if (c.repeats != Repeats::No)
            out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GeneratedTexture, ::testing::ValuesIn(kTextures), CaseName);
INSTANTIATE_TEST_SUITE_P(Catalogue, RepeatingTexture, ::testing::ValuesIn(Repeating()), CaseName);

}  // namespace
