// The OpenGL plug-in through its own exports, bound by the game's binding
// code, drawing into a real window; frames are read back as screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "plugins/common/resolution.h"
#include "tests/opengl/gl_test_window.h"
#include "tests/support/run_vorna.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kWhite = 0x7FFF;          // 248 in each channel
const uint16_t kRed = PackArgb1555(1, 248, 0, 0);
const uint16_t kGreen = PackArgb1555(1, 0, 248, 0);
constexpr uint16_t kBlack = 0x0000;

// 248 (the texel) times 255/256 (the vertex colour), as OpenGL rounds it.
constexpr int kLitWhite = 247;
constexpr int kTolerance = 3;

::testing::AssertionResult NearRgb(const Rgb& p, int r, int g, int b)
{
    auto near = [](int a, int e) { return a >= e - kTolerance && a <= e + kTolerance; };
    if (near(p.r, r) && near(p.g, g) && near(p.b, b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), expected (" << r
                                         << ", " << g << ", " << b << ")";
}

#define EXPECT_NEAR_RGB(pixel, r, g, b) EXPECT_TRUE(NearRgb((pixel), (r), (g), (b)))

class OpenGLPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("ogl");
        ASSERT_FALSE(dir.empty());
        previous = fs::current_path();
        fs::current_path(dir);  // textures are named relative to it, as in the game
        fs::create_directory("textures");
    }
    void TearDown() override
    {
        window.reset();
        fs::current_path(previous);
        RemoveTree(dir);
    }

    // A 640 x 480 window (or the given size) with the plug-in's window open.
    void Open(int resolution = 0, bool windowed = true)
    {
        window = std::make_unique<GLTestWindow>();
        const Resolution& size = kResolutions[resolution];
        ASSERT_TRUE(window->Open(size.width, size.height, windowed)) << window->error;
        ASSERT_TRUE(gfx.GFXInitialize());
        ASSERT_TRUE(gfx.GFXOpenWindow(resolution, window->window(), windowed));
    }

    // Tables of 38 textures and 40 styles, with `texture` loaded from a file
    // at `gamePath` holding `image` and `style` pointing at it.
    void AddTexture(int texture, const std::string& gamePath, const MipImage& image, int style, int kind = 5)
    {
        if (!tablesMade) {
            ASSERT_TRUE(gfx.GFXInitTexture(38, 40));
            tablesMade = true;
        }
        ASSERT_TRUE(WriteTexture(gamePath, image));
        ASSERT_TRUE(LoadTexture(texture, gamePath));
        EXPECT_EQ(gfx.GFXSetTexStyle(style, texture, kind), style);
    }

    // A white texture at slot 1, style 1, opaque, and style 2 translucent.
    void AddWhite()
    {
        AddTexture(1, "textures\\white.mip", SolidTexture(8, 8, kWhite), 1);
        gfx.GFXSetTexStyle(2, 1, 6);
    }

    void Draw(std::vector<GfxVertex> v, bool perspective = true)
    {
        const int count = static_cast<int>(v.size());
        gfx.GFXDrawPolygon(v.data(), perspective ? count : -count);
    }

    RgbImage Shot()
    {
        RgbImage image;
        EXPECT_TRUE(PresentAndCapture(dir + "/shot" + std::to_string(++shots) + ".png", image));
        return image;
    }

    std::string dir;
    fs::path previous;
    std::unique_ptr<GLTestWindow> window;
    bool tablesMade = false;
    int shots = 0;
};

