// The four sky sets. The sky box is a cube of side 254 around an eye near
// the middle of its lower edge: walls from x or y = 1 to 255 and z = 1 to 127
// (the eye sits at z = 2, the horizon), ceiling at z = 127. Each texel is
// painted from the direction in which the eye sees it, so the four walls and
// the ceiling join without seams, whichever way each texture runs.
#include <cmath>
#include <functional>
#include <memory>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kSideWidth = 256;
constexpr int kSideHeight = 128;
constexpr int kCeilingSize = 256;
constexpr float kEyeX = 127.0f;
constexpr float kEyeY = 127.0f;
constexpr float kEyeZ = 2.0f;
constexpr float kHalfPi = kPi / 2.0f;

struct Dir {
    float x, y, z;
};

Dir Normalised(float x, float y, float z)
{
    const float n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

float Dot(Dir a, Dir b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Dir FromAngles(float azimuth, float elevation)
{
    return {std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth), std::sin(elevation)};
}

// Angle between two directions, safe near 0.
float AngleBetween(Dir a, Dir b)
{
    const float c = std::clamp(Dot(a, b), -1.0f, 1.0f);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return c > 0.99f ? std::sqrt(dx * dx + dy * dy + dz * dz) : std::acos(c);
}

// Everything a mood needs to know about one texel.
struct SkySample {
    Dir dir;
    float elevation;   // radians above the horizon
    float azimuth;     // radians, 0 = +x, counter-clockwise
    float texelAngle;  // about how wide the texel looks from the eye, radians
    uint32_t texture;  // 0..3 walls, 4 ceiling
    int x, y;          // the texel
    bool nearEdge;     // within two texels of a side that meets another texture
};

using Mood = std::function<Rgb(const SkySample&)>;

SkySample MakeSample(uint32_t texture, int x, int y, float px, float py, float pz, bool nearEdge)
{
    SkySample s;
    const float dx = px - kEyeX, dy = py - kEyeY, dz = pz - kEyeZ;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    s.dir = {dx / distance, dy / distance, dz / distance};
    s.elevation = std::asin(std::clamp(s.dir.z, -1.0f, 1.0f));
    s.azimuth = std::atan2(s.dir.y, s.dir.x);
    s.texelAngle = 1.0f / distance;
    s.texture = texture;
    s.x = x;
    s.y = y;
    s.nearEdge = nearEdge;
    return s;
}

// The wall texel (x, y) of wall 0..3 as a point of the box: the walls in the
// order y = 255, x = 255, y = 1, x = 1, each with u along the other axis.
SkySample WallSample(uint32_t wall, int x, int y)
{
    const float u = static_cast<float>(x) + 0.5f;
    const float z = static_cast<float>(y) + 0.5f;
    const bool edge = x < 2 || x >= kSideWidth - 2;
    switch (wall) {
    case 0: return MakeSample(wall, x, y, u, 255.0f, z, edge);
    case 1: return MakeSample(wall, x, y, 255.0f, u, z, edge);
    case 2: return MakeSample(wall, x, y, u, 1.0f, z, edge);
    default: return MakeSample(wall, x, y, 1.0f, u, z, edge);
    }
}

SkySample CeilingSample(int x, int y)
{
    const bool edge = x < 2 || y < 2 || x >= kCeilingSize - 2 || y >= kCeilingSize - 2;
    return MakeSample(4, x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 127.0f, edge);
}

// Where the direction meets a flat cloud layer one unit above the eye, and
// how far away that is (infinite at the horizon).
struct CloudPoint {
    float x, y, distance;
};
CloudPoint OnCloudLayer(Dir d)
{
    const float z = std::max(d.z, 0.01f);
    return {d.x / z, d.y / z, std::sqrt(d.x * d.x + d.y * d.y) / z};
}

// Cloud noise that loses its fine detail with distance, where it would only shimmer.
float LayerNoise(const TileFbm& fine, const TileFbm& coarse, CloudPoint p, float scaleX, float scaleY)
{
    const float u = p.x / scaleX;
    const float v = p.y / scaleY;
    const float far = Smoothstep(1.5f, 5.0f, p.distance);
    if (far <= 0.0f)
        return fine.At(u, v);
    if (far >= 1.0f)
        return coarse.At(u, v);
    return Lerp(fine.At(u, v), coarse.At(u, v), far);
}

// Noise over azimuth and elevation, for banks of cloud that lie along the
// horizon on every side: stretched along the horizon, and periodic around it.
float BandNoise(const TileFbm& noise, const SkySample& s, float elevationScale)
{
    const float around = s.azimuth / (2.0f * kPi);
    return noise.At(around, std::max(0.0f, s.elevation) / kHalfPi * elevationScale);
}

// Sky near the horizon fades into the fog colour, in which the far ground
// disappears as well.
Rgb FadeToHorizon(Rgb sky, Rgb fog, float elevation, float height = 0.09f)
{
    return Mix(fog, sky, Smoothstep(0.0f, height, elevation));
}

// A glowing body: the disc with a soft edge one texel wide, and its halo.
float DiscCover(float angle, float radius, float texelAngle)
{
    return Coverage((angle - radius) / std::max(texelAngle, 1e-4f));
}

// Stars, one texel each, a few of them big with a faint cross around them.
float StarLight(const SkySample& s, uint32_t seed, float density)
{
    if (s.nearEdge)
        return 0.0f;
    auto star = [&](int x, int y) {
        const float h = HashUnit(static_cast<uint32_t>(x) * 977u + static_cast<uint32_t>(y), s.texture, seed);
        if (h >= density)
            return 0.0f;
        const float b = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y) * 31u + s.texture, seed + 1);
        return 0.15f + 0.85f * b * b * b;
    };
    float light = star(s.x, s.y);
    const int nx[4] = {1, -1, 0, 0};
    const int ny[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const float n = star(s.x + nx[i], s.y + ny[i]);
        if (n > 0.8f)
            light += 0.35f * n;
    }
    return light;
}

