// Render state of the OpenGL plug-in: the start state after the context is
// made, the clear and fog colour, depth and fog switches. Plain OpenGL 1.1.
#pragma once

// The start state for a W x H picture: clear colour light blue, smooth
// shading, texturing, depth test "less", an orthographic projection of
// W x H with near -0.05 and far 0 (so q is the depth and only 0 <= q <= 0.05
// is drawn), nicest perspective correction and linear fog.
void SetUpRenderState(int width, int height);

// Clears colour and depth of the picture, after the frame target has pointed
// drawing at it (frame_target.h).
void ClearFrame();

// Clear colour 0xRRGGBB, each channel scaled by 1/256; the fog takes the same
// colour and is switched on.
void SetClearAndFogColor(int color);

void SetDepthTest(bool on);
void SetFog(bool on);
