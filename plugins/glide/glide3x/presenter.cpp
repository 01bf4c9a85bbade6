#include "presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "present_expand.h"
#include "raster_threads.h"


namespace glide3x {

namespace {

// Rows converted at a time by one thread: big enough to keep the threads
// from meeting on one cache line, small enough to share out evenly.
constexpr int kStripRows = 32;

int HelperCount()
{
#if defined(__EMSCRIPTEN__)
    return 0;  // the browser's workers are the rasterizer's
#else
    // Threads beside the caller that convert: the copy is bound by memory,
    // and a few fill what one core's bandwidth cannot.
    constexpr int kMostHelpers = 3;
    const int cores = UsableCores();
    return cores > 1 ? std::min(cores - 1, kMostHelpers) : 0;
#endif
}

bool RendererAsked()
{
    const char* setting = std::getenv("GLIDE3X_PRESENTER");
    return setting && std::strcmp(setting, "renderer") == 0;
}

// The window's surface when its pixels are XRGB 8888, as the widening writes.
SDL_Surface* XrgbSurface(SDL_Window* window)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000u ||
        surface->format->Gmask != 0xFF00u || surface->format->Bmask != 0xFFu)
        return nullptr;
    return surface;
}

// Where the picture lands in a window: the largest size that keeps its
// aspect ratio, centred.
struct Placement {
    int x, y, width, height;
};

Placement Place(int windowWidth, int windowHeight, int width, int height)
{
    Placement p{0, 0, windowWidth, windowHeight};
    if (static_cast<int64_t>(windowWidth) * height > static_cast<int64_t>(windowHeight) * width)
        p.width = static_cast<int>(static_cast<int64_t>(windowHeight) * width / height);
    else
        p.height = static_cast<int>(static_cast<int64_t>(windowWidth) * height / width);
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

// The source index whose pixel's centre is nearest to target pixel i's.
int NearestSource(int i, int targetSize, int sourceSize)
{
    return static_cast<int>((static_cast<int64_t>(2 * i + 1) * sourceSize) / (2 * static_cast<int64_t>(targetSize)));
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
    // The window's own surface, not one SDL emulates through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!RendererAsked() && XrgbSurface(window))
        return new Presenter(window, nullptr, nullptr, width, height);
    // Headless video drivers get the software renderer: an accelerated one
    // would bring up a GL driver only to show nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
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
    return new Presenter(window, renderer, texture, width, height);
}

Presenter::Presenter(SDL_Window* win, SDL_Renderer* r, SDL_Texture* t, int w, int h)
    : window(win),
      renderer(r),
      texture(t),
      width(w),
      height(h),
      workers(std::make_unique<StripWorkers>(HelperCount()))
{
}

Presenter::~Presenter()
{
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
}

void Presenter::Present(const uint16_t* pixels, bool bottomUp)
{
    if (renderer)
        PresentWithRenderer(pixels, bottomUp);
    else
        PresentToSurface(pixels, bottomUp);
}

void Presenter::PresentToSurface(const uint16_t* pixels, bool bottomUp)
{
    // Asked every time: a resized window gets a new surface.
    SDL_Surface* surface = XrgbSurface(window);
    if (!surface)
        return;
    const Placement at = Place(surface->w, surface->h, width, height);
    if (sourceColumns.size() != static_cast<size_t>(at.width)) {
        sourceColumns.resize(static_cast<size_t>(at.width));
        for (int x = 0; x < at.width; ++x)
            sourceColumns[static_cast<size_t>(x)] = NearestSource(x, at.width, width);
    }
    const bool sameWidth = at.width == width;
    uint8_t* const base = static_cast<uint8_t*>(surface->pixels);
    const int pitch = surface->pitch;
    workers->Run(surface->h, kStripRows, [&](int first, int end) {
        std::vector<uint32_t> widened(sameWidth ? 0 : static_cast<size_t>(width));
        int widenedRow = -1;
        for (int y = first; y < end; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(pitch));
            if (y < at.y || y >= at.y + at.height) {
                std::fill(row, row + surface->w, 0u);
                continue;
            }
            std::fill(row, row + at.x, 0u);
            std::fill(row + at.x + at.width, row + surface->w, 0u);
            const int pictureRow = NearestSource(y - at.y, at.height, height);
            const uint16_t* source =
                pixels + static_cast<size_t>(bottomUp ? height - 1 - pictureRow : pictureRow) * static_cast<size_t>(width);
            uint32_t* target = row + at.x;
            if (sameWidth) {
                ExpandRgb565Row(source, target, width);
                continue;
            }
            if (pictureRow != widenedRow) {
                ExpandRgb565Row(source, widened.data(), width);
                widenedRow = pictureRow;
            }
            for (int x = 0; x < at.width; ++x)
                target[x] = widened[static_cast<size_t>(sourceColumns[static_cast<size_t>(x)])];
        }
    });
    SDL_UpdateWindowSurface(window);
}

void Presenter::PresentWithRenderer(const uint16_t* pixels, bool bottomUp)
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
