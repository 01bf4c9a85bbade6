// Cost of presenting Glide frames in a full-screen window. For each
// resolution, milliseconds a swap of:
//   present   a board that draws nothing: the widening of the RGB 565 front
//             buffer, the texture upload, SDL's scale and the window's update;
//   draw      a frame of Gouraud-shaded, depth-tested full-screen quads on a
//             board without a window (the raster threads alone);
//   at swap   the same frame drawn and each frame shown at its own swap
//             (GLIDE3X_PRESENT_LAG=0);
//   next swap the same, each frame shown at the next swap while the raster
//             threads draw that one (the default).
// "overlap" is at swap / next swap.
//
//   glide_present [swaps]     (an X display, or SDL_VIDEODRIVER=offscreen)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "glide.h"

namespace {

struct Resolution {
    GrScreenResolution_t code;
    int width, height;
};

constexpr Resolution kResolutions[] = {{GR_RESOLUTION_640x480, 640, 480},
                                       {GR_RESOLUTION_800x600, 800, 600},
                                       {GR_RESOLUTION_1024x768, 1024, 768}};

// Full-screen quads a drawn frame, each nearer than the last.
constexpr int kQuadsAFrame = 12;

struct Vertex {
    float x, y, q, r, g, b, a;
};

enum class Work { PresentOnly, DrawOnly, DrawShownAtSwap, DrawShownAtNextSwap };

void DrawFrame(const Resolution& r, int frame)
{
    grBufferClear(0x336699, 0, 0xFFFF);
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    for (int i = 0; i < kQuadsAFrame; ++i) {
        const float q = 0.1f + 0.05f * static_cast<float>(i), shade = static_cast<float>((frame * 7 + i * 20) % 256);
        Vertex quad[4] = {{0, 0, q, shade, 40, 200, 255},
                          {w, 0, q, 255, shade, 0, 255},
                          {w, h, q, 0, 255, shade, 255},
                          {0, h, q, shade, shade, shade, 255}};
        grDrawVertexArrayContiguous(GR_POLYGON, 4, quad, sizeof(Vertex));
    }
}

void SetUpDrawing()
{
    grVertexLayout(GR_PARAM_XY, 0, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_Q, 8, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_RGB, 12, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_A, 24, GR_PARAM_ENABLE);
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    grDepthBufferFunction(GR_CMP_LESS);
    grDepthMask(FXTRUE);
}

SDL_Window* DesktopWindow(const Resolution& r)
{
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    return SDL_CreateWindow("glide_present", 0, 0, desktop.w > 0 ? desktop.w : r.width,
                            desktop.h > 0 ? desktop.h : r.height,
                            SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Milliseconds a swap, or a negative value when the board cannot open.
double MeasureSwaps(const Resolution& r, Work work, int swaps)
{
    const bool drawing = work != Work::PresentOnly;
    setenv("GLIDE3X_PRESENT_LAG", work == Work::DrawShownAtSwap ? "0" : "1", 1);
    SDL_Window* window = work == Work::DrawOnly ? nullptr : DesktopWindow(r);
    if (work != Work::DrawOnly && !window)
        return -1;
    grGlideInit();
    const GrContext_t context =
        grSstWinOpen(window, r.code, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT, 2, 1);
    double ms = -1;
    if (context) {
        SetUpDrawing();
        grBufferClear(0x336699, 0, 0xFFFF);
        grBufferSwap(0);  // first use of the texture and the renderer
        grFinish();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < swaps; ++i) {
            SDL_PumpEvents();
            if (drawing)
                DrawFrame(r, i);
            grBufferSwap(0);
        }
        grFinish();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / swaps;
        grSstWinClose(context);
    }
    grGlideShutdown();
    if (window)
        SDL_DestroyWindow(window);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const int swaps = argc > 1 ? std::atoi(argv[1]) : 200;
    if (swaps < 1) {
        std::fprintf(stderr, "usage: glide_present [swaps]\n");
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "glide_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    std::printf("glide_present: %d swaps, %s driver, desktop %dx%d, %d quads a drawn frame; ms a swap\n", swaps,
                SDL_GetCurrentVideoDriver(), desktop.w, desktop.h, kQuadsAFrame);
    std::printf("%-9s %9s %9s %9s %9s %9s\n", "", "present", "draw", "at swap", "next swap", "overlap");
    int status = 0;
    for (const Resolution& r : kResolutions) {
        double ms[4];
        bool ok = true;
        for (int w = 0; w < 4; ++w) {
            ms[w] = MeasureSwaps(r, static_cast<Work>(w), swaps);
            ok = ok && ms[w] >= 0;
        }
        if (!ok) {
            std::fprintf(stderr, "glide_present: cannot open the board at %dx%d: %s\n", r.width, r.height,
                         SDL_GetError());
            status = 1;
            continue;
        }
        std::printf("%4dx%-4d %9.2f %9.2f %9.2f %9.2f %8.2fx\n", r.width, r.height, ms[0], ms[1], ms[2], ms[3],
                    ms[2] / ms[3]);
        std::fflush(stdout);
    }
    SDL_Quit();
    return status;
}
