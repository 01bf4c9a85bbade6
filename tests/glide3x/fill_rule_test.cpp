// Which pixels a triangle, polygon or line covers.
#include <random>

#include "tests/glide3x/board_fixture.h"

namespace {

// Draws shapes with additive blending and counts the hits on each pixel by reading its red level
// back. UseAdditive sets the state, Triangle or DrawRect adds 8 to red per hit, and a shift right
// by 11 turns the 16-bit pixel into the count: 0 is a gap, 1 is right, 2 an overlap. The state
// must be set before drawing and the pixels read after it. The tests for malformed attributes and
// for lines count no hits; they look at the buffer's size or at non-zero pixels.
class FillRule : public BoardTest {
protected:
    // Every triangle adds 8 to red: a pixel drawn twice shows 16.
    void UseAdditive()
    {
        UseIteratedColour();
        grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ZERO);
    }
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2)
    {
        // 8 is exactly level 1 of 5-bit red, with no remainder to dither, so n hits read back as
        // n.
        Draw({{x0, y0, 1, 8, 0, 0, 255, 0, 0}, {x1, y1, 1, 8, 0, 0, 255, 0, 0}, {x2, y2, 1, 8, 0, 0, 255, 0, 0}});
    }
};

// A mesh over the whole screen whose inner corners are moved off the pixel
// grid at random: every pixel is covered exactly once.
TEST_F(FillRule, TrianglesSharingEdgesNeitherOverlapNorLeaveGaps)
{
    UseAdditive();
    // The fixed seed makes the engine's numbers repeat from run to run; how they map to floats is
    // left to the standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-17.3f, 17.3f);
    constexpr int kCols = 12, kRows = 9;
    float gx[kRows + 1][kCols + 1], gy[kRows + 1][kCols + 1];
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kCols; ++i) {
            // Border corners stay put, so the mesh ends exactly at the screen edges; one moved
            // inwards would leave uncovered pixels that look like fill rule errors.
            const bool inner = i > 0 && i < kCols && j > 0 && j < kRows;
            gx[j][i] = i * (static_cast<float>(kWidth) / kCols) + (inner ? jitter(random) : 0.0f);
            gy[j][i] = j * (static_cast<float>(kHeight) / kRows) + (inner ? jitter(random) : 0.0f);
        }
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kCols; ++i) {
            // Alternate the diagonal, and the winding, from cell to cell.
            if ((i + j) % 2) {
                // Odd cells wind their two triangles in opposite senses, even cells in the same
                // one, so the shared diagonal is walked both in equal and in reversed directions.
                Triangle(gx[j][i], gy[j][i], gx[j][i + 1], gy[j][i + 1], gx[j + 1][i + 1], gy[j + 1][i + 1]);
                Triangle(gx[j][i], gy[j][i], gx[j + 1][i], gy[j + 1][i], gx[j + 1][i + 1], gy[j + 1][i + 1]);
            } else {
                Triangle(gx[j][i + 1], gy[j][i + 1], gx[j + 1][i], gy[j + 1][i], gx[j][i], gy[j][i]);
                Triangle(gx[j][i + 1], gy[j][i + 1], gx[j + 1][i + 1], gy[j + 1][i + 1], gx[j + 1][i], gy[j + 1][i]);
            }
        }
    const std::vector<uint16_t> pixels = ReadAll();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int red5 = pixels[y * kWidth + x] >> 11;
            // wrong++ runs only for a bad pixel: each one is counted, but just the first five are
            // printed.
            if (red5 != 1 && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") covered " << red5 << " times";
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FillRule, PixelCentresOnTheEdgeBelongToTheRightAndUpperSide)
{
    UseAdditive();
    // [10, 20) x [10, 20) exactly: 100 pixels, edges through pixel borders.
    DrawRect(10, 10, 20, 20, {8, 0, 0});
    // A rectangle whose left and bottom edges run through pixel centres.
    DrawRect(30.5f, 30.5f, 35.5f, 33.5f, {8, 0, 0});
    const std::vector<uint16_t> pixels = ReadAll();
    auto covered = [&](int x, int y) { return (pixels[y * kWidth + x] >> 11) == 1; };
    int count = 0;
    // This 25 x 25 corner leaves out the second rectangle, which starts at 30.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            count += covered(x, y) ? 1 : 0;
    EXPECT_EQ(count, 100);
    EXPECT_TRUE(covered(10, 10) && covered(19, 19));
    EXPECT_FALSE(covered(20, 10) || covered(10, 20) || covered(9, 10) || covered(10, 9));
    // Centres x 30.5 .. 34.5 and y 30.5 .. 32.5 are in, 35.5 and 33.5 out.
    EXPECT_TRUE(covered(30, 30) && covered(34, 32));
    EXPECT_FALSE(covered(35, 30) || covered(30, 33) || covered(29, 30) || covered(30, 29));
}

