// The setup window's pictures: the title banner (the name in red capitals,
// its O a striped ball, over a blue sky with clouds) and the program icon
// (the player's ball).
#include <cmath>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/stroke_font.h"
#include "tools/texgen/textures.h"

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 Normalised(Vec3 v)
{
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The player's ball seen from the front: (x, y) from -1 to 1 across the disc
// (y up); its poles tipped towards the viewer and turned by `spin`.
Rgb ShadedBall(float x, float y, float spin)
{
    const float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    const Vec3 n{x, y, z};
    const Vec3 pole = Normalised({0.25f, 0.85f, 0.45f});
    const Vec3 e1 = Normalised(Cross(pole, {1.0f, 0.0f, 0.0f}));
    const Vec3 e2 = Cross(pole, e1);
    const float polar = std::acos(std::clamp(Dot(n, pole), -1.0f, 1.0f));
    const float longitude = std::atan2(Dot(n, e2), Dot(n, e1)) + spin;
    const Rgb surface = BallSurface(BallLook::Player, longitude / kPi, polar);

    const Vec3 light = Normalised({-0.45f, 0.55f, 0.85f});
    const Vec3 half = Normalised({light.x, light.y, light.z + 1.0f});
    const float diffuse = std::max(0.0f, Dot(n, light));
    const float specular = std::pow(std::max(0.0f, Dot(n, half)), 60.0f);
    const float rim = 0.8f + 0.2f * z;
    return Clamp01(surface * ((0.28f + 0.8f * diffuse) * rim) + Rgb{1.0f, 1.0f, 1.0f} * (0.85f * specular));
}

// Renders a ball of `radius` centred at `centre` over the image, with
// anti-aliased edges from n x n samples per pixel.
void PaintBall(Image& image, Point centre, float radius, float spin, int n, bool setAlpha)
{
    const int x0 = std::max(0, static_cast<int>(centre.x - radius - 1));
    const int x1 = std::min(image.width() - 1, static_cast<int>(centre.x + radius + 1));
    const int y0 = std::max(0, static_cast<int>(centre.y - radius - 1));
    const int y1 = std::min(image.height() - 1, static_cast<int>(centre.y + radius + 1));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            Rgb sum;
            int inside = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float sx = (static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / n - centre.x) / radius;
                    const float sy = (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / n - centre.y) / radius;
                    if (sx * sx + sy * sy > 1.0f)
                        continue;
                    sum = sum + ShadedBall(sx, sy, spin);
                    ++inside;
                }
            if (inside == 0)
                continue;
            const float cover = static_cast<float>(inside) / static_cast<float>(n * n);
            const Rgb c = sum * (1.0f / static_cast<float>(inside));
            if (setAlpha) {
                image.At(px, py) = c;
                image.AlphaAt(px, py) = cover;
            } else {
                image.At(px, py) = Mix(image.At(px, py), c, cover);
            }
        }
}

Rgb BannerSky(const TileFbm& clouds, const TileFbm& detail, float x, float y)
{
    constexpr float kWidth = 480.0f;
    constexpr float kHeight = 115.0f;
    const float t = y / kHeight;
    Rgb sky = Gradient({{0.0f, Hex(0x9CCCF4)}, {0.55f, Hex(0x4C8EE0)}, {1.0f, Hex(0x1E4CB0)}}, t);
    auto density = [&](float px, float py) {
        const float n = clouds.At(px / kWidth, py / (kWidth * 0.5f)) + 0.35f * detail.At(px / kWidth, py / (kWidth * 0.5f));
        return Smoothstep(-0.04f, 0.24f, n - 0.3f * t + 0.05f);
    };
    const float d = density(x, y);
    // Light from above: denser cloud just above a point shades it.
    const float above = density(x - 3.0f, y + 5.0f);
    const Rgb cloud = Mix(Hex(0xFFFFFF), Hex(0xB4C2DC), Clamp01(1.4f * (above - d) + 0.15f * d));
    return Mix(sky, cloud, d);
}

}  // namespace

