#include "presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pixel_expand.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace glide3x {

namespace {

// Rows converted at a time by one thread: big enough to keep the threads
// from meeting on one cache line, small enough to share out evenly.
constexpr int kStripRows = 32;
// Threads beside the caller that convert: the copy is bound by memory, and
// a few fill what one core's bandwidth cannot.
constexpr unsigned kMostHelpers = 3;

// The CPUs this process may run on.
unsigned CpuCount()
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

int HelperCount()
{
    const unsigned cores = CpuCount();
    return static_cast<int>(cores > 1 ? std::min(cores - 1, kMostHelpers) : 0);
}

}  // namespace

bool Presenter::PresentsAtNextSwap()
{
    const char* setting = std::getenv("GLIDE3X_PRESENT_LAG");
    return !setting || std::strcmp(setting, "0") != 0;
}

Presenter* Presenter::Create(SDL_Window* window, int width, int height)
{
    if (!window)
        return nullptr;
    // Headless video drivers get the software renderer: an accelerated one
    // would bring up a GL driver only to show nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (headless)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = headless ? nullptr : SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return nullptr;
    SDL_RenderSetLogicalSize(renderer, width, height);
    // 32-bit texels: a software renderer scales only textures of the
    // window's own format quickly, and GL-backed renderers take them as is.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return new Presenter(renderer, texture, width, height);
}

Presenter::Presenter(SDL_Renderer* r, SDL_Texture* t, int w, int h)
    : renderer(r), texture(t), width(w), height(h), workers(std::make_unique<StripWorkers>(HelperCount()))
{
}

Presenter::~Presenter()
{
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

void Presenter::Present(const uint16_t* pixels, bool bottomUp)
{
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &target, &pitch) != 0)
        return;
    workers->Run(height, kStripRows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const int sourceRow = bottomUp ? height - 1 - y : y;
            ExpandRgb565Row(pixels + static_cast<size_t>(sourceRow) * static_cast<size_t>(width),
                            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch),
                            width);
        }
    });
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace glide3x
