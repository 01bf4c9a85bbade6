#include "presenter.h"

#include <SDL.h>


namespace glide3x {

namespace {

// RGB 565 to 0x00RRGGBB, each channel's top bits repeated into its low ones.
void ExpandRow(const uint16_t* from, uint32_t* to, int count)
{
    for (int x = 0; x < count; ++x) {
        const uint32_t p = from[x];
        const uint32_t r = (p >> 11) & 0x1F;
        const uint32_t g = (p >> 5) & 0x3F;
        const uint32_t b = p & 0x1F;
        to[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
}

}  // namespace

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

Presenter::Presenter(SDL_Renderer* r, SDL_Texture* t, int w, int h) : renderer(r), texture(t), width(w), height(h) {}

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
    for (int y = 0; y < height; ++y) {
        const int sourceRow = bottomUp ? height - 1 - y : y;
        ExpandRow(pixels + static_cast<size_t>(sourceRow) * static_cast<size_t>(width),
                  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch), width);
    }
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace glide3x