TEST_F(FillRule, TrianglesOffScreenOrMalformedDrawNothingOutsideTheBuffer)
{
    UseAdditive();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Triangle(-1e5f, -1e5f, 1e5f, -1e5f, 0, 1e5f);  // covers everything once
    // Each of these must add nothing: a NaN corner, an infinite corner, a single point, three
    // corners in a line, and a triangle wholly left of and below the screen. One extra hit would
    // turn level 1 into 2.
    Triangle(nan, 0, 10, 10, 0, 10);
    Triangle(0, 0, inf, 10, 0, 10);
    Triangle(5, 5, 5, 5, 5, 5);
    Triangle(0, 0, 100, 0, 200, 0);
    Triangle(-500, -500, -400, -500, -400, -400);
    const std::vector<uint16_t> pixels = ReadAll();
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i] >> 11, 1) << "pixel " << i;
}

TEST_F(FillRule, MalformedAttributesDrawWithoutFault)
{
    std::vector<uint16_t> texels(64 * 64, Texel(31, 31, 31));
    UseTexture(texels, GR_LOD_LOG2_64, GR_LOD_LOG2_64, GR_ASPECT_LOG2_1x1);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, 1e30f, -1e30f, 0.0f, -1.0f};
    for (float v : values) {
        // The corners are finite, so the shape is ordinary and only q, colour, alpha and texture
        // coordinates are odd. q = 1e-30 means W = 1e30.
        std::vector<Vertex> tri = {{0, 0, v, v, 0, 0, v, v, 0}, {300, 0, 1e-30f, 0, v, 0, 255, 0, v}, {0, 300, 1, 0, 0, v, 255, v, v}};
        grDrawVertexArrayContiguous(GR_POLYGON, 3, tri.data(), sizeof(Vertex));
    }
    // No colour is pinned: the test passes when the drawing ends and the buffer can still be read.
    grFinish();
    EXPECT_EQ(ReadAll().size(), static_cast<size_t>(kWidth * kHeight));
}

TEST_F(FillRule, ALineCoversOnePixelPerColumnUpToItsEnd)
{
    UseIteratedColour();
    Vertex a{10.0f, 40.5f, 1, 255, 255, 255, 255, 0, 0}, b{20.0f, 40.5f, 1, 255, 255, 255, 255, 0, 0};
    grDrawLine(&a, &b);
    Vertex c{100.5f, 10.0f, 1, 255, 255, 255, 255, 0, 0}, d{100.5f, 30.0f, 1, 255, 255, 255, 255, 0, 0};
    grDrawLine(&c, &d);
    const std::vector<uint16_t> pixels = ReadAll();
    // A line from 10 to 20 gives pixels 10 to 19, its end left out; total shows that no pixel lies
    // outside the two runs.
    int inRow = 0, inColumn = 0, total = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixels[y * kWidth + x]) {
                ++total;
                inRow += (y == 40 && x >= 10 && x < 20) ? 1 : 0;
                inColumn += (x == 100 && y >= 10 && y < 30) ? 1 : 0;
            }
    EXPECT_EQ(inRow, 10);
    EXPECT_EQ(inColumn, 20);
    EXPECT_EQ(total, 30);
}

}  // namespace
