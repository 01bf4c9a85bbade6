// Render state of the OpenGL plug-in: the start state after the context is
// made, the clear and fog colour, depth and fog switches, and where the
// picture lands in the drawable area. Plain OpenGL 1.1.
#pragma once

#include "plugins/opengl/picture_placement.h"

// The start state for a W x H picture: clear colour light blue, smooth
// shading, texturing, depth test "less", an orthographic projection of
// W x H with near -0.05 and far 0 (so q is the depth and only 0 <= q <= 0.05
// is drawn), nicest perspective correction and linear fog.
void SetUpRenderState(int width, int height, bool windowed);

// The picture's place in the drawable area, kept up to date by ClearFrame.
PictureRect PictureArea();

// Clears colour and depth of the picture; in full screen the bars around it
// are cleared to black.
void ClearFrame();

// Clear colour 0xRRGGBB, each channel scaled by 1/256; the fog takes the same
// colour and is switched on.
void SetClearAndFogColor(int color);

void SetDepthTest(bool on);
void SetFog(bool on);
