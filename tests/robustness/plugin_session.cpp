/*
 * Starts a renderer plug-in in stages, from SDL video and a window to the library and its texture
 * tables. Open notes in the session's members how far it got, and the destructor undoes those
 * stages in reverse, so a failed Open needs no cleanup by its caller. Calls to the plug-in go
 * through the global gfx table, which is usable only while the library is loaded.
 */
#include "tests/robustness/plugin_session.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/run_vorna.h"

const char* RendererName(Renderer renderer)
{
    return renderer == Renderer::Glide ? "Glide" : "OpenGL";
}

PluginSession::~PluginSession()
{
    // Must precede the unload, since the function called lives in the library.
    if (opened)
        gfx.GFXShutdown();
    if (loaded)
        UnloadRendererPlugin();
#if defined(__SANITIZE_ADDRESS__)
    // Destroying the window unloads the OpenGL driver: check for leaks while
    // its libraries are still there, so that their known leaks are recognised.
    __lsan_do_leak_check();
#endif
    if (window)
        SDL_DestroyWindow(window);
    if (sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PluginSession::Open(Renderer renderer, int textureCount, int styleCount)
{
    const bool gl = renderer == Renderer::OpenGL;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    // A driver named in the environment wins, and OpenGL also accepts a display. This must be set
    // before SDL starts, and it stays set for later sessions in the process.
    if (!(driver && *driver) && !(gl && display && *display))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return error = std::string("SDL video: ") + SDL_GetError(), false;
    sdlStarted = true;
    if (gl) {
        // SDL applies these attributes when it creates the window, so they come first.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    window = SDL_CreateWindow("Vorna", 0, 0, 640, 480, SDL_WINDOW_SHOWN | (gl ? SDL_WINDOW_OPENGL : 0));
    if (!window)
        return error = std::string("window: ") + SDL_GetError(), false;
    if (!LoadRendererPlugin(BuildPath(gl ? "vornaogl.so" : "vorna3dfx.so"), error))
        return false;
    loaded = true;
    if (!gfx.GFXInitialize())
        return error = "GFXInitialize failed", false;
    if (!gfx.GFXOpenWindow(0, window, true))
        return error = "GFXOpenWindow failed", false;
    // Set before the texture tables are made, so that a failure there still leads to GFXShutdown.
    opened = true;
    if (!gfx.GFXInitTexture(textureCount, styleCount))
        return error = "GFXInitTexture failed", false;
    return true;
}

bool LoadTextureFile(int slot, const std::string& path)
{
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    return gfx.GFXLoadTexture(slot, buffer.data());
}

std::vector<GfxVertex> Quad(float x0, float y0, float x1, float y1, float q, bool perspective)
{
    // With perspective and q = 0.5, the far corner gets u = v = 128 instead of 256.
    const float k = perspective ? q : 1.0f;
    return {
        {x0, y0, q, 200, 180, 160, 128, 0.0f, 0.0f},
        {x1, y0, q, 200, 180, 160, 128, 256.0f * k, 0.0f},
        {x1, y1, q, 200, 180, 160, 128, 256.0f * k, 256.0f * k},
        {x0, y1, q, 200, 180, 160, 128, 0.0f, 256.0f * k},
    };
}