// The record GFXGetID returns holds the name and, after it, the scale of v
// that the sky side textures (v spanning 0..128) need: 2 for them, else 1.
// GFXUseTexStyle decides by style number, GFXUseTexStylePtr by texture number.
TEST_F(OpenGLPlugin, IdentifiesItselfAndKeepsTheSkyScaleBesideTheName)
{
    Open();
    ASSERT_STREQ(gfx.GFXGetID(), "OpenGL");
    ASSERT_TRUE(gfx.GFXInitTexture(38, 40));
    tablesMade = true;
    const char* record = gfx.GFXGetID();
    auto scale = [record] {
        float value = 0.0f;
        std::memcpy(&value, record + 8, sizeof value);
        return value;
    };
    auto within = [](int n, std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [first, last] : ranges)
            if (n >= first && n <= last)
                return true;
        return false;
    };
    EXPECT_EQ(scale(), 1.0f);
    for (int style = 0; style < 40; ++style) {
        gfx.GFXSetTexStyle(style, 1, 5);  // the texture does not decide here
        ASSERT_TRUE(gfx.GFXUseTexStyle(style));
        const bool side = within(style, {{15, 18}, {22, 25}, {28, 31}, {34, 37}});
        EXPECT_EQ(scale(), side ? 2.0f : 1.0f) << "style " << style;
    }
    for (int texture = 0; texture < 38; ++texture) {
        gfx.GFXSetTexStyle(16, texture, 5);  // nor does the style number here
        ASSERT_TRUE(gfx.GFXUseTexStylePtr(gfx.GFXGetTexStyle(16)));
        const bool side = within(texture, {{15, 18}, {20, 23}, {26, 29}, {32, 35}});
        EXPECT_EQ(scale(), side ? 2.0f : 1.0f) << "texture " << texture;
    }
}

TEST_F(OpenGLPlugin, ClearsToLightBlueAtFirstAndWhiteToTwoFiftyFiveSixtieths)
{
    Open();
    gfx.GFXClearBuffer();
    RgbImage image = Shot();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 320, 240), 185, 213, 241);

    gfx.GFXSetClearColor(0xFFFFFF);
    gfx.GFXClearBuffer();
    image = Shot();
    const Rgb p = PixelFromBottom(image, 10, 10);
    // 255/256 of full scale: 254 in an 8-bit read-back, never 255.
    EXPECT_EQ(p.r, 254);
    EXPECT_EQ(p.g, 254);
    EXPECT_EQ(p.b, 254);

    gfx.GFXSetClearColor(0x102030);
    gfx.GFXClearBuffer();
    EXPECT_NEAR_RGB(PixelFromBottom(Shot(), 600, 400), 16, 32, 48);
}

TEST_F(OpenGLPlugin, OnlyDepthsUpToFiveHundredthsAreDrawn)
{
    Open();
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    Draw(Rect(0, 0, 100, 100, 0.04f, 255, 255, 255, 255));
    Draw(Rect(200, 0, 300, 100, 0.06f, 255, 255, 255, 255));
    Draw(Rect(400, 0, 500, 100, 0.0499f, 255, 255, 255, 255));
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 50, 50), kLitWhite, kLitWhite, kLitWhite);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 250, 50), 0, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 450, 50), kLitWhite, kLitWhite, kLitWhite);
}

TEST_F(OpenGLPlugin, TheNearerPolygonWinsAndAnEqualDepthDoesNotPass)
{
    Open();
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    // Far first, then near: the near one covers it.
    Draw(Rect(0, 0, 100, 100, 0.01f, 0, 0, 255, 255));
    Draw(Rect(0, 0, 100, 100, 0.03f, 255, 0, 0, 255));
    // Near first, then far: the far one is hidden.
    Draw(Rect(200, 0, 300, 100, 0.03f, 255, 0, 0, 255));
    Draw(Rect(200, 0, 300, 100, 0.01f, 0, 0, 255, 255));
    // The same depth twice: the second does not pass "less".
    Draw(Rect(400, 0, 500, 100, 0.02f, 255, 0, 0, 255));
    Draw(Rect(400, 0, 500, 100, 0.02f, 0, 255, 0, 255));
    // With the depth test off the later polygon is drawn whatever its depth.
    Draw(Rect(0, 200, 100, 300, 0.03f, 255, 0, 0, 255));
    gfx.GFXWBufferOff();
    Draw(Rect(0, 200, 100, 300, 0.01f, 0, 255, 0, 255));
    gfx.GFXWBufferOn();
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 50, 50), kLitWhite, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 250, 50), kLitWhite, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 450, 50), kLitWhite, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 50, 250), 0, kLitWhite, 0);
}

