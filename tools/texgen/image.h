// A picture of float colours with an alpha plane. Row 0 is the bottom row:
// rows run in the order the game's files store them and in which texture
// coordinate v grows, so "up" in a painter is +y.
#pragma once

#include <functional>
#include <vector>

#include "tools/texgen/color.h"

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }

    Rgb& At(int x, int y) { return rgb_[Index(x, y)]; }
    const Rgb& At(int x, int y) const { return rgb_[Index(x, y)]; }
    float& AlphaAt(int x, int y) { return alpha_[Index(x, y)]; }
    float AlphaAt(int x, int y) const { return alpha_[Index(x, y)]; }

    // Texel with coordinates taken modulo the size (for tiling textures).
    const Rgb& Wrapped(int x, int y) const;

    // Bilinear sample at texture position (x, y) in texels, wrapping at the edges.
    Rgb SampleWrapped(float x, float y) const;

    // Sets every texel from f(x + 0.5, y + 0.5), the texel's centre.
    void Fill(const std::function<Rgb(float x, float y)>& f);

    // Copies `source` with its lower-left corner at (x, y); parts outside are dropped.
    void Blit(const Image& source, int x, int y);

    // Scales to a new size by averaging (down) or nearest texel (up).
    Image Resized(int width, int height) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> rgb_;
    std::vector<float> alpha_;
};

// Wraps an integer into 0 .. period-1.
inline int WrapIndex(int i, int period)
{
    const int m = i % period;
    return m < 0 ? m + period : m;
}
