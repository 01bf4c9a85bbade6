/*
 * Keeps colour and alpha in separate arrays of equal size and builds the whole-image operations on
 * them. Texel (x, y) has its centre at (x + 0.5, y + 0.5), a convention that Fill and
 * SampleWrapped must share. Reads through Wrapped repeat past the edges, whereas Blit drops
 * whatever falls outside.
 */
#include "tools/texgen/image.h"

#include <cmath>

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height, fill),
      alpha_(static_cast<size_t>(width) * height, 1.0f)
{
}

const Rgb& Image::Wrapped(int x, int y) const
{
    return At(WrapIndex(x, width_), WrapIndex(y, height_));
}

Rgb Image::SampleWrapped(float x, float y) const
{
    // x = 0.5 lands exactly on column 0, while x = 0 mixes columns -1 and 0 equally. Floor matters
    // here, since a plain cast would turn -0.5 into 0.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Rgb bottom = Mix(Wrapped(x0, y0), Wrapped(x0 + 1, y0), tx);
    const Rgb top = Mix(Wrapped(x0, y0 + 1), Wrapped(x0 + 1, y0 + 1), tx);
    return Mix(bottom, top, ty);
}

void Image::Fill(const std::function<Rgb(float x, float y)>& f)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            At(x, y) = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

void Image::Blit(const Image& source, int x, int y)
{
    for (int sy = 0; sy < source.height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= height_)
            continue;
        for (int sx = 0; sx < source.width(); ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= width_)
                continue;
            At(tx, ty) = source.At(sx, sy);
            AlphaAt(tx, ty) = source.AlphaAt(sx, sy);
        }
    }
}

Image Image::Resized(int width, int height) const
{
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * height_ / height;
        // Each output row averages source rows y0 up to but not including y1, so 256 to 128 takes
        // two at a time. When enlarging, that span could be empty; max keeps one row in it, so n
        // cannot be zero.
        const int y1 = std::max(y0 + 1, (y + 1) * height_ / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * width_ / width;
            const int x1 = std::max(x0 + 1, (x + 1) * width_ / width);
            Rgb sum;
            float alpha = 0.0f;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    sum = sum + At(sx, sy);
                    alpha += AlphaAt(sx, sy);
                }
            const float n = static_cast<float>((x1 - x0) * (y1 - y0));
            out.At(x, y) = sum * (1.0f / n);
            out.AlphaAt(x, y) = alpha / n;
        }
    }
    return out;
}