TEST_F(OpenGLPlugin, APolygonIsColouredByItsFirstVertexAlone)
{
    Open();
    AddWhite();
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    std::vector<GfxVertex> quad = Rect(100, 100, 300, 300, 0.02f, 255, 0, 0, 255);
    quad[1].r = 0, quad[1].g = 255;
    quad[2].r = 0, quad[2].b = 255;
    quad[3].g = 255, quad[3].b = 255;
    Draw(quad);
    const RgbImage image = Shot();
    for (auto [x, y] : {std::pair{110, 110}, {290, 110}, {290, 290}, {110, 290}, {200, 200}})
        EXPECT_NEAR_RGB(PixelFromBottom(image, x, y), kLitWhite, 0, 0);
}

TEST_F(OpenGLPlugin, TranslucentKindMixesHalfAndHalfAtAlpha128)
{
    Open();
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    Draw(Rect(0, 0, 200, 200, 0.01f, 255, 255, 255, 255));
    ASSERT_TRUE(gfx.GFXUseTexStyle(2));
    Draw(Rect(50, 50, 150, 150, 0.02f, 255, 0, 0, 128));  // red at half over white
    Draw(Rect(300, 50, 400, 150, 0.02f, 255, 0, 0, 128));  // red at half over black
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));                    // opaque again: alpha no longer matters
    Draw(Rect(500, 50, 600, 150, 0.02f, 255, 0, 0, 128));
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 100, 100), kLitWhite, kLitWhite / 2, kLitWhite / 2);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 350, 100), kLitWhite / 2, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 550, 100), kLitWhite, 0, 0);
}

TEST_F(OpenGLPlugin, BlackFontTexelsAreNotDrawn)
{
    Open();
    AddWhite();
    // Left half black, right half white; "Font" in the file name, found
    // before the plug-in lower-cases the path.
    MipImage font = SolidTexture(256, 128, kWhite);
    for (int row = 0; row < 128; ++row)
        for (int x = 0; x < 128; ++x)
            font.texels[static_cast<size_t>(row) * 256 + x] = kBlack;
    AddTexture(0, "textures\\Font.mip", font, 0);
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    Draw(Rect(0, 0, 256, 128, 0.01f, 0, 0, 255, 255));  // blue underneath
    gfx.GFXWBufferOff();
    ASSERT_TRUE(gfx.GFXUseTexStyle(0));
    Draw(Rect(0, 0, 256, 128, 0.0f, 255, 255, 255, 255, 128.0f, false), false);
    gfx.GFXWBufferOn();
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 64, 64), 0, 0, kLitWhite);           // black texel: blue shows
    EXPECT_NEAR_RGB(PixelFromBottom(image, 192, 64), kLitWhite, kLitWhite, kLitWhite);
}

// Whatever its name, the texture in slot 0 switches the alpha test on; an RGB
// texture has alpha 1, so the vertex alpha alone decides there.
TEST_F(OpenGLPlugin, SlotZeroTestsAlphaEvenWhenItIsNoFont)
{
    Open();
    AddTexture(0, "textures\\plain.mip", SolidTexture(8, 8, kBlack), 0);
    AddWhite();
    gfx.GFXSetClearColor(0xFFFFFF);
    gfx.GFXClearBuffer();
    gfx.GFXSetTexStyle(3, 0, 6);  // slot 0, translucent, so alpha reaches the test
    ASSERT_TRUE(gfx.GFXUseTexStyle(3));
    Draw(Rect(0, 0, 100, 100, 0.02f, 255, 255, 255, 1));    // alpha 1/256 < 0.01: removed
    Draw(Rect(200, 0, 300, 100, 0.02f, 255, 255, 255, 255));  // black and opaque: drawn
    ASSERT_TRUE(gfx.GFXUseTexStyle(2));  // another slot, translucent: no alpha test
    Draw(Rect(400, 0, 500, 100, 0.02f, 0, 0, 0, 3));
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 50, 50), 254, 254, 254);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 250, 50), 0, 0, 0);
    // Alpha 3/256 of black over white: drawn, barely darker.
    const Rgb faint = PixelFromBottom(image, 450, 50);
    EXPECT_LT(faint.r, 254);
    EXPECT_GT(faint.r, 245);
}

