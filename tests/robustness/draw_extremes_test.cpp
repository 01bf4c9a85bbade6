// Draw calls with values no sane scene produces, through each real plug-in:
// nothing may crash, hang or write outside the frame, and a plain polygon
// drawn afterwards still shows where it should.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugins/common/mip_file.h"
#include "tests/robustness/plugin_session.h"
#include "tests/support/mutator.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

// Pushes hostile, random and null input through one renderer at a time, with the test parameter
// choosing Glide or OpenGL. The fixture opens the plug-in session, loads a white texture and
// defines the styles, and all drawing then goes through the shared gfx entry points. The extreme
// draws carry no checks of their own, since a NaN has no right picture. Each test therefore
// finishes with an ordinary red quad and a screenshot, so renderer state damaged by the bad input
// shows up as wrong pixels.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Finite, but close to float's limit of about 3.4e38: the distance from -kHuge to kHuge already
// overflows to infinity, although both ends pass a finiteness check.
constexpr float kHuge = 3.0e38f;

// All four colour fields are 255, so cases built with this differ only in position, q and texture
// coordinates.
GfxVertex V(float x, float y, float q = 0.5f, float u = 0.0f, float v = 0.0f)
{
    return {x, y, q, 255, 255, 255, 255, u, v};
}

struct DrawCase {
    const char* what;
    std::vector<GfxVertex> vertices;
};

std::vector<DrawCase> ExtremePolygons()
{
    // The list also holds counts too small for a polygon (one and two points). The denormals lie
    // below about 1.18e-38, the smallest normal float, where dividing by them can overflow.
    return {
        {"NaN x", {V(kNaN, 10), V(100, 10), V(100, 100)}},
        {"NaN everywhere", {V(kNaN, kNaN, kNaN, kNaN, kNaN), V(kNaN, kNaN, kNaN), V(kNaN, kNaN, kNaN)}},
        {"infinite y", {V(10, -kInf), V(100, kInf), V(50, 50)}},
        {"huge coordinates", {V(-kHuge, -kHuge), V(kHuge, -kHuge), V(kHuge, kHuge), V(-kHuge, kHuge)}},
        {"just inside the rasterizer's range", {V(-9e5f, -9e5f), V(9e5f, -9e5f), V(9e5f, 9e5f), V(-9e5f, 9e5f)}},
        {"beyond the rasterizer's range", {V(-2e6f, -2e6f), V(2e6f, -2e6f), V(2e6f, 2e6f)}},
        {"sliver across the screen", {V(-1e5f, 240), V(1e5f, 240.01f), V(1e5f, 240.02f)}},
        {"q = 0", {V(10, 10, 0), V(300, 10, 0), V(300, 300, 0), V(10, 300, 0)}},
        {"negative q", {V(10, 10, -1), V(300, 10, -2), V(300, 300, -0.5f)}},
        {"q infinite", {V(10, 10, kInf), V(300, 10, kInf), V(300, 300, kInf)}},
        {"q tiny and huge mixed", {V(10, 10, 1e-30f, 1e-30f), V(300, 10, kHuge, kHuge), V(300, 300, 1.0f)}},
        {"q NaN", {V(10, 10, kNaN), V(300, 10, 0.5f), V(300, 300, 0.5f)}},
        {"texture coordinates huge", {V(10, 10, 0.5f, kHuge, -kHuge), V(300, 10, 0.5f, -kHuge, kHuge),
                                      V(300, 300, 0.5f, 1e20f, 1e20f)}},
        {"texture coordinates NaN", {V(10, 10, 0.5f, kNaN, kNaN), V(300, 10, 0.5f, kInf, -kInf), V(300, 300)}},
        {"colours out of range", {{10, 10, 0.5f, -1e9f, 1e9f, kNaN, kInf, 0, 0},
                                  {300, 10, 0.5f, kHuge, -kHuge, 300, -300, 0, 0},
                                  {300, 300, 0.5f, kNaN, kNaN, kNaN, kNaN, 0, 0}}},
        {"all off screen", {V(-500, -500), V(-400, -500), V(-400, -400)}},
        {"far right and above", {V(5000, 5000), V(6000, 5000), V(6000, 6000)}},
        {"one point", {V(100, 100)}},
        {"two points", {V(100, 100), V(200, 200)}},
        {"degenerate: all on one spot", {V(100, 100), V(100, 100), V(100, 100), V(100, 100)}},
        {"degenerate: on one line", {V(0, 0), V(100, 100), V(200, 200)}},
        {"edges on the frame's border", {V(0, 0), V(640, 0), V(640, 480), V(0, 480)}},
        {"denormals", {V(1e-42f, 1e-42f), V(1e-40f, 300), V(300, 1e-41f)}},
    };
}

