// The ground around the board. These textures are stretched to four times
// their size (one texel is four world units) and repeat over the whole
// plain, so they carry no feature that would show its repetition from afar.
#include <cmath>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/relief.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kSize = 256;

float LightAt(const std::vector<float>& light, float x, float y)
{
    return light[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
}

// A wrapped crater: a bowl with a raised rim, in texels.
struct Crater {
    float x, y, radius;
};

float CraterHeight(const Crater& c, float x, float y)
{
    const float dx = WrapDelta(x - c.x, kSize);
    if (std::fabs(dx) > 2.0f * c.radius)
        return 0.0f;
    const float dy = WrapDelta(y - c.y, kSize);
    const float r = std::sqrt(dx * dx + dy * dy) / c.radius;
    if (r > 2.0f)
        return 0.0f;
    // A flat floor, steep inner walls up to the rim, a gentle outer slope.
    const float bowl = r < 1.0f ? -0.45f * (1.0f - std::pow(r, 4.0f)) : 0.0f;
    const float rim = r < 1.0f ? 0.18f * std::pow(r, 6.0f) : 0.18f * std::exp(-(r - 1.0f) * (r - 1.0f) / 0.12f);
    return (bowl + rim) * c.radius;
}

}  // namespace

Image MakeDesert()
{
    const TileFbm dunes(801, 2, 2, 2, 0.35f);
    const TileFbm warp(802, 3, 3, 3);
    const TileFbm grain(803, 64, 64, 1);
    const TileFbm tone(804, 3, 3, 4);
    HeightField heights(kSize, kSize);
    heights.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        // Rolling dunes, and fine ripples the wind combs across them.
        const float phase = 2.0f * kPi * (20.0f * u + 9.0f * v) + 4.0f * warp.At(u, v);
        const float ripple = std::sin(phase + 0.8f * std::sin(phase));
        // Folding the noise gives dunes sharp crests between smooth slopes.
        const float crest = 1.0f - std::fabs(dunes.At(u, v));
        return 30.0f * crest * crest * crest + 0.35f * ripple + 0.15f * grain.At(u, v);
    });
    const std::vector<float> light = ReliefLight(heights, {-0.7f, 0.35f, 0.6f});
    const Rgb sand = Hex(0xB8935F);
    const Rgb ochre = Hex(0x9C7244);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb c = Mix(sand, ochre, Clamp01(0.4f + 0.8f * tone.At(u, v)));
        // Scattered darker and lighter grains.
        const float h = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 805);
        if (h < 0.03f)
            c = c * 0.9f;
        else if (h > 0.975f)
            c = c * 1.06f;
        return Clamp01(c * (0.5f + 0.5f * LightAt(light, x, y)));
    });
    return image;
}

Image MakeLunar()
{
    // Craters on a jittered grid, so they spread evenly: a few large, more
    // of middle size, many small ones.
    Rng rng(811);
    std::vector<Crater> craters;
    auto scatter = [&](int perSide, float minRadius, float maxRadius) {
        const float cell = static_cast<float>(kSize) / static_cast<float>(perSide);
        for (int j = 0; j < perSide; ++j)
            for (int i = 0; i < perSide; ++i) {
                const float t = rng.Uniform();
                craters.push_back({(static_cast<float>(i) + rng.Uniform()) * cell, (static_cast<float>(j) + rng.Uniform()) * cell,
                                   minRadius + (maxRadius - minRadius) * t * t});
            }
    };
    scatter(3, 14.0f, 26.0f);
    scatter(6, 5.0f, 11.0f);
    scatter(10, 1.8f, 3.6f);
    const TileFbm rough(812, 4, 4, 6);
    const TileFbm seas(813, 2, 2, 4);
    HeightField heights(kSize, kSize);
    heights.Fill([&](float x, float y) {
        float h = 3.0f * rough.At(x / kSize, y / kSize);
        for (const Crater& c : craters)
            h += CraterHeight(c, x, y);
        return h;
    });
    const std::vector<float> light = ReliefLight(heights, {-0.75f, 0.45f, 0.55f});
    const Rgb dust = Hex(0x76767D);
    const Rgb sea = Hex(0x515359);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb c = Mix(dust, sea, Smoothstep(-0.1f, 0.3f, seas.At(u, v)));
        const float h = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 814);
        c = c * (0.95f + 0.1f * h);
        return Clamp01(c * (0.6f + 0.4f * LightAt(light, x, y)));
    });
    return image;
}