TEST_F(OpenGLPlugin, AFileNamedBothFontAndSkyIsAFont)
{
    Open();
    AddWhite();
    AddTexture(5, "textures\\SkyFont.mip", SolidTexture(16, 16, kBlack), 5, 6);
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    Draw(Rect(0, 0, 100, 100, 0.01f, 0, 255, 0, 255));
    ASSERT_TRUE(gfx.GFXUseTexStyle(5));  // RGBA: black texels have alpha 0, blended away
    Draw(Rect(0, 0, 100, 100, 0.02f, 255, 255, 255, 255));
    EXPECT_NEAR_RGB(PixelFromBottom(Shot(), 50, 50), 0, kLitWhite, 0);
}

// Style 16 is a sky side texture: v spans 0..128 and is doubled, so v q =
// 128 q reaches the texture's top edge. The lower band is red, the upper
// green; the polygon's top is nearer than its bottom.
TEST_F(OpenGLPlugin, SkySideStyleMapsVHundredTwentyEightToTheTopEdge)
{
    Open();
    AddTexture(16, "textures\\sky2.mip", BandedTexture(256, 128, 64, kRed, kGreen), 16);
    for (bool byPointer : {false, true}) {
        gfx.GFXSetClearColor(0);
        gfx.GFXClearBuffer();
        ASSERT_TRUE(byPointer ? gfx.GFXUseTexStylePtr(gfx.GFXGetTexStyle(16)) : gfx.GFXUseTexStyle(16));
        std::vector<GfxVertex> quad = Rect(0, 0, 256, 128, 0.01f, 255, 255, 255, 255, 128.0f);
        for (int top : {2, 3}) {
            quad[top].q = 0.04f;
            quad[top].u = (top == 2 ? 256.0f : 0.0f) * 0.04f;
            quad[top].v = 128.0f * 0.04f;
        }
        Draw(quad);
        const RgbImage image = Shot();
        // t = 0.04 s / (0.01 + 0.03 s) at height s: perspective-correct and doubled.
        EXPECT_NEAR_RGB(PixelFromBottom(image, 128, 2), kLitWhite, 0, 0) << byPointer;
        EXPECT_NEAR_RGB(PixelFromBottom(image, 128, 38), 0, kLitWhite, 0) << byPointer;   // t 0.63
        // t 0.96; nearer the edge the bilinear filter wraps round to the bottom row.
        EXPECT_NEAR_RGB(PixelFromBottom(image, 128, 118), 0, kLitWhite, 0) << byPointer;
    }
}

// A screen-space polygon takes v / 128 and ignores the sky scale: its lower
// half shows the lower band, its upper half the upper band.
TEST_F(OpenGLPlugin, ScreenSpacePolygonUsesVOver128)
{
    Open();
    AddTexture(16, "textures\\bands.mip", BandedTexture(256, 128, 64, kRed, kGreen), 16);
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(16));  // sets the doubled scale
    gfx.GFXWBufferOff();
    Draw(Rect(0, 0, 256, 128, 0.0f, 255, 255, 255, 255, 128.0f, false), false);
    gfx.GFXWBufferOn();
    const RgbImage image = Shot();
    EXPECT_NEAR_RGB(PixelFromBottom(image, 128, 40), kLitWhite, 0, 0);
    EXPECT_NEAR_RGB(PixelFromBottom(image, 128, 100), 0, kLitWhite, 0);
}

TEST_F(OpenGLPlugin, LinesCarryEachEndsColour)
{
    Open();
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    GfxVertex a{10.0f, 20.5f, 0.02f, 255, 0, 0, 255, 0, 0};
    GfxVertex b{610.0f, 20.5f, 0.02f, 0, 0, 255, 255, 0, 0};
    gfx.GFXDrawLine(&a, &b);
    const RgbImage image = Shot();
    const Rgb left = PixelFromBottom(image, 12, 20);
    const Rgb right = PixelFromBottom(image, 608, 20);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 40);
}

TEST_F(OpenGLPlugin, EmptyAndNullPolygonsDrawNothing)
{
    Open();
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    std::vector<GfxVertex> quad = Rect(0, 0, 100, 100, 0.02f, 255, 255, 255, 255);
    gfx.GFXDrawPolygon(quad.data(), 0);
    gfx.GFXDrawPolygon(nullptr, 4);
    gfx.GFXDrawPolygon(nullptr, -4);
    gfx.GFXDrawLine(nullptr, &quad[0]);
    EXPECT_NEAR_RGB(PixelFromBottom(Shot(), 50, 50), 0, 0, 0);
}

