// Switching the game's window between desktop full screen and a window at
// run time (F11, Alt+Enter). Only the OpenGL renderer's window switches: the
// Glide renderer always shows full screen. A switchable window can also be
// resized by the user; the renderer fits its W x H picture into whatever
// size the window has.
#pragma once

struct SDL_Window;

// Takes the window the game runs in; `switchable` for the OpenGL renderer.
// A window of `width` x `height` is what switching out of full screen gives.
void UseGameWindow(SDL_Window* window, int width, int height, bool switchable);

// Full screen to window or back; nothing for a window that does not switch.
void ToggleFullScreen();
