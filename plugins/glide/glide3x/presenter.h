// Shows the board's front buffer in the game's SDL window at the largest
// size that keeps the aspect ratio, with black bars around it, nearest
// neighbour. The RGB 565 pixels are widened to XRGB 8888 and scaled strip by
// strip straight into the window's surface; where the window has no such
// surface (or GLIDE3X_PRESENTER=renderer), into a streaming texture that
// SDL's renderer scales, by a few threads of the presenter's own.
//
// Into the surface a frame goes in three steps: PrepareSurface and
// PutSurface make SDL calls and stay on the caller's thread;
// WidenBufferRows is pixel work only, done on any threads in between (the
// board's raster threads, each band of rows once it is drawn, while the
// game goes on with its next frame). The surface stays the threads' to fill
// until it is put even if the game resizes the window meanwhile (full
// screen and back): SDL only marks it stale then, and frees it at the next
// SDL_GetWindowSurface (PrepareSurface, after the put) or with the window,
// which goes after the board is closed.
//
// By default a swapped frame is put on the window at the next swap (see
// Board::Swap), so presenting overlaps drawing; GLIDE3X_PRESENT_LAG=0 shows
// each frame at its own swap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "present_strips.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace glide3x {

// Where the picture lands in the window: the largest size that keeps its
// aspect ratio, centred.
struct Placement {
    int x, y, width, height;
};

class Presenter {
public:
    // Null when the window can take neither a surface nor a renderer; the
    // board then draws into memory only.
    static Presenter* Create(SDL_Window* window, int width, int height);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // pixels: width x height RGB 565, row 0 first; bottomUp: row 0 is the
    // bottom of the picture. Widens and shows it before returning.
    void Present(const uint16_t* pixels, bool bottomUp);

    // Whether frames go into the window's surface in the three steps.
    bool IntoSurface() const { return renderer == nullptr; }
    // Takes the window's surface for the picture (pixels and bottomUp as
    // for Present, kept until the picture is put); false when the window
    // has no surface to widen into. Otherwise WidenBufferRows must then be
    // called for every row of the picture before PutSurface.
    bool PrepareSurface(const uint16_t* pixels, bool bottomUp);
    // Fills the window rows that show the picture's rows [first, end) (of
    // its buffer, clamped to the picture), and the bars beyond the
    // picture's first and last rows; calls for rows apart may run at once
    // on different threads.
    void WidenBufferRows(int first, int end) const;
    // Puts the filled surface on the window.
    void PutSurface();

    // Whether a swapped frame waits for the next swap to be shown
    // (GLIDE3X_PRESENT_LAG, on unless it is 0).
    static bool PresentsAtNextSwap();

private:
    Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);
    void PresentWithRenderer(const uint16_t* pixels, bool bottomUp);
    // Fills the surface's rows [first, end).
    void WidenRows(int first, int end) const;

    // The prepared picture and the surface it goes into.
    struct SurfaceFrame {
        const uint16_t* pixels = nullptr;
        bool bottomUp = false;
        uint8_t* base = nullptr;
        int pitch = 0;
        int width = 0, height = 0;
        Placement at{0, 0, 0, 0};
    };

    SDL_Window* window;
    SDL_Renderer* renderer;  // null when the window's surface is used
    SDL_Texture* texture;
    int width;
    int height;
    std::unique_ptr<StripWorkers> workers;  // for the renderer's texture only
    SurfaceFrame frame;
    // Source column of each window column inside the picture, kept for the
    // window width it was made for.
    std::vector<int> sourceColumns;
    // The first window row (from the picture's top) showing each picture
    // row from the top, and the picture's height in the window after the
    // last; kept for the height in the window it was made for.
    std::vector<int> firstWindowRows;
};

}  // namespace glide3x
