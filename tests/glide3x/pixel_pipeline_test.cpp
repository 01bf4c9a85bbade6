// What happens to a pixel after texturing: chroma key, depth, fog,
// blending, dithering; and that the raster threads change nothing.
#include <random>

#include "tests/glide3x/board_fixture.h"

namespace {

// Sets Glide state, draws rectangles or random triangles, and reads colour and depth back to check
// the stages that follow texturing. State carries over from one draw to the next within a test, so
// the order of calls matters. Most draws get their own patch of screen so that results can be read
// later; the depth test draws over one square on purpose, because each draw must meet the depth
// left before it. Depth is given as q = 1/W, so a smaller q is farther away. The thread test
// compares whole buffers instead of single pixels.
constexpr Rgb kWhite{255, 255, 255};

using PixelPipeline = BoardTest;

TEST_F(PixelPipeline, BlackTexelsAreDiscardedByTheChromaKey)
{
    // A 2 x 2 checker of black and white, over a blue background.
    std::vector<uint16_t> texels = {Texel(0, 0, 0), Texel(31, 31, 31), Texel(31, 31, 31), Texel(0, 0, 0, false)};
    UseTexture(texels, GR_LOD_LOG2_2, GR_LOD_LOG2_2, GR_ASPECT_LOG2_1x1);
    grBufferClear(0x0000FF, 0, 0xFFFF);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    grChromakeyValue(0);
    // Texture coordinates run from 0 to 256 over the rectangle, so each of the 2 x 2 texels covers
    // 32 x 32 pixels: pixel 16 falls in the first column, 48 in the second.
    DrawRect(0, 0, 64, 64, kWhite);
    EXPECT_TRUE(Near(Pixel(16, 16), Rgb{0, 0, 255}, 0));  // black (opaque bit set): keyed out
    EXPECT_TRUE(Near(Pixel(48, 16), kWhite, 0));
    EXPECT_TRUE(Near(Pixel(48, 48), Rgb{0, 0, 255}, 0));  // black without the opaque bit too
    // Keyed pixels write no depth either.
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    grDepthBufferFunction(GR_CMP_LESS);
    grDepthMask(FXTRUE);
    DrawRect(64, 0, 128, 64, kWhite, 0.5f);
    // The texel border is at x = 96: 80 lies on a black texel and keeps the cleared depth, 112 on
    // a white one.
    EXPECT_EQ(Depth(80, 16), 0xFFFF);
    EXPECT_NE(Depth(112, 16), 0xFFFF);

    grChromakeyMode(GR_CHROMAKEY_DISABLE);
    // The depth test is still on, but W = 1 passes it, so with the key off the black texel itself
    // replaces the blue.
    DrawRect(128, 0, 192, 64, kWhite);
    EXPECT_TRUE(Near(Pixel(144, 16), Rgb{0, 0, 0}, 0));
}

TEST_F(PixelPipeline, DepthLessWithWritesMaskedStillTests)
{
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    grDepthBufferFunction(GR_CMP_LESS);
    grDepthMask(FXTRUE);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
    DrawRect(0, 0, 64, 64, red, 0.01f);  // W = 100
    const uint16_t redDepth = Depth(32, 32);
    DrawRect(0, 0, 64, 64, green, 0.01f);  // as near: not strictly nearer
    EXPECT_TRUE(Near(Pixel(32, 32), red, 0));
    DrawRect(0, 0, 64, 64, green, 0.001f);  // farther
    EXPECT_TRUE(Near(Pixel(32, 32), red, 0));

    grDepthMask(FXFALSE);
    DrawRect(0, 0, 64, 64, green, 0.001f);  // farther: still refused
    EXPECT_TRUE(Near(Pixel(32, 32), red, 0));
    DrawRect(0, 0, 64, 64, blue, 0.1f);  // nearer: drawn, but not written
    EXPECT_TRUE(Near(Pixel(32, 32), blue, 0));
    EXPECT_EQ(Depth(32, 32), redDepth);

    grDepthMask(FXTRUE);
    // W = 20 is farther than blue's 10 but nearer than red's 100. Had the masked blue draw stored
    // its depth, yellow would be refused.
    DrawRect(0, 0, 64, 64, yellow, 0.05f);  // between: passes against the red depth
    EXPECT_TRUE(Near(Pixel(32, 32), yellow, 0));
    EXPECT_LT(Depth(32, 32), redDepth);

    grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
    DrawRect(0, 0, 64, 64, green, 0.001f);
    EXPECT_TRUE(Near(Pixel(32, 32), green, 0));
}

TEST_F(PixelPipeline, WBufferValuesGrowWithW)
{
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    // With ALWAYS no draw is refused, so what is read back is the value made from its own W.
    grDepthBufferFunction(GR_CMP_ALWAYS);
    grDepthMask(FXTRUE);
    uint16_t previous = 0;
    int x = 0;
    // 20 and 20.1 check that close values stay apart. Each W gets its own 4 x 4 square.
    for (float w : {1.0f, 1.5f, 20.0f, 20.1f, 1000.0f, 31744.0f, 60000.0f}) {
        DrawRect(static_cast<float>(x), 0, static_cast<float>(x + 4), 4, kWhite, 1.0f / w);
        const uint16_t d = Depth(x + 1, 1);
        if (x > 0) {
            EXPECT_GT(d, previous) << "W " << w;
        }
        previous = d;
        x += 4;
    }
    EXPECT_EQ(Depth(1, 1), 0);  // W = 1: the nearest value
    DrawRect(40, 0, 44, 4, kWhite, 1.0f / 70000.0f);
    EXPECT_EQ(Depth(41, 1), 0xFFFF);
}

TEST_F(PixelPipeline, TableFogReachesTheFogColourAtFarW)
{
    std::vector<GrFog_t> table(64);
    FxI32 entries = 0;
    // Checked before the fill, because guFogGenerateLinear writes as many entries as the board has
    // and the vector holds 64.
    ASSERT_EQ(grGet(GR_FOG_TABLE_ENTRIES, 4, &entries), 4u);
    ASSERT_EQ(entries, 64);
    guFogGenerateLinear(table.data(), 0.0f, 31744.0f);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[63], 255);
    grFogTable(table.data());
    grFogColorValue(0x00FF00);
    grFogMode(GR_FOG_WITH_TABLE_ON_Q);
    const Rgb red{255, 0, 0};
    DrawRect(0, 0, 16, 16, red, 1.0f);           // W = 1: no fog
    DrawRect(16, 0, 32, 16, red, 1.0f / 16384);  // half way
    DrawRect(32, 0, 48, 16, red, 1.0f / 40000);  // beyond the far end
    EXPECT_TRUE(Near(Pixel(8, 8), red, 0));
    // 16384 / 31744 is 0.516, so the fog is about 132 of 255: red falls to 123 and green rises to
    // 132. The tolerance of 10 takes up rounding in the table and in RGB 565.
    EXPECT_TRUE(Near(Pixel(24, 8), Rgb{123, 132, 0}, 10));
    EXPECT_TRUE(Near(Pixel(40, 8), Rgb{0, 255, 0}, 0));
    grFogMode(GR_FOG_DISABLE);
    DrawRect(48, 0, 64, 16, red, 1.0f / 40000);
    EXPECT_TRUE(Near(Pixel(56, 8), red, 0));
}