Image MakeBanner()
{
    constexpr int kWidth = 480;
    constexpr int kHeight = 115;
    const TileFbm clouds(901, 4, 2, 5);
    const TileFbm detail(902, 16, 8, 2);
    Image image(kWidth, kHeight);
    image.Fill([&](float x, float y) { return BannerSky(clouds, detail, x, y); });

    // The title: five letters from the game's own letter shapes, scaled up.
    const char* title = "VORNA";
    constexpr float kScale = 4.1f;  // pixels per glyph unit
    constexpr float kStroke = 1.6f;
    constexpr float kAdvance = (kGlyphWidth + 5.5f) * kScale;
    const float left = (kWidth - (4.0f * kAdvance + kGlyphWidth * kScale)) * 0.5f;
    const float bottom = (kHeight - kGlyphHeight * kScale) * 0.5f;
    auto letterDistance = [&](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i < 5; ++i) {
            if (title[i] == 'O')
                continue;  // the ball takes its place
            const float gx = (x - left - kAdvance * static_cast<float>(i)) / kScale;
            const float gy = (y - bottom) / kScale;
            // Distance to the glyph's box first: letters far away cannot be nearer.
            const float bx = std::max(0.0f, std::max(-gx, gx - kGlyphWidth));
            const float by = std::max(0.0f, std::max(-gy, gy - kGlyphHeight));
            if (kScale * (std::hypot(bx, by) - kStroke) > d)
                continue;
            d = std::min(d, kScale * GlyphDistance(*FindGlyph(title[i]), {gx, gy}, kStroke));
        }
        return d;
    };
    const Point ballCentre{left + kAdvance + kGlyphWidth * kScale * 0.5f, bottom + kGlyphHeight * kScale * 0.5f};
    const float ballRadius = 41.0f;

    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            const float x = static_cast<float>(px) + 0.5f;
            const float y = static_cast<float>(py) + 0.5f;
            Rgb c = image.At(px, py);
            // Soft shadow of the title and the ball on the sky.
            const float shadowLetters = letterDistance(x - 5.0f, y + 5.0f);
            const float shadowBall = std::hypot(x - 5.0f - ballCentre.x, y + 5.0f - ballCentre.y) - ballRadius;
            c = Mix(c, Hex(0x0C1A40), 0.45f * Coverage(std::min(shadowLetters, shadowBall) - 3.0f, 6.0f));
            const float d = letterDistance(x, y);
            if (d < 6.0f) {
                const float t = Clamp01((y - bottom) / (kGlyphHeight * kScale));
                Rgb fill = Gradient({{0.0f, Hex(0x9A0A0E)}, {0.5f, Hex(0xE81C14)}, {1.0f, Hex(0xFF6A48)}}, t);
                // A light bevel along the edges that face the upper left.
                const float lit = 1.0f - Coverage(letterDistance(x - 2.5f, y + 2.5f));
                fill = Mix(fill, Hex(0xFFD0B8), 0.7f * lit * Coverage(d));
                c = Mix(c, Hex(0x3C0408), Coverage(d - 3.0f));
                c = Mix(c, fill, Coverage(d));
            }
            image.At(px, py) = c;
        }
    FillRing(image, ballCentre, ballRadius + 1.2f, 3.0f, Hex(0x3C0408));
    PaintBall(image, ballCentre, ballRadius, 1.7f, 3, false);
    return image;
}

Image MakeIcon(int size)
{
    // The ball fills the icon but for a thin clear margin, at every size.
    constexpr float kRadiusPerSize = 15.2f / 32.0f;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.AlphaAt(x, y) = 0.0f;
    const float half = 0.5f * static_cast<float>(size);
    PaintBall(image, {half, half}, kRadiusPerSize * static_cast<float>(size), 1.7f, 4, true);
    return image;
}