class DrawExtremes : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("draw-extremes");
        // A fatal failure in SetUp keeps the test body from running, so no test draws through a
        // plug-in that did not open.
        ASSERT_TRUE(session.Open(GetParam())) << session.error;
        // A plain white texture in slot 0, styles for every kind the game uses.
        MipImage white;
        // Four levels are the full chain from 8 x 8 down to 1 x 1: 64 + 16 + 4 + 1 = 85 texels.
        white.width = white.height = 8;
        white.levels = 4;
        white.texels.assign(MipTexelCount(8, 8, 4), 0xFFFF);
        const std::string path = dir + "/white.mip";
        ASSERT_TRUE(WriteMipFile(path.c_str(), white));
        ASSERT_TRUE(LoadTextureFile(0, path));
        for (int style = 0; style < 8; ++style)
            gfx.GFXSetTexStyle(style, 0, style);
    }
    void TearDown() override { RemoveTree(dir); }

    // Every case with every state the game switches: each kind, W-buffer on
    // and off, fog on and off, both filters; as perspective and as screen
    // space polygons, and every edge as a line.
    void DrawEverything(std::vector<DrawCase> cases)
    {
        // The bits of pass drive the switches. Pass 5 (binary 101) uses style 5 with the W-buffer
        // off, fog off and point sampling. The style repeats after four passes, so each of 4 to 7
        // meets both filters.
        for (int pass = 0; pass < 8; ++pass) {
            gfx.GFXUseTexStyle(4 + pass % 4);
            pass & 1 ? gfx.GFXWBufferOff() : gfx.GFXWBufferOn();
            pass & 2 ? gfx.GFXFoggingOn() : gfx.GFXFoggingOff();
            pass & 4 ? gfx.GFXTexFilterPointSample() : gfx.GFXTexFilterBilinear();
            for (DrawCase& c : cases) {
                SCOPED_TRACE(c.what);
                // Drawing from a copy keeps c.vertices as written for the later passes, whatever a
                // call does to its array.
                std::vector<GfxVertex> copy = c.vertices;
                const int n = static_cast<int>(copy.size());
                gfx.GFXDrawPolygon(copy.data(), n);
                copy = c.vertices;
                // The sign of the count picks the kind of polygon: n is perspective, -n is screen
                // space.
                gfx.GFXDrawPolygon(copy.data(), -n);
                // Joins neighbouring vertices with n - 1 lines, so a single point gives none.
                for (int i = 0; i + 1 < n; ++i)
                    gfx.GFXDrawLine(&copy[static_cast<size_t>(i)], &copy[static_cast<size_t>(i + 1)]);
            }
            gfx.GFXSwapBuffer();
            gfx.GFXClearBuffer();
        }
        // Pass 7 ends with fog on, the W-buffer off and point sampling; undoing that keeps it from
        // colouring whatever is drawn next.
        gfx.GFXFoggingOff();
        gfx.GFXWBufferOn();
        gfx.GFXTexFilterBilinear();
    }

    // A plain red quad still comes out red where it is drawn and leaves the
    // clear colour around it.
    void ExpectPlainDrawingStillWorks()
    {
        gfx.GFXSetClearColor(0x000000);
        gfx.GFXClearBuffer();
        std::vector<GfxVertex> quad = {{100, 100, 0, 255, 0, 0, 255, 0, 0}, {300, 100, 0, 255, 0, 0, 255, 0, 0},
                                       {300, 300, 0, 255, 0, 0, 255, 0, 0}, {100, 300, 0, 255, 0, 0, 255, 0, 0}};
        gfx.GFXUseTexStyle(5);
        // With the W-buffer off, depth left behind by the extreme draws cannot hide the quad.
        gfx.GFXWBufferOff();
        // The white texture times red: red in either plug-in.
        gfx.GFXDrawPolygon(quad.data(), -4);
        gfx.GFXWBufferOn();
        gfx.GFXSwapBuffer();
        ASSERT_NE(gfx.GFXSaveScreenshot, nullptr);
        const std::string png = dir + "/after.png";
        ASSERT_TRUE(gfx.GFXSaveScreenshot(png.c_str()));
        RgbImage image;
        ASSERT_TRUE(ReadPng(png, image));
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);
        // Image rows count down from the top while y counts up, so y = 200 is row 279, in the
        // middle of the quad.
        const uint8_t* inside = image.At(200, 480 - 1 - 200);
        EXPECT_GT(inside[0], 200);
        EXPECT_LT(inside[1], 40);
        // y = 400 is row 79, and x = 500 is also outside the quad's 100 to 300, so only the black
        // clear colour belongs here.
        const uint8_t* outside = image.At(500, 480 - 1 - 400);
        EXPECT_LT(outside[0] + outside[1] + outside[2], 30);
    }

    std::string dir;
    PluginSession session;
};

