/*
 * Opens an SDL window, binds the OpenGL plug-in into `gfx`, and supplies the textures, vertices
 * and pixel reads that drawing tests need. Open works in stages, SDL video, window, plug-in, and
 * records each one it completes, so that the destructor can undo just those after a failure part
 * way. It does not call GFXInitialize or GFXOpenWindow; a test does that before it draws. The
 * helpers that load textures or present a frame go through `gfx` and need the plug-in bound.
 */
#include "tests/opengl/gl_test_window.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "plugins/common/data_path.h"
#include "tests/support/run_vorna.h"

void ChooseGLVideoDriver()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    // A variable that is set but empty counts as not set.
    if ((driver && *driver) || (display && *display))
        return;
    // The last argument allows overwriting, which is needed when the variable exists but is empty.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

namespace {

// A window going full screen gets its new size from the display server a
// little later; the game's loop handles that while it runs, a test waits
// (polling) until the window has the desktop's size. The guard only stops a
// display server that never answers; it is no limit on speed.
void SettleFullScreen(SDL_Window* window)
{
    constexpr Uint32 kHangGuardMs = 60000;
    constexpr Uint32 kPollMs = 2;
    SDL_DisplayMode desktop;
    // Without the desktop's size there is nothing to compare with, so the wait is skipped.
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) != 0)
        return;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_Event e;
        bool resized = false;
        // Polling also makes SDL take in what the display server sent. The events read here are
        // discarded.
        while (SDL_PollEvent(&e))
            resized = resized || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // The size is checked as well as the event, since the window may have its full size
        // already and no event follow. The unsigned difference stays right when the tick counter
        // wraps.
        if (resized || (width == desktop.w && height == desktop.h) || SDL_GetTicks() - start > kHangGuardMs)
            return;
        SDL_Delay(kPollMs);
    }
}

}  // namespace

// GFXShutdown has to run while the plug-in is still loaded, and the window goes before the video
// subsystem that made it.
GLTestWindow::~GLTestWindow()
{
    if (opened)
        gfx.GFXShutdown();
    if (pluginLoaded)
        UnloadRendererPlugin();
#if defined(__SANITIZE_ADDRESS__)
    // Destroying the window unloads the OpenGL driver: check for leaks while
    // its libraries are still loaded, so that their known leaks are recognised.
    __lsan_do_leak_check();
#endif
    if (sdlWindow)
        SDL_DestroyWindow(sdlWindow);
    if (sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLTestWindow::Open(int width, int height, bool windowed, Uint32 extraFlags)
{
    // Has to come before SDL starts its video, which is when the driver is chosen.
    ChooseGLVideoDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted = true;
    // SDL applies these attributes when it creates a window, so they must be set before that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // Passing 0 for `extraFlags` gives a window without OpenGL, for testing how the plug-in
    // refuses it.
    Uint32 flags = SDL_WINDOW_SHOWN | extraFlags;
    // This mode keeps the desktop's resolution, so the window takes the desktop's size and not
    // width x height.
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdlWindow = SDL_CreateWindow("Vorna", 40, 30, width, height, flags);
    if (!sdlWindow) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    if (!windowed)
        SettleFullScreen(sdlWindow);
    if (!LoadRendererPlugin(BuildPath("vornaogl.so"), error))
        return false;
    pluginLoaded = true;
    opened = true;
    return true;
}

MipImage SolidTexture(int width, int height, uint16_t texel)
{
    MipImage image;
    image.levels = 1;
    image.width = width;
    image.height = height;
    // The cast makes the product a size_t before multiplying, not an int.
    image.texels.assign(static_cast<size_t>(width) * height, texel);
    return image;
}

MipImage BandedTexture(int width, int height, int lowerRows, uint16_t lower, uint16_t upper)
{
    MipImage image = SolidTexture(width, height, upper);
    // Row 0 is the bottom one. A `lowerRows` above the height fills the whole image, and zero
    // leaves it all `upper`.
    for (int row = 0; row < lowerRows && row < height; ++row)
        for (int x = 0; x < width; ++x)
            image.texels[static_cast<size_t>(row) * width + x] = lower;
    return image;
}

bool WriteTexture(const std::string& gamePath, const MipImage& image)
{
    return WriteMipFile(gamePath.c_str(), image);
}

bool LoadTexture(int slot, const std::string& gamePath)
{
    std::vector<char> buffer(gamePath.begin(), gamePath.end());
    // The range copied from the string has no terminator, so it is added here.
    buffer.push_back('\0');
    return gfx.GFXLoadTexture(slot, buffer.data());
}

bool PresentAndCapture(const std::string& pngPath, RgbImage& image)
{
    gfx.GFXSwapBuffer();
    // The screenshot is of a presented frame, hence the swap first. The function pointer is tested
    // because it may be null, and a failed save never reaches ReadPng.
    return gfx.GFXSaveScreenshot && gfx.GFXSaveScreenshot(pngPath.c_str()) && ReadPng(pngPath, image);
}

std::vector<GfxVertex> Rect(float x0, float y0, float x1, float y1, float q, float r, float g, float b, float a,
                            float vTop, bool perspective)
{
    // At q = 0.02 a u of 256 is stored as 5.12. Screen-space polygons keep plain coordinates.
    const float k = perspective ? q : 1.0f;
    // Counter-clockwise from the lower left.
    return {
        {x0, y0, q, r, g, b, a, 0.0f * k, 0.0f * k},
        {x1, y0, q, r, g, b, a, 256.0f * k, 0.0f * k},
        {x1, y1, q, r, g, b, a, 256.0f * k, vTop * k},
        {x0, y1, q, r, g, b, a, 0.0f * k, vTop * k},
    };
}

Rgb PixelFromBottom(const RgbImage& image, int x, int y)
{
    // The image's rows start at the top: in a picture 480 high, y = 0 is row 479.
    const uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0], p[1], p[2]};
}
