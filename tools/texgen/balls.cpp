// Ball surfaces. A ball's texture coordinate u runs 0..510 once around, so
// its texture (256 wide) shows twice around the ball: every pattern here
// repeats in u with period 1 and comes twice around. v runs pole to pole.
#include <cmath>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kSize = 256;
constexpr float kCapAngle = 0.30f;  // polar caps cover the pinched texels near the poles

// Angle between two points of the sphere given as (u, polar): u is half a
// turn per unit. Used to draw round spots whatever their latitude.
float SphereDistance(float u1, float polar1, float u2, float polar2)
{
    const float lon1 = u1 * kPi;
    const float lon2 = u2 * kPi;
    const float c = std::sin(polar1) * std::sin(polar2) * std::cos(lon1 - lon2) + std::cos(polar1) * std::cos(polar2);
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

// Soft width of an edge in u at a latitude: one texel where the texels are square.
float EdgeWidthU(float polar)
{
    return 1.2f / (kSize * std::max(0.15f, std::sin(polar)));
}

float CapDistance(float polar)
{
    // Signed distance (radians) into the nearer polar cap; negative inside.
    return std::min(polar, kPi - polar) - kCapAngle;
}

Rgb PlayerSurface(float u, float polar)
{
    const Rgb segments[3] = {Hex(0x1E5FE6), Hex(0xF6F6F2), Hex(0xFF8A1C)};
    // Half a segment turned, so the texture's edges fall inside a segment.
    const float t = u * 3.0f + 0.5f;
    const float f = t - std::floor(t);
    const int i = static_cast<int>(std::floor(t)) % 3;
    const float aa = EdgeWidthU(polar) * 3.0f;
    // Blend into the neighbouring segment near either edge.
    Rgb c = segments[(i + 3) % 3];
    c = Mix(c, segments[(i + 2) % 3], Clamp01(0.5f - f / aa));
    c = Mix(c, segments[(i + 1) % 3], Clamp01(0.5f - (1.0f - f) / aa));
    // Welded seams between the segments.
    const float seam = std::min(f, 1.0f - f) / aa;
    c = c * (0.82f + 0.18f * Clamp01(seam - 0.2f));
    // White caps with a blue ring.
    const float cap = CapDistance(polar) * kSize / kPi;  // in texels
    const Rgb capColour = Mix(Hex(0xF6F6F2), Hex(0x1E5FE6), Band(cap, -5.0f, -2.0f, 1.2f));
    return Mix(c, capColour, Coverage(cap));
}

Rgb FireSurface(float u, float polar)
{
    const Rgb red = Hex(0xD8221A);
    const Rgb deep = Hex(0x7A0C0C);
    Rgb c = Mix(red, deep, Smoothstep(0.9f, 0.05f, std::sin(polar)));
    // A zigzag band round the equator, yellow with dark edges.
    const float t = u * 4.0f;
    const float tri = 2.0f * std::fabs(t - std::floor(t) - 0.5f);  // 0..1 triangle wave
    const float centre = kPi / 2 + 0.22f * (tri - 0.5f);
    const float across = std::fabs(polar - centre) * kSize / kPi;  // texels from the zigzag's middle
    c = Mix(c, Hex(0x3C0606), Coverage(across - 14.0f));
    c = Mix(c, Hex(0xFFC228), Coverage(across - 10.5f));
    c = Mix(c, Hex(0xFFF0A0), Coverage(across - 3.0f) * 0.6f);
    // Dark caps with a yellow ring.
    const float cap = CapDistance(polar) * kSize / kPi;
    c = Mix(c, Hex(0xFFC228), Coverage(cap + 2.0f));
    return Mix(c, Hex(0x4A0808), Coverage(cap));
}

Rgb ToxicSurface(float u, float polar)
{
    Rgb c = Hex(0x86D21E);
    // Three rows of spots, three to the half turn, each row shifted by half a spot.
    float best = 1e9f;
    for (int row = 0; row < 3; ++row) {
        const float rowPolar = kPi * (0.28f + 0.22f * static_cast<float>(row));
        const float shift = (row % 2 == 0) ? 0.0f : 1.0f / 6.0f;
        // Only the two spots of the row on either side of u can be nearest.
        const float k = std::floor((u - shift) * 3.0f);
        for (float spot : {k, k + 1.0f})
            best = std::min(best, SphereDistance(u, polar, shift + spot / 3.0f, rowPolar));
    }
    const float spot = (best - 0.30f) * kSize / kPi;  // texels outside the spot's edge
    c = Mix(c, Hex(0xD8F870), 0.7f * Coverage(std::fabs(spot + 0.0f) - 2.5f));
    c = Mix(c, Hex(0x145A22), Coverage(spot + 2.0f));
    const float cap = CapDistance(polar) * kSize / kPi;
    return Mix(c, Hex(0x145A22), Coverage(cap));
}

Rgb GhostSurface(float u, float polar)
{
    const Rgb violet = Hex(0x6A2CB8);
    const Rgb lavender = Hex(0xC8A4FF);
    // Two spiral stripes to the half turn.
    const float t = 2.0f * u + 2.5f * polar / kPi;
    // Edges about one and a half texels soft, wider where u crowds towards a pole.
    const float stripe = Stripes(t, 0.36f, std::max(3.0f / kSize, 2.0f * EdgeWidthU(polar)));
    Rgb c = Mix(violet, lavender, stripe);
    // A thin white line along each stripe's middle.
    const float f = t - std::floor(t);
    c = Mix(c, Hex(0xF4ECFF), 0.8f * Band(f, 0.16f, 0.20f, 0.012f));
    const float cap = CapDistance(polar) * kSize / kPi;
    c = Mix(c, Hex(0x3A1470), Coverage(cap + 2.5f));
    return Mix(c, Hex(0xE8DCFF), Coverage(cap));
}

}  // namespace

Rgb BallSurface(BallLook look, float u, float polar)
{
    u -= std::floor(u);
    switch (look) {
    case BallLook::Player:
        return PlayerSurface(u, polar);
    case BallLook::Fire:
        return FireSurface(u, polar);
    case BallLook::Toxic:
        return ToxicSurface(u, polar);
    case BallLook::Ghost:
        return GhostSurface(u, polar);
    }
    return {};
}

Image MakeBall(BallLook look)
{
    // A faint sheen of the material, tiling in u (and, harmlessly, in v).
    const TileFbm sheen(600 + static_cast<int>(look), 4, 4, 4);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float polar = kPi * y / kSize;
        const Rgb c = Supersample(2, x, y, [&](float sx, float sy) { return BallSurface(look, sx / kSize, kPi * sy / kSize); });
        return Clamp01(c * (1.0f + 0.05f * sheen.At(u, polar / kPi)));
    });
    return image;
}
