// The board's surfaces: floor tiles, wall blocks, the granite of its edge and
// the checkered flag cloth. A cell of the board is 64 world units and these
// textures repeat every `size` units, so 64 texels are one cell.
#include <cmath>

#include "tools/texgen/noise.h"
#include "tools/texgen/paint.h"
#include "tools/texgen/relief.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kCell = 64;

// Distance of a texel centre from the nearest border of its cell.
float CellEdgeDistance(float x, float y)
{
    const float lx = std::fmod(x, static_cast<float>(kCell));
    const float ly = std::fmod(y, static_cast<float>(kCell));
    return std::min(std::min(lx, kCell - lx), std::min(ly, kCell - ly));
}

// Thin dark veins of marble, tiling over the unit square.
float MarbleVeins(const TileFbm& warp, float u, float v, int fu, int fv)
{
    const float phase = 2.0f * kPi * (static_cast<float>(fu) * u + static_cast<float>(fv) * v) + 5.0f * warp.At(u, v);
    return std::pow(1.0f - std::fabs(std::sin(phase)), 14.0f);
}

}  // namespace

Image MakeFloor()
{
    constexpr int kSize = 256;
    const TileFbm warp(101, 3, 3, 4);
    const TileFbm cloud(102, 4, 4, 5);
    const TileFbm grain(103, 32, 32, 2);
    constexpr float kGroutHalf = 1.6f;
    constexpr float kBevel = 3.0f;

    HeightField heights(kSize, kSize);
    heights.Fill([&](float x, float y) {
        const float e = CellEdgeDistance(x, y);
        const float rise = Smoothstep(kGroutHalf, kGroutHalf + kBevel, e);
        return 2.6f * rise + 0.25f * grain.At(x / kSize, y / kSize) * rise;
    });
    const std::vector<float> light = ReliefLight(heights);

    // Dark blue slate, so that the board stands apart from every ground
    // around it (the pale lunar dust included) and the pieces on it, bright
    // and warm, stand out from it.
    const Rgb tileLight = Hex(0x66718A);
    const Rgb tileDark = Hex(0x58637A);
    const Rgb grout = Hex(0x1E222C);
    const Rgb vein = Hex(0x8A96AE);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const int cx = static_cast<int>(x) / kCell;
        const int cy = static_cast<int>(y) / kCell;
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb face = ((cx + cy) % 2 == 0) ? tileLight : tileDark;
        // Each tile is cut from a slightly different part of the stone.
        face = face * (0.97f + 0.06f * HashUnit(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), 7));
        face = face * (1.0f + 0.05f * cloud.At(u, v));
        face = Mix(face, vein, 0.45f * MarbleVeins(warp, u, v, 2, 1));
        face = Mix(face, vein, 0.25f * MarbleVeins(warp, u + 0.37f, v, -1, 3));

        const float e = CellEdgeDistance(x, y);
        const float groove = 1.0f - Smoothstep(kGroutHalf - 0.5f, kGroutHalf + 0.8f, e);
        Rgb c = Mix(face, grout * (1.0f + 0.1f * grain.At(u, v)), groove);
        const float l = light[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
        return Clamp01(c * (0.25f + 0.75f * l));
    });
    return image;
}

