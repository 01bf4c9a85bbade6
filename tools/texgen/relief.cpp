/*
 * Turns a height field into a brightness per texel, taking slopes across the wrapped edges so that
 * the shading tiles as the heights do.
 */
#include "tools/texgen/relief.h"

#include <cmath>

HeightField::HeightField(int width, int height)
    : width_(width), height_(height), z_(static_cast<size_t>(width) * height, 0.0f)
{
}

std::vector<float> ReliefLight(const HeightField& heights, LightDirection light)
{
    const float len = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    const float lx = light.x / len;
    const float ly = light.y / len;
    const float lz = light.z / len;
    std::vector<float> out(static_cast<size_t>(heights.width()) * heights.height());
    for (int y = 0; y < heights.height(); ++y)
        for (int x = 0; x < heights.width(); ++x) {
            const float dx = 0.5f * (heights.Wrapped(x + 1, y) - heights.Wrapped(x - 1, y));
            const float dy = 0.5f * (heights.Wrapped(x, y + 1) - heights.Wrapped(x, y - 1));
            const float n = std::sqrt(dx * dx + dy * dy + 1.0f);
            const float lambert = (-dx * lx - dy * ly + lz) / n;
            // Needs lz above 0. With the default light, dx = 1 and dy = 0 give (0.501 + 0.622) /
            // 1.414 = 0.794, and dividing by 0.622 makes 1.28.
            out[static_cast<size_t>(y) * heights.width() + x] = std::max(0.0f, lambert) / lz;
        }
    return out;
}
