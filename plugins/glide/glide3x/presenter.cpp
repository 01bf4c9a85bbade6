#include "presenter.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "present_expand.h"
#include "raster_threads.h"


namespace glide3x {

namespace {

// Rows converted at a time by one thread of the renderer's path: big enough
// to keep the threads from meeting on one cache line, small enough to share
// out evenly.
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

// The window's surface when its pixels are laid out as the widening writes
// them (XRGB 8888; in the browser the canvas's red, green, blue, alpha).
SDL_Surface* XrgbSurface(SDL_Window* window)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != kExpandedRedMask ||
        surface->format->Gmask != kExpandedGreenMask || surface->format->Bmask != kExpandedBlueMask)
        return nullptr;
    return surface;
}

// Puts the window's surface (its pixels, size and pitch) on the window. In
// the browser the page copies the rows, already in the canvas's bytes,
// straight onto the canvas when it can (SDL would convert them again).
void ShowSurface(SDL_Window* window, const uint8_t* pixels, int width, int height, int pitch)
{
#if defined(__EMSCRIPTEN__)
    if (pitch == width * 4 &&
        EM_ASM_INT({
            const page = Module.vornaPage;
            return page && page.showPicture(HEAPU8.subarray($0, $0 + $1 * $2 * 4), $1, $2) ? 1 : 0;
        }, pixels, width, height))
        return;
#else
    (void)pixels, (void)width, (void)height, (void)pitch;
#endif
    SDL_UpdateWindowSurface(window);
}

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

// The first target pixel whose nearest source is `source` or later (the
// target size for the source size): NearestSource(i) >= source exactly
// when (2i + 1) sourceSize >= 2 source targetSize.
int FirstTarget(int source, int targetSize, int sourceSize)
{
    const int64_t above = 2 * static_cast<int64_t>(source) * targetSize - sourceSize;
    if (above <= 0)
        return 0;
    const int64_t step = 2 * static_cast<int64_t>(sourceSize);
    return static_cast<int>((above + step - 1) / step);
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
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, kExpandedRedMask, kExpandedGreenMask, kExpandedBlueMask, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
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
      workers(r ? std::make_unique<StripWorkers>(HelperCount()) : nullptr)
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
    if (renderer) {
        PresentWithRenderer(pixels, bottomUp);
        return;
    }
    if (!PrepareSurface(pixels, bottomUp))
        return;
    WidenRows(0, frame.height);
    PutSurface();
}

bool Presenter::PrepareSurface(const uint16_t* pixels, bool bottomUp)
{
    // Asked every time: a resized window gets a new surface.
    SDL_Surface* surface = XrgbSurface(window);
    if (!surface) {
        frame = SurfaceFrame{};
        return false;
    }
    frame.pixels = pixels;
    frame.bottomUp = bottomUp;
    frame.base = static_cast<uint8_t*>(surface->pixels);
    frame.pitch = surface->pitch;
    frame.width = surface->w;
    frame.height = surface->h;
    frame.at = Place(surface->w, surface->h, width, height);
    if (sourceColumns.size() != static_cast<size_t>(frame.at.width)) {
        sourceColumns.resize(static_cast<size_t>(frame.at.width));
        for (int x = 0; x < frame.at.width; ++x)
            sourceColumns[static_cast<size_t>(x)] = NearestSource(x, frame.at.width, width);
    }
    if (firstWindowRows.empty() || firstWindowRows.back() != frame.at.height) {
        firstWindowRows.resize(static_cast<size_t>(height) + 1);
        for (int row = 0; row <= height; ++row)
            firstWindowRows[static_cast<size_t>(row)] = FirstTarget(row, frame.at.height, height);
    }
    return true;
}

void Presenter::WidenBufferRows(int first, int end) const
{
    first = std::clamp(first, 0, height);
    end = std::clamp(end, first, height);
    if (first == end || !frame.base)
        return;
    // The rows from the picture's top.
    const int top = frame.bottomUp ? height - end : first, bottom = frame.bottomUp ? height - first : end;
    const Placement& at = frame.at;
    const int windowTop = top == 0 ? 0 : at.y + firstWindowRows[static_cast<size_t>(top)];
    const int windowEnd = bottom == height ? frame.height : at.y + firstWindowRows[static_cast<size_t>(bottom)];
    WidenRows(windowTop, windowEnd);
}

void Presenter::WidenRows(int first, int end) const
{
    const Placement& at = frame.at;
    const bool sameWidth = at.width == width;
    std::vector<uint32_t> widened(sameWidth ? 0 : static_cast<size_t>(width));
    int widenedRow = -1;
    for (int y = first; y < end; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(frame.base + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch));
        if (y < at.y || y >= at.y + at.height) {
            std::fill(row, row + frame.width, 0u);
            continue;
        }
        std::fill(row, row + at.x, 0u);
        std::fill(row + at.x + at.width, row + frame.width, 0u);
        const int pictureRow = NearestSource(y - at.y, at.height, height);
        const uint16_t* source = frame.pixels + static_cast<size_t>(frame.bottomUp ? height - 1 - pictureRow : pictureRow) *
                                                    static_cast<size_t>(width);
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
}

void Presenter::PutSurface()
{
    if (frame.base)
        ShowSurface(window, frame.base, frame.width, frame.height, frame.pitch);
    frame = SurfaceFrame{};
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
