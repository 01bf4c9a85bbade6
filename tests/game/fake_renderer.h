// A renderer table for unit tests of game code: every entry point does
// nothing, texture styles are records of a static table, every texture is
// 256 texels wide, and polygons are counted.
#pragma once

// Fills `gfx` with the fakes (and empties the counters).
void InstallFakeRenderer();
// Polygons handed to GFXDrawPolygon since InstallFakeRenderer.
int FakePolygonCount();
// The style record the fake hands out for style number n.
struct TexStyle* FakeTexStyle(int n);
