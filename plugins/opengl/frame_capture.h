// Keeping the last presented frame for screenshots when the picture is
// drawn straight into the window (no off-screen frame buffer). Reading the
// front buffer after a swap is not reliable on every driver, so in that case
// each frame's picture is copied into a texture just before it is presented.
#pragma once

#include "plugins/opengl/picture_placement.h"

// Copies the picture area of the frame about to be presented.
void CaptureFrame(const PictureRect& area);

// Writes the captured frame as an RGB PNG of width x height pixels, top row
// first, scaling (nearest texel) when the picture area had another size.
// False when no frame was captured or the file cannot be written.
bool SaveCapturedFrame(const char* path, int width, int height);

// Forgets the capture (its texture goes with the context).
void ForgetCapturedFrame();