Image MakeWall()
{
    // One block per cell: the cap (texels 8..56) sits on a bevel ring
    // (0..8 and 56..64); the sides show the middle rows (32..40).
    const TileFbm stone(201, 4, 4, 5);
    const TileFbm speck(202, 16, 16, 2);
    const TileCells pits(203, 6, 6);

    HeightField heights(kCell, kCell);
    heights.Fill([&](float x, float y) {
        const float e = CellEdgeDistance(x, y);
        const float cap = Smoothstep(7.0f, 9.5f, e) * 3.0f;
        const float inset = -1.6f * Band(e, 14.0f, 16.5f, 1.2f);
        const float panel = 1.2f * Smoothstep(19.0f, 21.5f, e);
        const auto pit = pits.At(x / kCell, y / kCell);
        const float dent = -0.8f * (1.0f - Smoothstep(0.0f, 0.18f, pit.f1));
        return cap + inset + panel + dent + 0.5f * stone.At(x / kCell, y / kCell);
    });
    const std::vector<float> light = ReliefLight(heights);

    const Rgb baked = Hex(0xB4643C);
    const Rgb pale = Hex(0xD8905E);
    const Rgb dark = Hex(0x6E3420);
    Image image(kCell, kCell);
    image.Fill([&](float x, float y) {
        const float u = x / kCell;
        const float v = y / kCell;
        const float e = CellEdgeDistance(x, y);
        const float n = stone.At(u, v);
        Rgb c = Mix(baked, pale, Clamp01(0.45f + 1.2f * n));
        c = Mix(c, pale * 1.05f, 0.35f * Smoothstep(20.0f, 23.0f, e));  // the raised centre panel
        c = Mix(c, dark, 0.5f * Band(e, 14.0f, 16.5f, 1.2f));          // carved line around it
        c = Mix(c, dark, 0.35f * (1.0f - Smoothstep(1.0f, 3.0f, e)));  // worn outer edge
        c = c * (1.0f + 0.08f * speck.At(u, v));
        const float l = light[static_cast<size_t>(y) * kCell + static_cast<size_t>(x)];
        return Clamp01(c * (0.3f + 0.7f * l));
    });
    return image;
}

// The board's edge: dark honed basalt. It also lines the flag poles and the
// insides of exploding balls, and, translucent and darkened, the panels
// behind the menus and game screens and the balls' shadows. A panel lets
// half of the scene through and adds a quarter of this texture, so the
// stone stays dark and calm (texels about 0.15 of full scale, none black,
// which would be see-through): the panel then darkens whatever lies behind
// it and every text colour reads on it. Fine speckle and soft clouding, no
// feature that would show how it repeats.
Image MakeFlat()
{
    constexpr int kSize = 256;
    const TileFbm cloud(301, 3, 3, 4);
    const TileFbm grain(303, 64, 64, 2);
    const TileCells crystals(304, 48, 48);
    const Rgb basalt = Hex(0x22252C);
    const Rgb lighter = Hex(0x2C3038);
    const Rgb fleck = Hex(0x3A3F4A);
    Image image(kSize, kSize);
    image.Fill([&](float x, float y) {
        const float u = x / kSize;
        const float v = y / kSize;
        Rgb c = Mix(basalt, lighter, Clamp01(0.5f + 0.6f * cloud.At(u, v)));
        // A few pale crystals of a few texels.
        const TileCells::Result crystal = crystals.At(u, v);
        const float kind = static_cast<float>(crystal.id % 1000u) / 1000.0f;
        if (kind > 0.92f)
            c = Mix(c, fleck, 0.5f * (1.0f - Smoothstep(0.25f, 0.45f, crystal.f1)));
        // Single-texel grains.
        const float h = HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 305);
        const float speck = h < 0.05f ? 0.88f : h > 0.97f ? 1.12f : 1.0f;
        return Clamp01(c * (speck + 0.04f * grain.At(u, v)));
    });
    return image;
}

Image MakeChecker()
{
    constexpr int kSquare = 8;
    const TileFbm weave(401, 8, 8, 2);
    const Rgb white = Hex(0xF2F1EC);
    const Rgb black = Hex(0x202128);
    Image image(kCell, kCell);
    image.Fill([&](float x, float y) {
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        // Shifted by half a square, so that the texture's edges run through
        // the middle of squares rather than along their borders.
        const bool light = (((ix + kSquare / 2) / kSquare) + ((iy + kSquare / 2) / kSquare)) % 2 == 0;
        Rgb c = light ? white : black;
        // Threads of the cloth: alternate texels a little lighter and darker.
        const float thread = ((ix + iy) % 2 == 0) ? 1.03f : 0.97f;
        c = c * (thread + 0.04f * weave.At(x / kCell, y / kCell));
        return Clamp01(c);
    });
    return image;
}