// Set 0: a clear day, fair-weather clouds and a high sun. The haze at the
// horizon gives way within a few degrees to a deep blue, and the clouds
// stay high, so that the panels at the top of the screen, which let half of
// the sky through, stay dark behind their text.
Mood ClearDay()
{
    const Rgb fog = Hex(0xBAD6F2);
    const Dir sun = FromAngles(1.75f, 0.52f);
    auto fine = std::make_shared<TileFbm>(701, 4, 4, 6);
    auto coarse = std::make_shared<TileFbm>(701, 4, 4, 3);
    return [=](const SkySample& s) {
        const float e = std::max(0.0f, s.elevation) / kHalfPi;
        Rgb sky = Gradient({{0.0f, fog}, {0.04f, Hex(0x4478C4)}, {0.1f, Hex(0x1E46A4)}, {1.0f, Hex(0x122C82)}}, e);
        const float a = AngleBetween(s.dir, sun);
        sky = Screen(sky, Hex(0xFFF4D8) * (0.55f * std::exp(-a / 0.22f) + 0.35f * std::exp(-a / 0.05f)));
        sky = Mix(sky, Hex(0xFFFFF4), DiscCover(a, 0.045f, s.texelAngle));

        if (s.dir.z > 0.0f) {
            const CloudPoint p = OnCloudLayer(s.dir);
            const float n = LayerNoise(*fine, *coarse, p, 6.0f, 6.0f);
            const float density = Smoothstep(0.16f, 0.42f, n);
            const float thick = Smoothstep(0.15f, 0.55f, n);
            // Lit tops, blue-grey bellies, a warm rim on the sun's side.
            Rgb cloud = Mix(Hex(0xFFFFFF), Hex(0x9AA8C4), 0.75f * thick);
            cloud = Screen(cloud, Hex(0xFFE8C0) * (0.6f * (1.0f - thick) * std::exp(-a / 0.5f)));
            const float haze = 1.0f - Smoothstep(2.0f, 4.0f, p.distance);
            sky = Mix(sky, cloud, density * haze * 0.95f);
        }
        return FadeToHorizon(sky, fog, s.elevation);
    };
}

