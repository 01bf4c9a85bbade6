// Texture sampling: perspective correction, filters, mip levels, wrapping.
#include <cmath>

#include "tests/glide3x/board_fixture.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};

// 256 x 256, one level, red = texel column / 8: the column shows in red.
std::vector<uint16_t> ColumnTexture()
{
    std::vector<uint16_t> t(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            t[y * 256 + x] = Texel(x / 8, 0, 16);
    return t;
}

using Texturing = BoardTest;

TEST_F(Texturing, TheCentreOfASlantedQuadSamplesThePerspectiveCorrectTexel)
{
    std::vector<uint16_t> texels = ColumnTexture();
    UseTexture(texels, GR_LOD_LOG2_256, GR_LOD_LOG2_256, GR_ASPECT_LOG2_1x1);
    // The left edge four times nearer than the right: at the middle of the
    // screen, u = (0.5 * 0 * 1 + 0.5 * 256 * 0.25) / (0.5 * 1 + 0.5 * 0.25)
    // = 51.2, where an affine mapping would give 128.
    const float qNear = 1.0f, qFar = 0.25f;
    Draw({{0, 100, qNear, 255, 255, 255, 255, 0, 0},
          {512, 100, qFar, 255, 255, 255, 255, 256, 0},
          {512, 300, qFar, 255, 255, 255, 255, 256, 256},
          {0, 300, qNear, 255, 255, 255, 255, 0, 256}});
    for (int x : {0, 128, 256, 384, 500}) {
        const double t = (x + 0.5) / 512.0;
        const double u = 256.0 * t * qFar / ((1 - t) * qNear + t * qFar);
        EXPECT_NEAR(Pixel565(x, 200) >> 11, static_cast<int>(u) / 8, 1) << "x " << x << " u " << u;
    }
    EXPECT_NEAR(Pixel565(256, 200) >> 11, 6, 1);  // not 16, the affine column
}

TEST_F(Texturing, PointSamplingKeepsTexelsBilinearBlendsNeighbours)
{
    // Two texels: white | blue, stretched over 256 pixels.
    std::vector<uint16_t> texels = {Texel(31, 31, 31), Texel(0, 0, 31)};
    UseTexture(texels, GR_LOD_LOG2_2, GR_LOD_LOG2_2, GR_ASPECT_LOG2_2x1);
    // s 0..256 spans both texels; clamp so the ends do not blend with each other.
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    DrawRect(0, 0, 256, 10, kWhite, 1.0f, 0, 256, 0, 128);
    EXPECT_TRUE(Near(Pixel(127, 5), kWhite, 0));
    EXPECT_TRUE(Near(Pixel(128, 5), Rgb{0, 0, 255}, 0));

    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    DrawRect(0, 20, 256, 30, kWhite, 1.0f, 0, 256, 0, 128);
    EXPECT_TRUE(Near(Pixel(10, 25), kWhite, 8));                   // inside the first texel's half
    EXPECT_TRUE(Near(Pixel(128, 25), Rgb{128, 128, 255}, 16));     // half way between the texel centres
    EXPECT_TRUE(Near(Pixel(96, 25), Rgb{191, 191, 255}, 16));      // a quarter of the way
    EXPECT_TRUE(Near(Pixel(250, 25), Rgb{0, 0, 255}, 8));
}

// 64 x 64 with three levels: red, green, blue.
std::vector<uint16_t> LevelTexture()
{
    std::vector<uint16_t> t;
    t.insert(t.end(), 64 * 64, Texel(31, 0, 0));
    t.insert(t.end(), 32 * 32, Texel(0, 31, 0));
    t.insert(t.end(), 16 * 16, Texel(0, 0, 31));
    return t;
}

TEST_F(Texturing, MipMappingTakesTheLevelNearestTheTexelFootprint)
{
    std::vector<uint16_t> texels = LevelTexture();
    UseTexture(texels, GR_LOD_LOG2_64, GR_LOD_LOG2_16, GR_ASPECT_LOG2_1x1);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    const struct {
        float side;  // pixels the whole texture covers
        Rgb colour;
    } cases[] = {
        {128, {255, 0, 0}},  // magnified: the largest level
        {64, {255, 0, 0}},   // one texel a pixel
        {48, {255, 0, 0}},   // 1.33 texels a pixel: log2 0.41 rounds to the largest level
        {40, {0, 255, 0}},   // 1.6 texels a pixel: log2 0.68 rounds to the next one
        {32, {0, 255, 0}},   // two texels a pixel
        {16, {0, 0, 255}},   // four: the smallest level
        {6, {0, 0, 255}},    // smaller still: stays at the smallest level
    };
    float x = 0;
    for (const auto& c : cases) {
        DrawRect(x, 0, x + c.side, c.side, kWhite);
        EXPECT_TRUE(Near(Pixel(static_cast<int>(x + c.side / 2), static_cast<int>(c.side / 2)), c.colour, 0))
            << "side " << c.side;
        x += c.side + 4;
    }
    // With mip mapping off, the largest level is used for a minified texture.
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_DISABLE, FXFALSE);
    DrawRect(400, 0, 416, 16, kWhite);
    EXPECT_TRUE(Near(Pixel(408, 8), Rgb{255, 0, 0}, 0));
}

