// The Glide plug-in's entry points over the real layer, drawing into memory
// (no window), with .mip files written into a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/common/gfx_api.h"
#include "plugins/common/texture_manager.h"
#include "plugins/glide/glide_textures.h"

struct Rgb {
    int r, g, b;
};

inline uint16_t Texel(int r5, int g5, int b5) { return static_cast<uint16_t>(0x8000 | (r5 << 10) | (g5 << 5) | b5); }

class GlidePluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a .mip file of `levels` levels, each filled with its texel from
    // `levelTexels` (the last one repeats); returns its path.
    std::string WriteMip(const std::string& name, int width, int height, int levels,
                         std::vector<uint16_t> levelTexels);
    // Loads a file into a slot of `manager` and gives style `slot` that
    // texture with `kind`.
    void Load(int slot, const std::string& path, int kind = 5);

    // A rectangle through GFXDrawPolygon (perspective form, q as given),
    // texture coordinates spanning the whole texture.
    void DrawRect(float x0, float y0, float x1, float y1, Rgb colour, float alpha = 255, float q = 1.0f / 64,
                  float uSpan = 256, float vSpan = 256);

    Rgb Pixel(int x, int y);  // the frame being drawn, y from the bottom

    static constexpr int kSlots = 600;
    std::string dir;
    GlideTextures backend;
    TextureManager manager{backend};
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance);