// In a window the projection spans W x H whatever the drawable is; the
// screenshot is W x H with its top row first.
TEST_F(OpenGLPlugin, WindowedAt800x600TheWindowIsPlacedAndThePictureIsUpright)
{
    Open(1, true);
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    SDL_GetWindowPosition(window->window(), &x, &y);
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    AddWhite();
    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    ASSERT_TRUE(gfx.GFXUseTexStyle(1));
    Draw(Rect(780, 580, 800, 600, 0.02f, 255, 0, 0, 255));  // the top right corner
    Draw(Rect(0, 0, 20, 20, 0.02f, 0, 255, 0, 255));        // the bottom left corner
    const RgbImage image = Shot();
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    const uint8_t* topRight = image.At(790, 10);  // rows counted from the top
    const uint8_t* bottomLeft = image.At(10, 590);
    EXPECT_NEAR(topRight[0], kLitWhite, kTolerance);
    EXPECT_NEAR(topRight[1], 0, kTolerance);
    EXPECT_NEAR(bottomLeft[1], kLitWhite, kTolerance);
    EXPECT_NEAR(bottomLeft[0], 0, kTolerance);
}

// Sets an environment variable for the life of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

// One-pixel lines, as the panels' edges are drawn: white columns at x =
// 100.5, 102.5, ... 118.5 over rows 200 to 300 and white rows at y = 200.5,
// 202.5, ... 218.5 over columns 300 to 400, with dark pixels between them.
constexpr int kFirstThinLine = 100;
constexpr int kThinLineCount = 10;

void DrawThinLines()
{
    for (int i = 0; i < kThinLineCount; ++i) {
        const float at = static_cast<float>(kFirstThinLine + 2 * i) + 0.5f;
        GfxVertex a{at, 200.0f, 0.02f, 255, 255, 255, 255, 0, 0};
        GfxVertex b{at, 300.0f, 0.02f, 255, 255, 255, 255, 0, 0};
        gfx.GFXDrawLine(&a, &b);
        GfxVertex c{300.0f, at + 100.0f, 0.02f, 255, 255, 255, 255, 0, 0};
        GfxVertex d{400.0f, at + 100.0f, 0.02f, 255, 255, 255, 255, 0, 0};
        gfx.GFXDrawLine(&c, &d);
    }
}

// The screenshot is the W x H picture itself wherever the window shows it
// (the offscreen driver's desktop is 1024 x 768, so full screen scales
// 640 x 480 by 1.6; under a bare X server no window manager makes a window
// full screen). The picture is drawn at W x H, so no line is lost, and the
// path without an off-screen buffer gives the same picture in a window of
// the picture's size.
TEST_F(OpenGLPlugin, ThePictureAndItsScreenshotAreTheSameInFullScreenAndInAnyWindow)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const struct Setup {
        const char* name;
        bool windowed;
        bool drawToWindow;
        int resizedWidth, resizedHeight;  // 0: as opened
    } setups[] = {
        {"full screen", false, false, 0, 0},
        {"window", true, false, 0, 0},
        {"window resized to 1000 x 500 after opening", true, false, 1000, 500},
        {"window, drawn straight into it", true, true, 0, 0},
    };
    RgbImage reference;
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        ScopedEnv direct("VORNA_GL_DRAW_TO_WINDOW", setup.drawToWindow ? "1" : "0");
        window.reset();
        Open(0, setup.windowed);
        // The tables outlive the window while the library stays loaded
        // (unloading may leave it in memory, as in the sanitizer build).
        tablesMade = gfx.GFXGetTexStyle(1) != nullptr;
        if (setup.resizedWidth)
            SDL_SetWindowSize(window->window(), setup.resizedWidth, setup.resizedHeight);
        if (!setup.windowed) {
            int drawableWidth = 0, drawableHeight = 0;
            SDL_GL_GetDrawableSize(window->window(), &drawableWidth, &drawableHeight);
            EXPECT_GT(drawableWidth, 640);
        }
        AddWhite();
        gfx.GFXSetClearColor(0);
        gfx.GFXClearBuffer();
        ASSERT_TRUE(gfx.GFXUseTexStyle(1));
        Draw(Rect(0, 0, 40, 40, 0.02f, 0, 255, 0, 255));
        Draw(Rect(600, 440, 640, 480, 0.02f, 255, 0, 0, 255));
        DrawThinLines();
        const RgbImage image = Shot();
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);
        EXPECT_NEAR_RGB(PixelFromBottom(image, 20, 20), 0, kLitWhite, 0);
        EXPECT_NEAR_RGB(PixelFromBottom(image, 620, 460), kLitWhite, 0, 0);
        EXPECT_NEAR_RGB(PixelFromBottom(image, 320, 240), 0, 0, 0);
        for (int i = 0; i < 2 * kThinLineCount; ++i) {
            const int at = kFirstThinLine + i;
            const bool line = i % 2 == 0;
            const int lit = line ? kLitWhite : 0;
            EXPECT_NEAR_RGB(PixelFromBottom(image, at, 250), lit, lit, lit) << "column " << at;
            EXPECT_NEAR_RGB(PixelFromBottom(image, 350, at + 100), lit, lit, lit) << "row " << at + 100;
        }
        if (reference.rgb.empty())
            reference = image;
        else
            EXPECT_TRUE(image.rgb == reference.rgb) << "differs from the full-screen picture";
    }
}