TEST_F(PixelPipeline, BlendFunctionsMixWithTheFrame)
{
    grBufferClear(0xC86432, 0, 0xFFFF);  // (200, 100, 50)
    // Read before the first rectangle covers this pixel. The expected values start from the colour
    // as stored in RGB 565, which need not be exactly (200, 100, 50).
    const Rgb frame = Pixel(0, 0);
    struct Case {
        GrAlphaBlendFnc_t src, dst;
        Rgb colour;
        float alpha;
        Rgb expected;
    } cases[] = {
        {GR_BLEND_ONE, GR_BLEND_ZERO, {10, 20, 30}, 0, {10, 20, 30}},
        {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, {0, 0, 255}, 128,
         {frame.r / 2, frame.g / 2, (frame.b + 255) / 2}},
        {GR_BLEND_DST_COLOR, GR_BLEND_ZERO, {128, 255, 64}, 255,
         {frame.r * 128 / 255, frame.g, frame.b * 64 / 255}},
        {GR_BLEND_ONE, GR_BLEND_ONE, {40, 200, 20}, 255, {240, 255, 70}},
    };
    int x = 0;
    for (const Case& c : cases) {
        grAlphaBlendFunction(c.src, c.dst, GR_BLEND_ZERO, GR_BLEND_ZERO);
        DrawRect(static_cast<float>(x), 0, static_cast<float>(x + 16), 16, c.colour, 1.0f, 0, 256, 0, 256, c.alpha);
        // In the last case 40 + 200 = 240, 200 + 100 stops at 255, and 20 + 50 = 70. The tolerance
        // of 8 is about one 5-bit step.
        EXPECT_TRUE(Near(Pixel(x + 8, 8), c.expected, 8)) << "src " << c.src << " dst " << c.dst;
        x += 16;
    }
}