// Set 1: a storm: low, heavy clouds, rain falling in the distance and light
// breaking through in places.
Mood Storm()
{
    const Rgb fog = Hex(0x515262);
    const Dir glow = FromAngles(-1.35f, 0.12f);
    auto fine = std::make_shared<TileFbm>(711, 4, 4, 6);
    auto coarse = std::make_shared<TileFbm>(711, 4, 4, 3);
    auto scud = std::make_shared<TileFbm>(712, 4, 4, 5);
    auto rain = std::make_shared<TileFbm>(713, 6, 1, 3);
    auto streaks = std::make_shared<TileNoise>(714, 360, 2);
    return [=](const SkySample& s) {
        const float e = std::max(0.0f, s.elevation) / kHalfPi;
        Rgb sky = Gradient({{0.0f, fog}, {0.1f, Hex(0x4A4B5C)}, {0.5f, Hex(0x383946)}, {1.0f, Hex(0x292A36)}}, e);
        const float a = AngleBetween(s.dir, glow);
        if (s.dir.z > 0.0f) {
            const CloudPoint p = OnCloudLayer(s.dir);
            const float n = LayerNoise(*fine, *coarse, p, 4.0f, 4.0f);
            // Billows: dark where the cloud hangs lowest, paler at the folds between.
            const float billow = 1.0f - std::fabs(LayerNoise(*fine, *coarse, {p.x + 3.1f, p.y + 1.7f, p.distance}, 1.5f, 1.5f));
            Rgb cloud = Mix(Hex(0x6E6C7C), Hex(0x26262F), Smoothstep(-0.35f, 0.45f, n));
            cloud = cloud * (0.8f + 0.35f * billow);
            // Breaks in the cloud where the light behind shows through.
            cloud = Mix(cloud, Hex(0xA8A4B4), 0.8f * Smoothstep(-0.30f, -0.55f, n) * (0.4f + 0.6f * std::exp(-a / 0.6f)));
            const float haze = 1.0f - Smoothstep(4.0f, 14.0f, p.distance);
            sky = Mix(sky, cloud, 0.92f * haze);
            // Ragged low scud drifting under the deck.
            const CloudPoint q{p.x * 1.7f, p.y * 1.7f, p.distance * 1.7f};
            const float m = LayerNoise(*scud, *coarse, q, 3.0f, 3.0f);
            sky = Mix(sky, Hex(0x24242E), 0.55f * Smoothstep(0.2f, 0.5f, m) * (1.0f - Smoothstep(3.0f, 12.0f, q.distance)));
        }
        // Light glowing through the clouds low over one side.
        sky = Screen(sky, Hex(0xC8BEE6) * (0.35f * std::exp(-a / 0.30f)));
        // Curtains of rain hanging down to the horizon.
        const float around = s.azimuth / (2.0f * kPi);
        const float curtain = Smoothstep(0.05f, 0.35f, rain->At(around, 0.0f)) * (1.0f - Smoothstep(0.0f, 0.35f, s.elevation));
        const float streak = 0.8f + 0.2f * streaks->At(around * 360.0f, s.elevation * 4.0f);
        sky = Mix(sky, Hex(0x3C3D4A) * streak, 0.65f * curtain);
        return FadeToHorizon(sky, fog, s.elevation, 0.12f);
    };
}

// Set 2: a clear night: stars, the glow of the galaxy and a full moon.
Mood Night()
{
    const Rgb fog = Hex(0x49525A);
    const Dir moon = FromAngles(-1.2f, 0.42f);
    const Dir galaxyPole = Normalised(0.35f, -0.55f, 0.75f);
    // Two directions across the moon's face, for its surface pattern.
    const Dir east = Normalised(-moon.y, moon.x, 0.0f);
    const Dir north = {moon.y * east.z - moon.z * east.y, moon.z * east.x - moon.x * east.z, moon.x * east.y - moon.y * east.x};
    auto space = std::make_shared<SpaceNoise>(721);
    auto wisps = std::make_shared<TileFbm>(722, 4, 1, 6);
    return [=](const SkySample& s) {
        const float e = std::max(0.0f, s.elevation) / kHalfPi;
        Rgb sky = Gradient({{0.0f, fog}, {0.05f, Hex(0x323C4E)}, {0.25f, Hex(0x141C36)}, {1.0f, Hex(0x090E22)}}, e);
        // The galaxy: a faint, mottled band across the sky.
        const float across = Dot(s.dir, galaxyPole);
        const float band = std::exp(-across * across / 0.03f);
        const float mottle = 0.5f + 0.5f * space->Fbm(s.dir.x * 6.0f, s.dir.y * 6.0f, s.dir.z * 6.0f, 5);
        sky = sky + Hex(0x3A4468) * (0.55f * band * mottle);

        const float a = AngleBetween(s.dir, moon);
        sky = Screen(sky, Hex(0x6C7CA0) * (0.45f * std::exp(-a / 0.10f) + 0.2f * std::exp(-a / 0.45f)));
        const float rise = Smoothstep(0.03f, 0.35f, s.elevation);
        const float stars = StarLight(s, 723, 0.004f + 0.01f * band) * rise;
        // Thin banks of cloud low over the horizon.
        const float low = Smoothstep(0.02f, 0.08f, s.elevation) * (1.0f - Smoothstep(0.2f, 0.45f, s.elevation));
        const float veil = 0.8f * low * Smoothstep(0.05f, 0.35f, BandNoise(*wisps, s, 6.0f));
        const float twinkle = HashUnit(static_cast<uint32_t>(s.x), static_cast<uint32_t>(s.y), 724);
        sky = sky + Mix(Hex(0xBFD0FF), Hex(0xFFE8C8), twinkle) * (stars * (1.0f - veil));

        // The moon: a lit sphere with darker seas.
        const float moonRadius = 0.065f;
        const float cover = DiscCover(a, moonRadius, s.texelAngle);
        if (cover > 0.0f) {
            const float mx = Dot(s.dir, east) / moonRadius;
            const float my = Dot(s.dir, north) / moonRadius;
            const float mz = std::sqrt(std::max(0.0f, 1.0f - mx * mx - my * my));
            const float seas = Smoothstep(0.0f, 0.35f, space->Fbm(mx * 1.6f + 40.0f, my * 1.6f, 3.0f, 4));
            Rgb face = Mix(Hex(0xF4F2E6), Hex(0xA8AAA8), 0.55f * seas) * (0.72f + 0.28f * mz);
            sky = Mix(sky, face, cover);
        }
        // Thin clouds, lit from the moon's side.
        const Rgb wisp = Mix(Hex(0x1C2232), Hex(0x5A6478), std::exp(-a / 0.6f));
        sky = Mix(sky, wisp, veil);
        return FadeToHorizon(sky, fog, s.elevation, 0.1f);
    };
}

