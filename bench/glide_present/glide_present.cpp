// Cost of presenting one Glide frame in a full-screen window: swaps of a
// board that draws nothing, so each swap is only the widening of the RGB 565
// front buffer, the texture upload, SDL's scale to the desktop and the
// window's update. Prints milliseconds a swap per resolution.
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

// Milliseconds a swap, or a negative value when the board cannot open.
double MeasureSwaps(const Resolution& r, int swaps)
{
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    SDL_Window* window = SDL_CreateWindow("glide_present", 0, 0, desktop.w > 0 ? desktop.w : r.width,
                                          desktop.h > 0 ? desktop.h : r.height,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window)
        return -1;
    grGlideInit();
    const GrContext_t context =
        grSstWinOpen(window, r.code, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT, 2, 1);
    double ms = -1;
    if (context) {
        grBufferClear(0x336699, 0, 0xFFFF);
        grBufferSwap(0);  // first use of the texture and the renderer
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < swaps; ++i) {
            SDL_PumpEvents();
            grBufferSwap(0);
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / swaps;
        grSstWinClose(context);
    }
    grGlideShutdown();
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
    std::printf("glide_present: %d swaps, %s driver, desktop %dx%d\n", swaps, SDL_GetCurrentVideoDriver(), desktop.w,
                desktop.h);
    int status = 0;
    for (const Resolution& r : kResolutions) {
        const double ms = MeasureSwaps(r, swaps);
        if (ms < 0) {
            std::fprintf(stderr, "glide_present: cannot open the board at %dx%d: %s\n", r.width, r.height,
                         SDL_GetError());
            status = 1;
            continue;
        }
        std::printf("%4dx%-4d %7.2f ms a swap\n", r.width, r.height, ms);
    }
    SDL_Quit();
    return status;
}