Image MakeGrass()
{
    const TileFbm tone(821, 4, 4, 5);
    const TileFbm dry(822, 3, 3, 4);
    const TileFbm blades(823, 64, 16, 2);
    const TileFbm bladesCross(824, 16, 64, 2);
    const TileCells tufts(825, 24, 24);
    HeightField heights(kSize, kSize);
    heights.Fill([&](float x, float y) {
        const auto t = tufts.At(x / kSize, y / kSize);
        return 2.4f * (1.0f - t.f1) + 0.6f * blades.At(x / kSize, y / kSize);
    });
    const std::vector<float> light = ReliefLight(heights);
    const Rgb deep = Hex(0x285E18);
    const Rgb fresh = Hex(0x5C962E);
    const Rgb straw = Hex(0x969644);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb c = Mix(deep, fresh, Clamp01(0.55f + 0.9f * tone.At(u, v)));
        c = Mix(c, straw, 0.35f * Smoothstep(0.2f, 0.5f, dry.At(u, v)));
        const float blade = 0.5f * (blades.At(u, v) + bladesCross.At(u, v));
        c = c * (0.92f + 0.3f * blade);
        // Darker hollows between the tufts.
        c = c * (0.86f + 0.14f * Smoothstep(0.15f, 0.6f, 1.0f - tufts.At(u, v).f1));
        // A few flowers in the grass.
        const float h = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 826);
        if (h < 0.0025f) {
            const float kind = HashUnit(static_cast<uint32_t>(y), static_cast<uint32_t>(x), 827);
            c = kind < 0.4f ? Hex(0xF4F0E4) : (kind < 0.75f ? Hex(0xFFD840) : Hex(0xB88CE8));
        }
        return Clamp01(c * (0.6f + 0.4f * LightAt(light, x, y)));
    });
    return image;
}

namespace {

// Where the rings that spin around the player's ball while RAGE lasts take
// their texels: the ring is built around its own centre, so its narrow band
// maps onto strips a few texels wide along the texture's edges, within a
// ring's radius of the corner. One caustic line of the net runs along each
// of these strips, so that every ring shows a bright core.
constexpr float kRingReach = 34.0f;  // a little beyond the ring's radius of 26
constexpr float kRingCoreHalfWidth = 1.6f;
constexpr float kRingGlowHalfWidth = 4.5f;

// 1 on the core line along the texture's edge near the corner, falling off
// over the glow beside it and towards the line's ends.
float RingLine(float along, float across)
{
    const float reach = 1.0f - Smoothstep(kRingReach - 10.0f, kRingReach, std::fabs(along));
    const float core = 1.0f - Smoothstep(kRingCoreHalfWidth - 0.6f, kRingCoreHalfWidth + 0.6f, std::fabs(across));
    const float glow = 1.0f - Smoothstep(0.0f, kRingGlowHalfWidth, std::fabs(across));
    return reach * std::max(core, 0.7f * glow);
}

float RingLines(float x, float y)
{
    const float dx = WrapDelta(x, kSize);
    const float dy = WrapDelta(y, kSize);
    return std::max(RingLine(dx, dy), RingLine(dy, dx));
}

}  // namespace

// The sea, which also skins the RAGE rings: clear blue-green water under a
// net of bright, almost white caustic lines.
Image MakeWater()
{
    const TileFbm swell(831, 3, 3, 5);
    const TileCells caustics(832, 7, 7);
    const TileCells finer(833, 12, 12);
    const TileFbm warp(834, 4, 4, 3);
    const Rgb deep = Hex(0x0A4A78);
    const Rgb shallow = Hex(0x1C88AE);
    const Rgb light = Hex(0xF0FFFF);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb c = Mix(deep, shallow, Clamp01(0.5f + 1.2f * swell.At(u, v)));
        // Bright lines of sunlight focused by the waves.
        const float wu = u + 0.02f * warp.At(u, v);
        const float wv = v + 0.02f * warp.At(v, u);
        const auto a = caustics.At(wu, wv);
        const auto b = finer.At(wu + 0.31f, wv + 0.17f);
        const float lines = (1.0f - Smoothstep(0.0f, 0.12f, a.f2 - a.f1)) + 0.55f * (1.0f - Smoothstep(0.0f, 0.09f, b.f2 - b.f1));
        c = Mix(c, light, 0.75f * Clamp01(lines));
        c = Mix(c, light, 0.9f * RingLines(x, y));
        return Clamp01(c);
    });
    return image;
}
