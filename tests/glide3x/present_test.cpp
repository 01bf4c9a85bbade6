// Presenting into an SDL window (the dummy video driver, asked to, saves
// each update of the window as a picture, so the test can look at what was
// put on the window and when), a swapped frame shown at
// its own swap (GLIDE3X_PRESENT_LAG=0) or at the next one (the default),
// scaled into the window's surface by the layer (the default) or by SDL's
// renderer (GLIDE3X_PRESENTER=renderer).
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "plugins/glide/glide3x/glide.h"

namespace {

struct Vertex {
    float x, y, q, r, g, b, a, s, t;
};

constexpr uint16_t kBlue = 0x001F, kGreen = 0x07E0;

class PresentFixture : public ::testing::Test {
protected:
    // atNextSwap: whether a swapped frame waits for the next swap.
    void Open(bool atNextSwap, bool renderer = false, int windowWidth = 800, int windowHeight = 480)
    {
        setenv("GLIDE3X_PRESENT_LAG", atNextSwap ? "1" : "0", 1);
        setenv("GLIDE3X_PRESENTER", renderer ? "renderer" : "surface", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // the dummy driver is only used when asked for by name
        // The driver saves every update into the working folder.
        char folder[] = "/tmp/glide3x_present.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        updates = folder;
        home = std::filesystem::current_path();
        std::filesystem::current_path(updates);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        ASSERT_EQ(SDL_VideoInit(nullptr), 0) << SDL_GetError();
        // Wider than the picture by default: bars left and right.
        window = SDL_CreateWindow("glide3x test", 0, 0, windowWidth, windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        grGlideInit();
        context = grSstWinOpen(window, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                               GR_ORIGIN_LOWER_LEFT, 2, 1);
        ASSERT_NE(context, 0u);
        grVertexLayout(GR_PARAM_XY, 0, GR_PARAM_ENABLE);
        grVertexLayout(GR_PARAM_RGB, 12, GR_PARAM_ENABLE);
        grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    }
    void TearDown() override
    {
        unsetenv("GLIDE3X_PRESENT_LAG");
        unsetenv("GLIDE3X_PRESENTER");
        if (context)
            grSstWinClose(context);
        grGlideShutdown();
        if (window)
            SDL_DestroyWindow(window);
        SDL_VideoQuit();
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        lastUpdate.reset();
        if (!updates.empty()) {
            std::filesystem::current_path(home);
            std::filesystem::remove_all(updates);
        }
    }

    // A frame: the whole screen in `colour`, and red in the bottom-left corner.
    void Frame(float r, float g, float b)
    {
        Draw(r, g, b);
        grBufferSwap(0);
    }
    void Draw(float r, float g, float b)
    {
        grBufferClear(0, 0, 0xFFFF);
        Vertex whole[4] = {{0, 0, 1, r, g, b, 255, 0, 0},
                           {640, 0, 1, r, g, b, 255, 0, 0},
                           {640, 480, 1, r, g, b, 255, 0, 0},
                           {0, 480, 1, r, g, b, 255, 0, 0}};
        grDrawVertexArrayContiguous(GR_POLYGON, 4, whole, sizeof(Vertex));
        Vertex corner[4] = {{0, 0, 1, 255, 0, 0, 255, 0, 0},
                            {32, 0, 1, 255, 0, 0, 255, 0, 0},
                            {32, 32, 1, 255, 0, 0, 255, 0, 0},
                            {0, 32, 1, 255, 0, 0, 255, 0, 0}};
        grDrawVertexArrayContiguous(GR_POLYGON, 4, corner, sizeof(Vertex));
    }

    // A shaded, dithered frame whose rows and columns all differ, so that a
    // row or column out of place shows.
    void SwapShadedFrame()
    {
        grBufferClear(0, 0, 0xFFFF);
        Vertex shaded[4] = {{0, 0, 1, 255, 0, 30, 255, 0, 0},
                            {640, 0, 1, 0, 255, 90, 255, 0, 0},
                            {640, 480, 1, 40, 100, 255, 255, 0, 0},
                            {0, 480, 1, 255, 255, 255, 255, 0, 0}};
        grDrawVertexArrayContiguous(GR_POLYGON, 4, shaded, sizeof(Vertex));
        grBufferSwap(0);
    }

    uint16_t BufferPixel(GrBuffer_t buffer)
    {
        uint16_t pixel = 0;
        EXPECT_TRUE(grLfbReadRegion(buffer, 320, 240, 1, 1, 2, &pixel));
        return pixel;
    }

    // The pixel at (x, y), y from the top, of what the last update put on
    // the window; black before the first.
    SDL_Color WindowPixel(int x, int y) { return PixelOf(LastUpdate(), x, y); }
    static SDL_Color PixelOf(const SDL_Surface* shown, int x, int y)
    {
        SDL_Color c{0, 0, 0, 0};
        if (!shown)
            return c;
        const uint8_t* row = static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        SDL_GetRGB(value, shown->format, &c.r, &c.g, &c.b);
        return c;
    }
    // The picture of the window's last update (the saved pictures' names
    // number the updates).
    const SDL_Surface* LastUpdate()
    {
        std::string last;
        for (const auto& entry : std::filesystem::directory_iterator(updates))
            last = std::max(last, entry.path().filename().string());
        if (last.empty())
            return nullptr;
        if (last != lastUpdateName) {
            lastUpdate.reset(SDL_LoadBMP((updates / last).c_str()));
            EXPECT_NE(lastUpdate, nullptr) << SDL_GetError();
            lastUpdateName = last;
        }
        return lastUpdate.get();
    }

    SDL_Window* window = nullptr;
    GrContext_t context = 0;
    std::filesystem::path updates, home;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> lastUpdate{nullptr, SDL_FreeSurface};
    std::string lastUpdateName;
};

// Each case every way: the frame shown at its swap or at the next swap
// (grFinish shows it then), through the window's surface or a renderer.
using PresentWay = std::tuple<bool, bool>;  // at the next swap, with SDL's renderer

class Present : public PresentFixture, public ::testing::WithParamInterface<PresentWay> {
protected:
    void SetUp() override { Open(std::get<0>(GetParam()), std::get<1>(GetParam())); }
    // Shows the last swapped frame, whenever the board shows it.
    void Shown()
    {
        if (std::get<0>(GetParam()))
            grFinish();
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, Present, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<PresentWay>& info) {
                             return std::string(std::get<0>(info.param) ? "AtTheNextSwap" : "AtTheSwap") +
                                    (std::get<1>(info.param) ? "ByRenderer" : "IntoTheSurface");
                         });

TEST_P(Present, TheSwapShowsTheFrameUprightBetweenBlackBars)
{
    Frame(0, 0, 255);
    Shown();
    const SDL_Color bar = WindowPixel(40, 240), middle = WindowPixel(400, 240), corner = WindowPixel(90, 470),
                    top = WindowPixel(90, 10);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    EXPECT_GE(middle.b, 240);
    EXPECT_GE(corner.r, 240) << "the bottom-left corner of the frame is at the bottom left";
    EXPECT_GE(top.b, 240);
}

// Every pixel of a shaded, dithered frame reaches the window as its RGB 565
// value widened to 8 bits a channel (top bits repeated), row for row upright.
TEST_P(Present, TheWindowShowsEveryPixelOfTheFrontBufferExactly)
{
    SwapShadedFrame();
    Shown();
    std::vector<uint16_t> front(640 * 480);
    ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 640, 480, 640 * 2, front.data()));
    const auto widen = [](unsigned v, int bits) { return static_cast<int>(v << (8 - bits) | v >> (2 * bits - 8)); };
    const SDL_Surface* shown = LastUpdate();
    ASSERT_NE(shown, nullptr);
    int wrong = 0;
    for (int y = 0; y < 480 && wrong < 5; ++y)
        for (int x = 0; x < 640 && wrong < 5; ++x) {
            const uint16_t p = front[static_cast<size_t>(479 - y) * 640 + x];  // bottom row first
            const SDL_Color c = PixelOf(shown, 80 + x, y);
            const int r = widen(p >> 11, 5), g = widen((p >> 5) & 0x3F, 6), b = widen(p & 0x1F, 5);
            if (c.r != r || c.g != g || c.b != b) {
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << int(c.r) << "," << int(c.g) << ","
                              << int(c.b) << ", the buffer's 0x" << std::hex << p;
                ++wrong;
            }
        }
}

TEST_P(Present, WithoutPassThroughTheWindowKeepsItsPicture)
{
    Frame(0, 0, 255);
    Shown();
    grDisable(GR_PASSTHRU);
    Frame(0, 255, 0);
    Shown();
    EXPECT_GE(WindowPixel(400, 240).b, 240);
    EXPECT_EQ(BufferPixel(GR_BUFFER_FRONTBUFFER), kGreen) << "the board still drew the frame";
    grEnable(GR_PASSTHRU);
    Frame(0, 255, 0);
    Shown();
    EXPECT_GE(WindowPixel(400, 240).g, 240);
}

// A window of 1000 x 600 shows the 640 x 480 picture as 800 x 600 from
// column 100, each picture pixel 1.25 window pixels across.
class PresentScaled : public PresentFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Open(false, GetParam(), 1000, 600); }
};

