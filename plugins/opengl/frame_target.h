// Where the game's picture is drawn and how it reaches the window. The
// picture is the screen's W x H, or that times the render scale in each
// direction (the projection stays W x H, see gl_render_state.h).
//
// Where the driver offers framebuffer objects, the picture is drawn into an
// off-screen frame buffer of exactly the picture's size, and each swap scales it
// into the window's drawable area as it is at that moment (the window may
// be resized or go full screen at any time), aspect kept, black bars round
// it. Screenshots read that buffer, so they are the same whatever the
// window's size. Without framebuffer objects (or with VORNA_GL_DRAW_TO_WINDOW
// set) the picture is drawn straight into its place in the drawable area and
// every frame is kept for screenshots.
#pragma once

// Sets up drawing of a width x height picture in the current context.
void OpenFrameTarget(int width, int height);

// Releases the off-screen buffer; called while the context is still there.
void CloseFrameTarget();

// True while the picture is drawn off screen.
bool FrameIsOffScreen();

// Points drawing at the picture before a frame is cleared; in the window it
// also clears the bars round the picture to black.
void BeginFrame();

// Shows the finished frame in the window.
void PresentFrame();

// Writes the last presented frame as an RGB PNG of the picture's size, top
// row first. False before the first frame was presented or when the file
// cannot be written.
bool SaveFrameAsPng(const char* path);
