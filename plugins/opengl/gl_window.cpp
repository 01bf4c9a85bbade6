#include "plugins/opengl/gl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugins/common/frame_pacer.h"

namespace {

SDL_Window* gameWindow = nullptr;
SDL_GLContext context = nullptr;
std::string lastError;

struct SwapPace {
    int framesPerSecond = 0;
    bool displayRate = false;
} swapPace;
FramePacer swapTimer;

// The synced swap at the display's rate (adaptive where the driver offers
// it), else a timer at the asked rate; no sync when unpaced or capped.
void StartSwapPacing()
{
    swapTimer.SetRate(0);
    if (swapPace.displayRate && swapPace.framesPerSecond > 0 &&
        (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0))
        return;
    SDL_GL_SetSwapInterval(0);  // a driver that cannot leave it stays as it is
    swapTimer.SetRate(swapPace.framesPerSecond);
}

bool MessageBoxesWanted()
{
    const char* quiet = std::getenv("VORNA_NO_MESSAGE_BOX");
    // Boxes are suppressed by any value that is not empty and does not start with '0', so "1"
    // silences them and "0" does not.
    return !(quiet && *quiet && *quiet != '0');
}

// The frame buffer the renderer asks for: double buffered, a depth buffer
// of 16 bits at least, compatibility profile. These are the values the
// executable gave when it made the window, so the window's format fits.
// In the browser: OpenGL ES 3.0, i.e. WebGL 2, asked for by its major
// version alone (SDL's web backend refuses anything more).
bool RequestPixelFormat()
{
#if defined(__EMSCRIPTEN__)
    constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_ES;
    if (SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) != 0)
        return false;
#else
    constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_COMPATIBILITY;
#endif
    return SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0 && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile) == 0;
}

}  // namespace

void ShowGLError(const char* text)
{
    lastError = text;
    std::fprintf(stderr, "%s\n", text);
    if (MessageBoxesWanted())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
}

const char* LastGLError()
{
    return lastError.c_str();
}

bool OpenGLContext(void* window, int width, int height, bool windowed)
{
    lastError.clear();
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    gameWindow = sdlWindow;
    if (sdlWindow && windowed) {
        SDL_SetWindowPosition(sdlWindow, 0, 0);
        SDL_SetWindowSize(sdlWindow, width, height);
    } else if (sdlWindow) {
        SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);  // result ignored
    }

    // A window without OpenGL support offers no pixel format at all.
    if (!sdlWindow || (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0) {
        ShowGLError("Can't Find A Suitable PixelFormat.");
        return false;
    }
    if (!RequestPixelFormat()) {
        ShowGLError("Can't Set The PixelFormat.");
        return false;
    }
    SDL_GLContext created = SDL_GL_CreateContext(sdlWindow);
    if (!created) {
        ShowGLError("Can't Create A GL Rendering Context.");
        return false;
    }
    if (SDL_GL_MakeCurrent(sdlWindow, created) != 0) {
        SDL_GL_DeleteContext(created);
        ShowGLError("Can't activate GLRC.");
        return false;
    }
    context = created;
    StartSwapPacing();
    return true;
}

void CloseGLContext()
{
    if (context) {
        // The context is detached before it is deleted, so it is no longer current on this thread
        // when it goes.
        SDL_GL_MakeCurrent(gameWindow, nullptr);
        SDL_GL_DeleteContext(context);
    }
    context = nullptr;
    gameWindow = nullptr;
}

bool HasGLContext()
{
    return context != nullptr;
}

void GLDrawableSize(int& width, int& height)
{
    width = 0;
    height = 0;
    // Without a window both sizes stay 0, which PlacePicture raises to 1.
    if (gameWindow)
        SDL_GL_GetDrawableSize(gameWindow, &width, &height);
}

void PaceGLSwaps(int framesPerSecond, bool displayRate)
{
    swapPace = SwapPace{framesPerSecond, displayRate};
}

void PresentGLFrame()
{
    if (!gameWindow || !context)
        return;
    SDL_GL_SwapWindow(gameWindow);
    // After the swap, so that it returns at the frame's time, steadily.
    swapTimer.WaitForFrameTime();
}

void* GLFunction(const char* name)
{
    return context ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool HasGLExtension(const char* name)
{
    return context && SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}