// Set 3: a sunset over the desert: a low sun, streaks of lit cloud and the
// sky turning violet away from it.
Mood Sunset()
{
    const Rgb fog = Hex(0xDBB596);
    const float sunAzimuth = 0.15f;
    const Dir sun = FromAngles(sunAzimuth, 0.085f);
    auto streaks = std::make_shared<TileFbm>(731, 3, 1, 6);
    return [=](const SkySample& s) {
        const float e = std::max(0.0f, s.elevation) / kHalfPi;
        const float toward = std::pow(0.5f + 0.5f * std::cos(s.azimuth - sunAzimuth), 1.5f);
        const Rgb warm = Gradient(
            {{0.0f, fog}, {0.06f, Hex(0xFAA862)}, {0.22f, Hex(0xEA806A)}, {0.5f, Hex(0x94608C)}, {1.0f, Hex(0x484080)}}, e);
        const Rgb cool = Gradient({{0.0f, fog}, {0.08f, Hex(0xC89A94)}, {0.3f, Hex(0x8C6A94)}, {1.0f, Hex(0x484080)}}, e);
        Rgb sky = Mix(cool, warm, toward);
        const float a = AngleBetween(s.dir, sun);
        sky = Screen(sky, Hex(0xFFB464) * (0.6f * std::exp(-a / 0.28f) + 0.5f * std::exp(-a / 0.06f)));
        sky = Mix(sky, Hex(0xFFEEB4), DiscCover(a, 0.075f, s.texelAngle));

        {
            // Long streaks of cloud, thickest a little above the horizon.
            const float n = BandNoise(*streaks, s, 5.0f);
            const float band = Smoothstep(0.03f, 0.09f, s.elevation) * (1.0f - Smoothstep(0.45f, 0.8f, s.elevation));
            const float density = Smoothstep(0.05f, 0.33f, n) * band;
            const float thick = Smoothstep(0.2f, 0.6f, n);
            // Undersides glow orange towards the sun and sink into violet away from it.
            const Rgb lit = Mix(Hex(0xB86C7C), Hex(0xFFA060), toward);
            Rgb cloud = Mix(lit, Hex(0x4C2C48), 0.7f * thick * (1.0f - 0.5f * toward));
            cloud = Screen(cloud, Hex(0xFFD8A0) * (0.7f * (1.0f - thick) * std::exp(-a / 0.4f)));
            sky = Mix(sky, cloud, density * 0.9f);
        }
        return FadeToHorizon(sky, fog, s.elevation, 0.07f);
    };
}

Mood MoodFor(int set)
{
    switch (set) {
    case 0: return ClearDay();
    case 1: return Storm();
    case 2: return Night();
    default: return Sunset();
    }
}

}  // namespace

Image MakeSkyTexture(int set, int index)
{
    const Mood mood = MoodFor(set);
    if (index < 4) {
        const uint32_t wall = static_cast<uint32_t>(index);
        Image side(kSideWidth, kSideHeight);
        for (int y = 0; y < kSideHeight; ++y)
            for (int x = 0; x < kSideWidth; ++x)
                side.At(x, y) = Clamp01(mood(WallSample(wall, x, y)));
        return side;
    }
    Image ceiling(kCeilingSize, kCeilingSize);
    for (int y = 0; y < kCeilingSize; ++y)
        for (int x = 0; x < kCeilingSize; ++x)
            ceiling.At(x, y) = Clamp01(mood(CeilingSample(x, y)));
    return ceiling;
}