TEST_F(Texturing, TheLevelFollowsEachPixelsFootprintAcrossASlantedQuad)
{
    // 64 x 64 with all seven levels, each its own colour.
    const Rgb colours[7] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255},
                            {255, 255, 255}};
    std::vector<uint16_t> texels;
    for (int level = 0, side = 64; level < 7; ++level, side /= 2)
        texels.insert(texels.end(), static_cast<size_t>(side * side),
                      Texel(colours[level].r >> 3, colours[level].g >> 3, colours[level].b >> 3));
    UseTexture(texels, GR_LOD_LOG2_64, GR_LOD_LOG2_1, GR_ASPECT_LOG2_1x1);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    // Receding to the right: u over 2048 units, the footprint growing from
    // under one texel a pixel to many; v adds a quarter texel a pixel.
    const float qNear = 1.0f, qFar = 1.0f / 16, width = 600, u = 2048;
    Draw({{0, 100, qNear, 255, 255, 255, 255, 0, 0},
          {width, 100, qFar, 255, 255, 255, 255, u, 0},
          {width, 164, qFar, 255, 255, 255, 255, u, 64},
          {0, 164, qNear, 255, 255, 255, 255, 0, 64}});
    int checked = 0, levelsSeen = 0, previousLevel = -1;
    for (int x = 0; x < 600; ++x) {
        const double xc = x + 0.5, q = qNear + (qFar - qNear) * xc / width;
        const double s = u * qFar * xc / width / q;
        const double dsdx = (u * qFar / width - s * (qFar - qNear) / width) / q;
        const double texelsPerPixel = std::max(dsdx, 1.0) * 64.0 / 256.0;  // v gives 0.25 a pixel
        const double lod = std::log2(std::max(texelsPerPixel, 0.25));
        if (std::fabs(lod - std::floor(lod) - 0.5) < 0.02)
            continue;  // too close to a rounding boundary to call
        const int level = std::clamp(static_cast<int>(std::floor(lod + 0.5)), 0, 6);
        EXPECT_TRUE(Near(Pixel(x, 130), colours[level], 0)) << "x " << x << " lod " << lod;
        ++checked;
        levelsSeen += level != previousLevel ? 1 : 0;
        previousLevel = level;
    }
    EXPECT_GT(checked, 550);
    EXPECT_GE(levelsSeen, 4);
}

