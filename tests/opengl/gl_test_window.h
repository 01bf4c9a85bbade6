// A real SDL window with the OpenGL plug-in bound through the game's own
// binding code, for tests that draw and read the frame back.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/plugin/renderer_plugin.h"
#include "plugins/common/mip_file.h"
#include "tests/support/png_image.h"

// Picks a video driver that has OpenGL: the environment's when it names one
// or a display is there, else the offscreen driver.
void ChooseGLVideoDriver();

// SDL video, a window made the way the executable makes it, and vornaogl
// bound into `gfx`. Everything is released in the destructor.
class GLTestWindow {
public:
    GLTestWindow() = default;
    ~GLTestWindow();

    // False (with `error`) when SDL, the window or the plug-in fails.
    bool Open(int width, int height, bool windowed, Uint32 extraFlags = SDL_WINDOW_OPENGL);

    SDL_Window* window() const { return sdlWindow; }
    std::string error;

private:
    SDL_Window* sdlWindow = nullptr;
    bool sdlStarted = false;
    bool pluginLoaded = false;
    bool opened = false;
};

// A texture of one colour, or of two horizontal bands (rows from the bottom).
MipImage SolidTexture(int width, int height, uint16_t texel);
MipImage BandedTexture(int width, int height, int lowerRows, uint16_t lower, uint16_t upper);

// Writes a .mip file at a game path relative to the working directory.
bool WriteTexture(const std::string& gamePath, const MipImage& image);

// Loads a game path into a slot (through a writable copy).
bool LoadTexture(int slot, const std::string& gamePath);

// Presents the frame and reads the screenshot back.
bool PresentAndCapture(const std::string& pngPath, RgbImage& image);

// A rectangle polygon in screen space from (x0, y0) to (x1, y1) at depth q,
// texture coordinates u 0..256 and v 0..vTop across it, premultiplied by q
// when `perspective`.
std::vector<GfxVertex> Rect(float x0, float y0, float x1, float y1, float q, float r, float g, float b, float a,
                            float vTop = 256.0f, bool perspective = true);

// A pixel of the screenshot with y counted from the bottom, as the game does.
struct Rgb {
    int r, g, b;
};
Rgb PixelFromBottom(const RgbImage& image, int x, int y);
