// The marker discs: a spinning disc of radius 31 on a 64-unit cell, drawn
// with a texture of one cell, so the emblem is centred at texel (32, 32).
#include <cmath>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kSize = 64;
constexpr Point kCentre{32.0f, 32.0f};
constexpr float kRimOuter = 30.5f;
constexpr float kRimInner = 25.5f;

struct DiscPalette {
    Rgb rimLight;
    Rgb rimDark;
    Rgb faceCentre;
    Rgb faceEdge;
    Rgb outline;
};

DiscPalette PaletteFor(DiscLook look)
{
    switch (look) {
    case DiscLook::Tag:
        return {Hex(0xFFE9A0), Hex(0xB5741C), Hex(0xFFD75A), Hex(0xE8900E), Hex(0x5A2A06)};
    case DiscLook::TakenTag:
        return {Hex(0xDCE2DC), Hex(0x7C8680), Hex(0xA9B5AC), Hex(0x7F8E84), Hex(0x2E3833)};
    case DiscLook::BlueTag:
        return {Hex(0xB8E4FF), Hex(0x2458C8), Hex(0x5AA8FF), Hex(0x1838B0), Hex(0x0A1450)};
    case DiscLook::TakenBlueTag:
        return {Hex(0xB4BECC), Hex(0x56627A), Hex(0x7D8AA0), Hex(0x4E5A72), Hex(0x1E2636)};
    case DiscLook::Pen:
        return {Hex(0xC8C8CC), Hex(0x4A4A52), Hex(0xF0402C), Hex(0x9C1410), Hex(0x1E1A1A)};
    }
    return {};
}

// A five-pointed star, point up.
float StarDistance(Point p)
{
    static const std::vector<Point> star = StarPolygon(kCentre, 5, 17.0f, 7.2f, kPi / 2.0f);
    return PolygonSignedDistance(star, p);
}

// A lightning bolt across the face.
float BoltDistance(Point p)
{
    static const std::vector<Point> bolt = {
        {36.5f, 52.0f}, {22.0f, 29.0f}, {31.0f, 29.5f}, {26.5f, 12.0f}, {42.0f, 36.5f}, {33.0f, 36.0f}, {38.5f, 52.0f}};
    return PolygonSignedDistance(bolt, p);
}

// A tick mark.
float TickDistance(Point p)
{
    const float d = std::min(SegmentDistance(p, {19.5f, 32.0f}, {28.5f, 22.5f}), SegmentDistance(p, {28.5f, 22.5f}, {45.0f, 42.0f}));
    return d - 3.6f;
}

// Rim: a raised metal ring lit from the upper left.
Rgb RimColour(const DiscPalette& pal, Point p, float r)
{
    const float angle = std::atan2(p.y - kCentre.y, p.x - kCentre.x);
    const float facing = std::cos(angle - 2.36f);  // towards the upper left
    const float across = (r - kRimInner) / (kRimOuter - kRimInner);  // 0 inner, 1 outer edge
    // The outer half of the ring faces the light where the inner half turns from it.
    const float slope = across > 0.5f ? facing : -facing;
    Rgb c = Mix(pal.rimDark, pal.rimLight, Clamp01(0.5f + 0.45f * slope));
    const float ridge = 1.0f - std::fabs(across - 0.5f) * 2.0f;
    return c * (0.9f + 0.15f * ridge);
}

Rgb FaceColour(const DiscPalette& pal, Point p, float r)
{
    // A soft dome: lighter towards the upper left of the centre.
    const float dx = p.x - (kCentre.x - 5.0f);
    const float dy = p.y - (kCentre.y + 5.0f);
    const float t = Clamp01(std::sqrt(dx * dx + dy * dy) / 30.0f);
    Rgb c = Mix(pal.faceCentre, pal.faceEdge, t * t * 0.9f + 0.1f * t);
    return c * (1.0f - 0.25f * Smoothstep(kRimInner - 4.0f, kRimInner, r));  // shadow of the rim
}

// An emblem with an outline and a drop shadow, placed over the face.
Rgb WithEmblem(Rgb face, float d, float shadowD, Rgb fill, Rgb outline, float outlineWidth)
{
    face = Mix(face, face * 0.55f, 0.8f * Coverage(shadowD, 2.0f));
    face = Mix(face, outline, Coverage(d - outlineWidth));
    return Mix(face, fill, Coverage(d));
}