INSTANTIATE_TEST_SUITE_P(Presenters, PresentScaled, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "ByRenderer" : "IntoTheSurface";
});

TEST_P(PresentScaled, ThePictureFillsTheHeightBetweenBarsNearestNeighbour)
{
    Frame(0, 0, 255);
    const auto isRed = [](SDL_Color c) { return c.r >= 240 && c.b < 16; };
    const auto isBlue = [](SDL_Color c) { return c.b >= 240 && c.r < 16; };
    const auto isBlack = [](SDL_Color c) { return c.r + c.g + c.b == 0; };
    EXPECT_TRUE(isBlack(WindowPixel(99, 300)));
    EXPECT_TRUE(isBlue(WindowPixel(100, 300)));
    EXPECT_TRUE(isBlue(WindowPixel(899, 300)));
    EXPECT_TRUE(isBlack(WindowPixel(900, 300)));
    EXPECT_TRUE(isBlue(WindowPixel(500, 0)));
    // The 32 x 32 red corner covers 40 x 40 window pixels at the bottom left.
    EXPECT_TRUE(isRed(WindowPixel(100, 599)));
    EXPECT_TRUE(isRed(WindowPixel(139, 560)));
    EXPECT_TRUE(isBlue(WindowPixel(140, 580)));
    EXPECT_TRUE(isBlue(WindowPixel(120, 559)));
}