TEST_F(PixelPipeline, DitheringKeepsExactColoursAndMixesTheOthers)
{
    // Every 5-bit red level, as 8 bits, comes back unchanged at every position.
    for (int level = 0; level < 32; ++level) {
        // The top bits are repeated below, so level 16 becomes 128 + 4 = 132 and level 31 becomes
        // 255.
        const int red = (level << 3) | (level >> 2);
        DrawRect(static_cast<float>(level * 8), 0, static_cast<float>(level * 8 + 8), 8, {red, 0, 0});
    }
    const std::vector<uint16_t> pixels = ReadAll();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(pixels[y * kWidth + x] >> 11, x / 8) << x << "," << y;
    // A colour between two levels comes out as a mix of both in a 4 x 4 cell.
    DrawRect(300, 0, 304, 4, {132, 0, 0});  // between 16 (level 16 is 132? no: 16 -> 132)
    DrawRect(310, 0, 314, 4, {128, 0, 0});  // between levels 15 (123) and 16 (132)
    int low = 0, high = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 310; x < 314; ++x) {
            const int level = Pixel565(x, y) >> 11;
            low += level == 15 ? 1 : 0;
            high += level == 16 ? 1 : 0;
        }
    // 128 lies between 123 and 132, so all 16 pixels must be level 15 or 16, and both must occur.
    EXPECT_EQ(low + high, 16);
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

TEST_F(PixelPipeline, ThePictureDoesNotDependOnTheNumberOfRasterThreads)
{
    // Three mipmap levels, 64, 32 and 16 texels square, one after the other.
    std::vector<uint16_t> texels(64 * 64 + 32 * 32 + 16 * 16);
    std::mt19937 random(3);
    for (uint16_t& t : texels)
        t = static_cast<uint16_t>(random() | 0x8000);
    auto drawScene = [&] {
        grBufferClear(0x102030, 0, 0xFFFF);
        UseTexture(texels, GR_LOD_LOG2_64, GR_LOD_LOG2_16, GR_ASPECT_LOG2_1x1);
        grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
        grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
        grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
        grDepthBufferFunction(GR_CMP_LESS);
        grDepthMask(FXTRUE);
        grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
        // Seeded inside the lambda, so both runs draw the same 300 triangles.
        std::mt19937 shapes(11);
        std::uniform_real_distribution<float> px(-50, 690), py(-50, 530), q(0.0005f, 0.2f), c(0, 255), uv(-300, 300);
        for (int i = 0; i < 300; ++i) {
            // Every third triangle mixes with what lies below it, so threads that drew overlapping
            // triangles out of order would change the picture.
            grAlphaBlendFunction(i % 3 ? GR_BLEND_ONE : GR_BLEND_SRC_ALPHA, i % 3 ? GR_BLEND_ZERO : GR_BLEND_ONE_MINUS_SRC_ALPHA,
                                 GR_BLEND_ZERO, GR_BLEND_ZERO);
            std::vector<Vertex> v(3);
            for (Vertex& p : v)
                p = {px(shapes), py(shapes), q(shapes), c(shapes), c(shapes), c(shapes), c(shapes), uv(shapes), uv(shapes)};
            Draw(v);
        }
        grFinish();
        return std::make_pair(ReadAll(), ReadAll(GR_BUFFER_AUXBUFFER));
    };
    grRasterThreads(0);
    const auto single = drawScene();
    grRasterThreads(5);
    const auto several = drawScene();
    // Comparing inside EXPECT_TRUE keeps the buffers' contents out of the failure message.
    EXPECT_TRUE(single.first == several.first);
    EXPECT_TRUE(single.second == several.second);
}

TEST_F(PixelPipeline, SwapShowsTheFinishedFrameAndReadBackRefusesBadRegions)
{
    DrawRect(0, 0, 8, 8, {255, 0, 0});
    grBufferSwap(0);
    EXPECT_TRUE(Near(Pixel(4, 4, GR_BUFFER_FRONTBUFFER), Rgb{255, 0, 0}, 0));
    uint16_t p[4];
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 639, 0, 2, 1, 4, p));
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 479, 1, 2, 2, p));
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 2, 1, 2, p));  // stride too small
    // 0xFFFFFFFF + 1 wraps to 0 in 32 bits, so a check of x + width alone would let this region
    // through.
    EXPECT_FALSE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0xFFFFFFFFu, 0, 1, 1, 2, p));
}

}  // namespace
