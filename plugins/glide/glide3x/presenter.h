// Shows the board's front buffer in the game's SDL window at the largest
// size that keeps the aspect ratio, with black bars around it, nearest
// neighbour. The RGB 565 pixels are widened to XRGB 8888 and scaled by a few
// threads strip by strip straight into the window's surface; where the
// window has no such surface (or GLIDE3X_PRESENTER=renderer), into a
// streaming texture that SDL's renderer scales.
//
// By default a swapped frame is shown at the next swap, once the raster
// threads have that swap's frame to draw (see Board::Swap), so presenting
// overlaps drawing; GLIDE3X_PRESENT_LAG=0 shows each frame at its own swap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "present_strips.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace glide3x {

class Presenter {
public:
    // Null when the window can take neither a surface nor a renderer; the
    // board then draws into memory only.
    static Presenter* Create(SDL_Window* window, int width, int height);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // pixels: width x height RGB 565, row 0 first; bottomUp: row 0 is the
    // bottom of the picture.
    void Present(const uint16_t* pixels, bool bottomUp);

    // Whether a swapped frame waits for the next swap to be shown
    // (GLIDE3X_PRESENT_LAG, on unless it is 0).
    static bool PresentsAtNextSwap();

private:
    Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);
    // Widens and scales straight into the window's own surface.
    void PresentToSurface(const uint16_t* pixels, bool bottomUp);
    void PresentWithRenderer(const uint16_t* pixels, bool bottomUp);

    SDL_Window* window;
    SDL_Renderer* renderer;  // null when the window's surface is used
    SDL_Texture* texture;
    int width;
    int height;
    std::unique_ptr<StripWorkers> workers;
    // Source column of each window column inside the picture, kept for the
    // window width it was made for.
    std::vector<int> sourceColumns;
};

}  // namespace glide3x