TEST_P(DrawExtremes, ExtremeVerticesAreDrawnOrSkippedSafely)
{
    DrawEverything(ExtremePolygons());
    ExpectPlainDrawingStillWorks();
}

TEST_P(DrawExtremes, LargeAndRandomPolygons)
{
    // The fixed seed gives both renderers the same polygons on every run, so a failure can be
    // repeated.
    TestRandom random(0x64726177);
    std::vector<DrawCase> cases;
    // A fan of many vertices around the screen centre.
    DrawCase fan{"a fan of 20000 vertices", {}};
    for (int i = 0; i < 20000; ++i) {
        // Neighbours on this circle of radius 200 are about 0.06 pixels apart, and the whole fan
        // stays inside the 640 x 480 frame.
        const float angle = static_cast<float>(i) * 6.2831853f / 20000.0f;
        fan.vertices.push_back(V(320 + 200 * std::cos(angle), 240 + 200 * std::sin(angle)));
    }
    cases.push_back(fan);
    // Random vertices, a few of them poisoned.
    const float poison[] = {kNaN, kInf, -kInf, kHuge, -kHuge, 0.0f, -0.0f, 1e-38f, 1e7f, -1e7f};
    for (int c = 0; c < 60; ++c) {
        DrawCase d{"random", {}};
        const size_t n = 1 + random.Below(12);
        for (size_t i = 0; i < n; ++i) {
            float f[9];
            // Gives -750 to 1249.5, past the frame on every side and past 0 to 255 for colours.
            // Converting to double first lets small draws go negative.
            for (float& x : f)
                x = static_cast<float>(static_cast<double>(random.Below(4000)) - 1500.0) * 0.5f;
            f[2] = static_cast<float>(random.Below(1000)) / 500.0f;
            // Must come after q is set, or a poisoned f[2] would be overwritten.
            if (random.OneIn(4))
                f[random.Below(9)] = poison[random.Below(std::size(poison))];
            d.vertices.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
        }
        cases.push_back(d);
    }
    DrawEverything(cases);
    ExpectPlainDrawingStillWorks();
}

TEST_P(DrawExtremes, NullAndEmptyArguments)
{
    GfxVertex v[3] = {V(1, 1), V(2, 2), V(3, 1)};
    gfx.GFXDrawPolygon(nullptr, 0);
    gfx.GFXDrawPolygon(nullptr, 3);
    gfx.GFXDrawPolygon(nullptr, -3);
    gfx.GFXDrawPolygon(v, 0);
    gfx.GFXDrawLine(nullptr, &v[0]);
    gfx.GFXDrawLine(&v[0], nullptr);
    gfx.GFXDrawLine(&v[0], &v[0]);
    // Both values have bits above the 24 of a plain colour. The quad check sets black again before
    // it clears, so neither reaches its picture.
    gfx.GFXSetClearColor(-1);
    gfx.GFXSetClearColor(0x7FFFFFFF);
    gfx.GFXClearBuffer();
    ExpectPlainDrawingStillWorks();
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, DrawExtremes, ::testing::Values(Renderer::Glide, Renderer::OpenGL),
                         [](const ::testing::TestParamInfo<Renderer>& info) { return RendererName(info.param); });

}  // namespace