// The raster threads widen each band of rows into the window's surface as
// they draw it: for windows larger, smaller and shaped otherwise than the
// picture, and any number of threads, every window pixel is the picture
// pixel nearest its centre (or black outside the picture), as if the
// picture were widened at once.
struct WindowShape {
    int width, height, helpers;
};

class PresentBandByBand : public PresentFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override
    {
        Open(true, false, GetParam().width, GetParam().height);
        grRasterThreads(GetParam().helpers);
    }
};

INSTANTIATE_TEST_SUITE_P(Shapes, PresentBandByBand,
                         ::testing::Values(WindowShape{1000, 600, 3}, WindowShape{1000, 600, 0},
                                           WindowShape{640, 400, 3}, WindowShape{700, 700, 3},
                                           WindowShape{653, 491, 5}, WindowShape{320, 240, 2}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "With" + std::to_string(info.param.helpers) + "Helpers";
                         });

TEST_P(PresentBandByBand, EveryWindowPixelIsTheNearestPicturePixel)
{
    SwapShadedFrame();
    grFinish();
    std::vector<uint16_t> front(640 * 480);
    ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 640, 480, 640 * 2, front.data()));
    const int w = GetParam().width, h = GetParam().height;
    // The largest 4:3 picture that fits, centred.
    const int pictureWidth = std::min(w, h * 4 / 3), pictureHeight = std::min(h, w * 3 / 4);
    const int left = (w - pictureWidth) / 2, top = (h - pictureHeight) / 2;
    const auto nearest = [](int i, int target, int source) { return (2 * i + 1) * source / (2 * target); };
    const auto widen = [](unsigned v, int bits) { return static_cast<int>(v << (8 - bits) | v >> (2 * bits - 8)); };
    const SDL_Surface* shown = LastUpdate();
    ASSERT_NE(shown, nullptr);
    int wrong = 0;
    for (int y = 0; y < h && wrong < 5; ++y)
        for (int x = 0; x < w && wrong < 5; ++x) {
            const bool inside = x >= left && x < left + pictureWidth && y >= top && y < top + pictureHeight;
            int r = 0, g = 0, b = 0;
            if (inside) {
                const int row = nearest(y - top, pictureHeight, 480), column = nearest(x - left, pictureWidth, 640);
                const uint16_t p = front[static_cast<size_t>(479 - row) * 640 + static_cast<size_t>(column)];
                r = widen(p >> 11, 5), g = widen((p >> 5) & 0x3F, 6), b = widen(p & 0x1F, 5);
            }
            const SDL_Color c = PixelOf(shown, x, y);
            if (c.r != r || c.g != g || c.b != b) {
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << int(c.r) << "," << int(c.g) << ","
                              << int(c.b) << ", not " << r << "," << g << "," << b;
                ++wrong;
            }
        }
}