Rgb HazardRing(Point p, float r)
{
    const float angle = std::atan2(p.y - kCentre.y, p.x - kCentre.x) / (2.0f * kPi);
    const float stripe = Stripes(angle * 12.0f + r * 0.045f, 0.5f, 0.09f);
    return Mix(Hex(0x26221C), Hex(0xFFC81E), stripe);
}

float GrilleDistance(Point p)
{
    float d = 1e9f;
    for (float y : {-7.5f, 0.0f, 7.5f}) {
        const float halfLength = std::sqrt(std::max(0.0f, 14.0f * 14.0f - y * y)) - 1.0f;
        d = std::min(d, SegmentDistance(p, {kCentre.x - halfLength, kCentre.y + y}, {kCentre.x + halfLength, kCentre.y + y}) - 2.2f);
    }
    return d;
}

Rgb PenFace(const DiscPalette& pal, Point p, float r)
{
    Rgb c = FaceColour(pal, p, r);
    if (r > 18.0f) {
        c = HazardRing(p, r) * (1.0f - 0.3f * Smoothstep(kRimInner - 3.0f, kRimInner, r));
        c = Mix(c, pal.outline, Coverage(std::fabs(r - 18.0f) - 0.9f));
        return c;
    }
    // Slots of a grille sunk into the red centre: the pen's gate, each with
    // a lit lower lip.
    const float slots = GrilleDistance(p);
    const float above = GrilleDistance({p.x, p.y + 1.4f});
    c = Mix(c, Hex(0xFF9A80), 0.75f * Coverage(above) * (1.0f - Coverage(slots)));
    return Mix(c, Hex(0x3A0606), Coverage(slots));
}

Rgb DiscTexel(DiscLook look, const DiscPalette& pal, Point p)
{
    const float r = std::hypot(p.x - kCentre.x, p.y - kCentre.y);
    if (r > kRimOuter + 1.0f)
        return pal.outline;
    Rgb c = look == DiscLook::Pen ? PenFace(pal, p, r) : FaceColour(pal, p, r);
    const Point shadowP{p.x - 1.3f, p.y + 1.3f};
    switch (look) {
    case DiscLook::Tag:
        c = WithEmblem(c, StarDistance(p), StarDistance(shadowP), Hex(0xFFF8E0), pal.outline, 1.3f);
        // A bright bevel along the edges that face the light.
        c = Mix(c, Hex(0xFFFFFF),
                0.6f * Coverage(StarDistance(p)) * (1.0f - Coverage(StarDistance({p.x - 1.2f, p.y + 1.2f}))));
        break;
    case DiscLook::TakenTag:
        c = WithEmblem(c, StarDistance(p), 1e9f, Mix(pal.faceEdge, pal.outline, 0.25f), Mix(pal.faceEdge, pal.outline, 0.5f), 0.9f);
        c = WithEmblem(c, TickDistance(p), TickDistance(shadowP), Hex(0x8CF07C), Hex(0x14401A), 1.3f);
        break;
    case DiscLook::BlueTag:
        c = Mix(c, Hex(0xA8DCFF), 0.5f * std::exp(-r / 9.0f));
        c = WithEmblem(c, BoltDistance(p), BoltDistance(shadowP), Hex(0xF4FCFF), pal.outline, 1.3f);
        break;
    case DiscLook::TakenBlueTag: {
        const float d = BoltDistance(p);
        c = Mix(c, pal.faceEdge * 0.7f, Coverage(d));
        c = Mix(c, Hex(0xB8C4D8), Coverage(std::fabs(d) - 0.8f));
        break;
    }
    case DiscLook::Pen:
        break;
    }
    if (r > kRimInner)
        c = RimColour(pal, p, r);
    c = Mix(c, pal.outline, Coverage(std::fabs(r - kRimInner) - 0.6f));
    c = Mix(c, pal.outline, Coverage(kRimOuter - r - 0.0f));
    return c;
}

}  // namespace

Image MakeDisc(DiscLook look)
{
    const DiscPalette pal = PaletteFor(look);
    const TileFbm grain(500 + static_cast<int>(look), 16, 16, 2);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const Rgb c = Supersample(3, x, y, [&](float sx, float sy) { return DiscTexel(look, pal, {sx, sy}); });
        return Clamp01(c * (1.0f + 0.04f * grain.At(x / kSize, y / kSize)));
    });
    return image;
}
