// The game's main window.
#pragma once

struct SDL_Window;

// A window titled "Vorna" whose drawable area is width x height, or a
// borderless desktop full-screen window of the desktop's size when not
// windowed (the renderer fits its width x height picture into it). `opengl`
// makes it usable for an OpenGL context. Only the OpenGL renderer runs in a
// window: for the Glide renderer (`opengl` false) the window is full screen
// whatever `windowed` says. Null on failure (SDL_GetError says why).
SDL_Window* CreateMainWindow(int width, int height, bool windowed, bool opengl);

// Whether the main window is a window rather than full screen.
bool MainWindowIsWindowed(bool windowed, bool opengl);

// Sets the window icon from a BMP file, when present.
void SetWindowIconFromFile(SDL_Window* window, const char* path);
