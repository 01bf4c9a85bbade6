#include "app/main_window.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/bitmap_file.h"
#include "plugins/common/data_path.h"

bool MainWindowIsWindowed(bool windowed, bool opengl)
{
    // The Glide renderer has no windowed mode.
    return windowed && opengl;
}

SDL_Window* CreateMainWindow(int width, int height, bool windowed, bool opengl)
{
    windowed = MainWindowIsWindowed(windowed, opengl);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    // Only the OpenGL renderer gets an OpenGL window: the Glide layer
    // presents through the window's own surface, and a renderer it may fall
    // back to brings OpenGL in itself, only then.
    if (opengl) {
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // In a window as in full screen, the window stands at the top-left corner.
    // A full-screen window is made borderless at the desktop's size from the
    // start, so it covers the screen even where no window manager grants the
    // full-screen request.
    if (!windowed) {
        flags |= SDL_WINDOW_BORDERLESS;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    return SDL_CreateWindow("Vorna", 0, 0, width, height, flags);
}

void SetWindowIconFromFile(SDL_Window* window, const char* path)
{
    if (!window)
        return;
    const std::string file = NativeDataPath(path);
    std::string why;
    SDL_Surface* icon = LoadBitmapFile(file, why);
    if (!icon) {
        // Without the file the game goes on quietly; a damaged one is named.
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            std::fprintf(stderr, "vorna: no icon: cannot load %s: %s\n", file.c_str(), why.c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
