#include "app/window_mode.h"

#include <SDL.h>

#include <cstdio>

namespace {

// Small enough for any desktop, large enough to read the menu.
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;

SDL_Window* gameWindow = nullptr;
int windowWidth = 0;
int windowHeight = 0;

bool IsFullScreen()
{
    return (SDL_GetWindowFlags(gameWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

void UseGameWindow(SDL_Window* window, int width, int height, bool switchable)
{
    gameWindow = switchable ? window : nullptr;
    windowWidth = width;
    windowHeight = height;
    if (!gameWindow)
        return;
    SDL_SetWindowMinimumSize(gameWindow, kSmallestWidth, kSmallestHeight);
    SDL_SetWindowResizable(gameWindow, SDL_TRUE);
}

void ToggleFullScreen()
{
    if (!gameWindow)
        return;
    if (IsFullScreen()) {
        if (SDL_SetWindowFullscreen(gameWindow, 0) != 0) {
            std::fprintf(stderr, "vorna: cannot leave full screen: %s\n", SDL_GetError());
            return;
        }
        // A window that started full screen was made borderless at the
        // desktop's size.
        SDL_SetWindowBordered(gameWindow, SDL_TRUE);
        SDL_SetWindowResizable(gameWindow, SDL_TRUE);  // SDL takes it only out of full screen
        SDL_SetWindowSize(gameWindow, windowWidth, windowHeight);
        SDL_SetWindowPosition(gameWindow, 0, 0);
    } else {
        // As at start-up: borderless at the desktop's size first, so the
        // window covers the screen even where no window manager grants the
        // full-screen request.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(gameWindow), &desktop) == 0) {
            SDL_SetWindowBordered(gameWindow, SDL_FALSE);
            SDL_SetWindowPosition(gameWindow, 0, 0);
            SDL_SetWindowSize(gameWindow, desktop.w, desktop.h);
        }
        if (SDL_SetWindowFullscreen(gameWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "vorna: cannot go full screen: %s\n", SDL_GetError());
    }
}
