// Height fields that tile, and the light they catch: the shading that makes
// tiles, dunes and craters look raised or sunken.
#pragma once

#include <vector>

#include "tools/texgen/image.h"

class HeightField {
public:
    HeightField(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float& At(int x, int y) { return z_[static_cast<size_t>(y) * width_ + x]; }
    float At(int x, int y) const { return z_[static_cast<size_t>(y) * width_ + x]; }
    float Wrapped(int x, int y) const { return At(WrapIndex(x, width_), WrapIndex(y, height_)); }

    // Sets every height from f(x + 0.5, y + 0.5).
    template <typename F>
    void Fill(F f)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                At(x, y) = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }

private:
    int width_;
    int height_;
    std::vector<float> z_;
};

struct LightDirection {
    float x = -0.5f;  // light comes from the upper left of the texture by default
    float y = 0.6f;
    float z = 0.62f;
};

// Per-texel light factor: Lambert of the surface normal (heights in texels,
// slopes from wrapped central differences) divided by that of a flat
// surface, so flat parts get 1, slopes facing the light more, others less.
std::vector<float> ReliefLight(const HeightField& heights, LightDirection light = {});