TEST_F(OpenGLPlugin, NoScreenshotBeforeAFrameWasPresented)
{
    Open();
    ASSERT_NE(gfx.GFXSaveScreenshot, nullptr);
    EXPECT_FALSE(gfx.GFXSaveScreenshot((dir + "/none.png").c_str()));
    EXPECT_FALSE(fs::exists(dir + "/none.png"));
}

TEST_F(OpenGLPlugin, AWindowWithoutOpenGLHasNoPixelFormat)
{
    window = std::make_unique<GLTestWindow>();
    ASSERT_TRUE(window->Open(640, 480, true, 0)) << window->error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(gfx.GFXOpenWindow(0, window->window(), true));
    EXPECT_FALSE(gfx.GFXOpenWindow(0, nullptr, true));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Can't Find A Suitable PixelFormat."), std::string::npos) << printed;
    ASSERT_NE(gfx.GFXLastError, nullptr);
    EXPECT_STREQ(gfx.GFXLastError(), "Can't Find A Suitable PixelFormat.");
    // Nothing to draw into: the drawing calls do nothing and report no success.
    gfx.GFXClearBuffer();
    gfx.GFXSwapBuffer();
    EXPECT_FALSE(gfx.GFXSaveScreenshot((dir + "/none.png").c_str()));
}

TEST_F(OpenGLPlugin, BadTextureFilesAndIndicesAreRefused)
{
    Open();
    ASSERT_TRUE(gfx.GFXInitTexture(38, 40));
    EXPECT_FALSE(gfx.GFXInitTexture(38, 40));  // the tables and their addresses stay
    std::vector<uint8_t> bytes = EncodeMip(SolidTexture(8, 8, kWhite));
    bytes[3] = 'X';
    WriteTextFile("textures/bad.mip", std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(LoadTexture(1, "textures\\bad.mip"));
    EXPECT_FALSE(LoadTexture(1, "textures\\missing.mip"));
    ASSERT_TRUE(WriteTexture("textures\\good.mip", SolidTexture(256, 128, kWhite)));
    EXPECT_FALSE(LoadTexture(38, "textures\\good.mip"));
    EXPECT_FALSE(LoadTexture(-1, "textures\\good.mip"));
    EXPECT_TRUE(LoadTexture(1, "textures\\good.mip"));
    gfx.GFXSetTexStyle(1, 1, 5);
    EXPECT_EQ(gfx.GFXGetTexSize(1), 256.0f);
    EXPECT_EQ(gfx.GFXGetTexStyle(40), nullptr);
    EXPECT_EQ(gfx.GFXGetTexStyle(-1), nullptr);
    EXPECT_FALSE(gfx.GFXUseTexStyle(40));
    EXPECT_EQ(gfx.GFXGetTexSize(40), 0.0f);
    gfx.GFXSetTexStyle(2, 99, 5);
    EXPECT_FALSE(gfx.GFXUseTexStyle(2));
    EXPECT_TRUE(gfx.GFXUseTexStyle(1));
}

}  // namespace