class PresentAtNextSwap : public PresentFixture {
protected:
    void SetUp() override { Open(true); }
};

// The window lags one swap; the front buffer, which screenshots read, does not.
TEST_F(PresentAtNextSwap, TheWindowShowsEachFrameAtTheNextSwapAndTheFrontBufferAtOnce)
{
    Frame(0, 0, 255);
    EXPECT_LT(WindowPixel(400, 240).b, 240) << "shown before the next swap";
    EXPECT_EQ(BufferPixel(GR_BUFFER_FRONTBUFFER), kBlue);
    Frame(0, 255, 0);
    EXPECT_GE(WindowPixel(400, 240).b, 240);
    EXPECT_EQ(BufferPixel(GR_BUFFER_FRONTBUFFER), kGreen);
    Frame(0, 0, 255);
    EXPECT_GE(WindowPixel(400, 240).g, 240);
}

// Drawing the next frame leaves the waiting one as it was swapped.
TEST_F(PresentAtNextSwap, TheWaitingFrameIsShownAsSwappedWhileTheNextIsDrawn)
{
    Frame(0, 0, 255);
    Draw(0, 255, 0);
    grFinish();
    EXPECT_GE(WindowPixel(400, 240).b, 240);
    EXPECT_EQ(BufferPixel(GR_BUFFER_FRONTBUFFER), kBlue);
    EXPECT_EQ(BufferPixel(GR_BUFFER_BACKBUFFER), kGreen);
}

TEST_F(PresentAtNextSwap, ClosingTheContextShowsTheWaitingFrame)
{
    Frame(0, 0, 255);
    EXPECT_TRUE(grSstWinClose(context));
    context = 0;
    EXPECT_GE(WindowPixel(400, 240).b, 240);
}

// A frame of many batches drawn by several threads: the swap returns before
// they are done, and whatever shows or reads the frame waits for it, so the
// window and the front buffer get the whole frame, never part of one.
class PresentHeavyFrame : public PresentFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Open(GetParam());
        grRasterThreads(3);
    }
    // The screen in 8 x 8 squares of the colour, two triangles each: more
    // commands than one batch holds.
    void DrawSquares(float r, float g, float b)
    {
        grBufferClear(0, 0, 0xFFFF);
        for (int y = 0; y < 480; y += 8) {
            for (int x = 0; x < 640; x += 8) {
                const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
                Vertex square[4] = {{x0, y0, 1, r, g, b, 255, 0, 0},
                                    {x0 + 8, y0, 1, r, g, b, 255, 0, 0},
                                    {x0 + 8, y0 + 8, 1, r, g, b, 255, 0, 0},
                                    {x0, y0 + 8, 1, r, g, b, 255, 0, 0}};
                grDrawVertexArrayContiguous(GR_POLYGON, 4, square, sizeof(Vertex));
            }
        }
    }
    // The window is the colour at points spread over the picture.
    void ExpectWindow(bool (*is)(SDL_Color), const char* what)
    {
        for (int y = 5; y < 480; y += 59)
            for (int x = 85; x < 720; x += 71)
                EXPECT_TRUE(is(WindowPixel(x, y))) << what << " at (" << x << ", " << y << ")";
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, PresentHeavyFrame, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "AtTheNextSwap" : "AtTheSwap");
});

TEST_P(PresentHeavyFrame, FramesSwappedBackToBackReachTheWindowAndTheFrontBufferWhole)
{
    const auto isBlue = [](SDL_Color c) { return c.b >= 240 && c.r < 16 && c.g < 16; };
    const auto isGreen = [](SDL_Color c) { return c.g >= 240 && c.r < 16 && c.b < 16; };
    for (int round = 0; round < 3; ++round) {
        DrawSquares(0, 0, 255);
        grBufferSwap(0);
        DrawSquares(0, 255, 0);
        grBufferSwap(0);
        const bool atNextSwap = GetParam();
        if (!atNextSwap)
            ExpectWindow(isGreen, "the green frame at its swap");
        // An empty frame: no batch handed over waits for the green one. It is
        // the buffer of the blue frame, untouched.
        grBufferSwap(0);
        if (atNextSwap)
            ExpectWindow(isGreen, "the green frame at the next swap");
        else
            ExpectWindow(isBlue, "the empty frame at its swap");
        std::vector<uint16_t> front(640 * 480);
        ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 640, 480, 640 * 2, front.data()));
        for (size_t i = 0; i < front.size(); i += 997)
            ASSERT_EQ(front[i], kBlue) << "pixel " << i;
    }
}

}  // namespace