TEST_F(Texturing, CoordinatesOutsideTheTextureWrap)
{
    // Left half red, right half green.
    std::vector<uint16_t> texels(16 * 16);
    for (int i = 0; i < 256; ++i)
        texels[i] = (i % 16) < 8 ? Texel(31, 0, 0) : Texel(0, 31, 0);
    UseTexture(texels, GR_LOD_LOG2_16, GR_LOD_LOG2_16, GR_ASPECT_LOG2_1x1);
    // s from -512 to 512 over 1024 units: 4 repeats across 256 pixels.
    DrawRect(0, 0, 256, 16, kWhite, 1.0f, -512, 512, 0, 256);
    const Rgb red{255, 0, 0}, green{0, 255, 0};
    for (int repeat = 0; repeat < 4; ++repeat) {
        EXPECT_TRUE(Near(Pixel(repeat * 64 + 16, 8), red, 0)) << repeat;
        EXPECT_TRUE(Near(Pixel(repeat * 64 + 48, 8), green, 0)) << repeat;
    }
    // Perspective and large coordinates wrap the same way.
    DrawRect(300, 0, 364, 16, kWhite, 0.01f, 2560, 2816, 0, 256);
    EXPECT_TRUE(Near(Pixel(310, 8), red, 0));
    EXPECT_TRUE(Near(Pixel(350, 8), green, 0));
}

TEST_F(Texturing, UnitOneDeliversItsTexelWhenUnitZeroPassesItOn)
{
    std::vector<uint16_t> red(8 * 8, Texel(31, 0, 0)), green(8 * 8, Texel(0, 31, 0));
    UseTexture(red, GR_LOD_LOG2_8, GR_LOD_LOG2_8, GR_ASPECT_LOG2_1x1);
    GrTexInfo info{GR_LOD_LOG2_8, GR_LOD_LOG2_8, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, green.data()};
    grTexDownloadMipMap(GR_TMU1, 8192, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU1, 8192, GR_MIPMAPLEVELMASK_BOTH, &info);
    DrawRect(0, 0, 16, 16, kWhite);
    EXPECT_TRUE(Near(Pixel(8, 8), Rgb{255, 0, 0}, 0));

    grTexCombine(GR_TMU1, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_FUNCTION_SCALE_OTHER,
                 GR_COMBINE_FACTOR_ONE, FXFALSE, FXFALSE);
    DrawRect(20, 0, 36, 16, kWhite);
    EXPECT_TRUE(Near(Pixel(28, 8), Rgb{0, 255, 0}, 0));
}

TEST_F(Texturing, TexturesReachingPastTheMemoryAreNotSampled)
{
    std::vector<uint16_t> texels(256 * 256, Texel(31, 0, 0));
    GrTexInfo info{GR_LOD_LOG2_256, GR_LOD_LOG2_256, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, texels.data()};
    const FxU32 last = grTexMaxAddress(GR_TMU0) - 8192;
    grTexDownloadMipMap(GR_TMU0, last, GR_MIPMAPLEVELMASK_BOTH, &info);  // clipped to the memory
    grTexSource(GR_TMU0, last, GR_MIPMAPLEVELMASK_BOTH, &info);         // refused: the unit has no texture
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    DrawRect(0, 0, 64, 64, {0, 0, 255});
    EXPECT_TRUE(Near(Pixel(32, 32), Rgb{0, 0, 255}, 0));  // the vertex colour alone
}

TEST_F(Texturing, ADownloadToAnOddAddressLeavesTheMemoryAlone)
{
    std::vector<uint16_t> red(8 * 8, Texel(31, 0, 0)), green(8 * 8, Texel(0, 31, 0));
    UseTexture(red, GR_LOD_LOG2_8, GR_LOD_LOG2_8, GR_ASPECT_LOG2_1x1);
    GrTexInfo info{GR_LOD_LOG2_8, GR_LOD_LOG2_8, GR_ASPECT_LOG2_1x1, GR_TEXFMT_ARGB_1555, green.data()};
    grTexDownloadMipMap(GR_TMU0, 1, GR_MIPMAPLEVELMASK_BOTH, &info);
    DrawRect(0, 0, 16, 16, kWhite);
    EXPECT_TRUE(Near(Pixel(8, 8), Rgb{255, 0, 0}, 0));
}

}  // namespace
