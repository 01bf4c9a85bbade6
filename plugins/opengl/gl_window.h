// The platform half of the OpenGL plug-in: the rendering context on the
// game's SDL window, its drawable size, presenting and error boxes. The only
// file of the plug-in that calls SDL.
#pragma once

// Attaches a rendering context to `window` (an SDL_Window* made with
// SDL_WINDOW_OPENGL). Windowed: the window is moved to (0, 0) and sized
// width x height. Full screen: the window is made desktop full screen (no
// display mode is ever changed). Each failing step shows its error box and
// the result is false.
bool OpenGLContext(void* window, int width, int height, bool windowed);

// Releases the context; nothing of OpenGL may be called afterwards.
void CloseGLContext();

// True between a successful OpenGLContext and CloseGLContext.
bool HasGLContext();

// The drawable area of the window in pixels.
void GLDrawableSize(int& width, int& height);

// How swaps are paced from the next OpenGLContext on: framesPerSecond 0
// unpaced; at the display's rate (displayRate) by the driver's synced swap,
// adaptive where offered, else by a timer; any other rate by a timer.
void PaceGLSwaps(int framesPerSecond, bool displayRate);

// Shows the finished back buffer, at its time when paced.
void PresentGLFrame();

// The address of an OpenGL function the context offers beyond OpenGL 1.1,
// or null.
void* GLFunction(const char* name);

// Whether the context offers an OpenGL extension.
bool HasGLExtension(const char* name);

// An error box captioned "Error" (unless VORNA_NO_MESSAGE_BOX is set), and
// the same line on stderr.
void ShowGLError(const char* text);

// The text of the last error box since OpenGLContext began; empty when
// there was none.
const char* LastGLError();
