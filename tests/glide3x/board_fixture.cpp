/*
 * Gives each board test a freshly opened 640 x 480 board and the means to draw on it and read it
 * back. SetUp starts Glide, opens the board with the layout of Vertex, clears it and selects plain
 * vertex colour; a test then changes state, draws through Draw or DrawRect and reads pixels. Both
 * readers copy 16-bit words with grLfbReadRegion. The layout set at opening must match what Draw
 * passes, and TearDown closes the context before Glide shuts down.
 */
#include "tests/glide3x/board_fixture.h"

#include <cstddef>
#include <cstdlib>

GrContext_t OpenBoardInMemory()
{
    grSstSelect(0);
    const GrContext_t context = grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                                             GR_ORIGIN_LOWER_LEFT, 2, 1);
    if (context == 0)
        return 0;
    grVertexLayout(GR_PARAM_XY, offsetof(Vertex, x), GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_Q, offsetof(Vertex, q), GR_PARAM_ENABLE);
    // One offset stands for the whole group, so r, g and b must stay adjacent in Vertex, as must x
    // and y, and s and t.
    grVertexLayout(GR_PARAM_RGB, offsetof(Vertex, r), GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_A, offsetof(Vertex, a), GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_ST0, offsetof(Vertex, s), GR_PARAM_ENABLE);
    return context;
}

void BoardTest::SetUp()
{
    grGlideInit();
    context = OpenBoardInMemory();
    ASSERT_NE(context, 0u);
    grBufferClear(0, 0, 0xFFFF);
    UseIteratedColour();
}

void BoardTest::TearDown()
{
    grSstWinClose(context);
    grGlideShutdown();
}

void BoardTest::UseIteratedColour()
{
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
}

void BoardTest::UseTexture(std::vector<uint16_t>& texels, GrLOD_t large, GrLOD_t small, GrAspectRatio_t aspect)
{
    GrTexInfo info{small, large, aspect, GR_TEXFMT_ARGB_1555, texels.data()};
    // Glide counts bytes and the vector 16-bit texels, hence the doubling. Too short a vector
    // stops here, before the download reads past its end, but the assertion returns from this
    // method only.
    ASSERT_LE(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &info), texels.size() * 2);
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_DISABLE, FXFALSE);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
}

void BoardTest::DrawRect(float x0, float y0, float x1, float y1, Rgb c, float q, float s0, float s1, float t0,
                         float t1, float alpha)
{
    const float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b);
    Draw({{x0, y0, q, r, g, b, alpha, s0, t0},
          {x1, y0, q, r, g, b, alpha, s1, t0},
          {x1, y1, q, r, g, b, alpha, s1, t1},
          {x0, y1, q, r, g, b, alpha, s0, t1}});
}

// The vector is taken by value, so scaling s and t leaves the caller's vertices alone. Glide
// interpolates s times q and divides by q at each pixel: s = 256 at q = 0.5 is sent as 128 and
// comes back as 256.
void BoardTest::Draw(std::vector<Vertex> vertices)
{
    for (Vertex& v : vertices) {
        v.s *= v.q;
        v.t *= v.q;
    }
    grDrawVertexArrayContiguous(GR_POLYGON, static_cast<FxU32>(vertices.size()), vertices.data(), sizeof(Vertex));
}

uint16_t BoardTest::Pixel565(int x, int y, GrBuffer_t buffer)
{
    uint16_t p = 0;
    EXPECT_TRUE(grLfbReadRegion(buffer, static_cast<FxU32>(x), static_cast<FxU32>(y), 1, 1, 2, &p));
    return p;
}

Rgb BoardTest::Pixel(int x, int y, GrBuffer_t buffer)
{
    const unsigned p = Pixel565(x, y, buffer);
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // The top bits are repeated in the low ones so that full scale stays full scale: a red of 31
    // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

std::vector<uint16_t> BoardTest::ReadAll(GrBuffer_t buffer)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    EXPECT_TRUE(grLfbReadRegion(buffer, 0, 0, kWidth, kHeight, kWidth * 2, pixels.data()));
    return pixels;
}

::testing::AssertionResult Near(Rgb a, Rgb e, int tol)
{
    // The tolerance is inclusive and applies to each channel by itself.
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << ") is not within " << tol
                                         << " of (" << e.r << "," << e.g << "," << e.b << ")";
}
