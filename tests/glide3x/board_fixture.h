// A Glide board opened into memory (no window) at 640 x 480, with the
// vertex layout of the game's vertices, and helpers to draw and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugins/glide/glide3x/glide.h"

struct Vertex {
    float x, y, q, r, g, b, a, s, t;
};

struct Rgb {
    int r, g, b;
};

// ARGB 1555 texel of 5-bit channels.
inline uint16_t Texel(int r5, int g5, int b5, bool opaque = true)
{
    return static_cast<uint16_t>((opaque ? 0x8000 : 0) | (r5 << 10) | (g5 << 5) | b5);
}

// Selects the board and opens it into memory at 640 x 480 (no window) with
// the vertex layout of Vertex; 0 when it does not open.
GrContext_t OpenBoardInMemory();

class BoardTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // Untextured, opaque, depth test off, iterated colour.
    void UseIteratedColour();
    // Texture x iterated colour (opaque) from unit 0, point-sampled, no mip mapping.
    void UseTexture(std::vector<uint16_t>& texels, GrLOD_t large, GrLOD_t small, GrAspectRatio_t aspect);

    // A screen-space rectangle [x0, x1) x [y0, y1) of one colour at q, with
    // texture coordinates spanning s0..s1, t0..t1 (premultiplied by q here).
    void DrawRect(float x0, float y0, float x1, float y1, Rgb colour, float q = 1.0f, float s0 = 0, float s1 = 256,
                  float t0 = 0, float t1 = 256, float alpha = 255);
    void Draw(std::vector<Vertex> vertices);

    // The back buffer (what is being drawn) at (x, y), y from the bottom.
    uint16_t Pixel565(int x, int y, GrBuffer_t buffer = GR_BUFFER_BACKBUFFER);
    Rgb Pixel(int x, int y, GrBuffer_t buffer = GR_BUFFER_BACKBUFFER);
    uint16_t Depth(int x, int y) { return Pixel565(x, y, GR_BUFFER_AUXBUFFER); }
    std::vector<uint16_t> ReadAll(GrBuffer_t buffer = GR_BUFFER_BACKBUFFER);

    GrContext_t context = 0;
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance);
