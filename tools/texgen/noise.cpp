/*
 * Supplies repeatable randomness and the smooth and cellular noise built from it. Constructors
 * draw their random data from a seeded Rng, and the At methods then only read those tables, so
 * sampling order does not affect values. The tiling kinds wrap lattice indices but not positions,
 * which lets the pattern meet itself without a seam. The order and number of draws in a
 * constructor are part of the result: changing them changes the pattern for a given seed.
 */
#include "tools/texgen/noise.h"

#include <cmath>
#include <utility>

#include "tools/texgen/image.h"

namespace {

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// First and second derivatives are 0 at t = 0 and t = 1, so neighbouring cells join without
// visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

Rng::Rng(uint64_t seed) : state_(SplitMix(seed)) {}

uint32_t Rng::Next()
{
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The top five state bits choose the rotation. Masking the left shift turns 32 into 0 when rot
    // is 0, as shifting a 32-bit value by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding cannot reach 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

// A non-positive n returns 0 without advancing the generator.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

float HashUnit(uint32_t a, uint32_t b, uint32_t seed)
{
    const uint64_t h = SplitMix((static_cast<uint64_t>(a) << 32) ^ b ^ (static_cast<uint64_t>(seed) << 17));
    return static_cast<float>(h >> 40) * (1.0f / 16777216.0f);
}

TileNoise::TileNoise(uint64_t seed, int periodX, int periodY)
    : periodX_(periodX), periodY_(periodY), gradients_(static_cast<size_t>(periodX) * periodY * 2)
{
    Rng rng(seed);
    for (size_t i = 0; i < gradients_.size(); i += 2) {
        const float angle = rng.Range(0.0f, 6.2831853f);
        gradients_[i] = std::cos(angle);
        gradients_[i + 1] = std::sin(angle);
    }
}

float TileNoise::At(float x, float y) const
{
    // floor, unlike a plain cast, keeps negatives right: x = -0.25 gives cell -1 and tx = 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    // Dot product of the corner's unit gradient with the offset from that corner, so the noise is
    // 0 at lattice points.
    auto corner = [&](int cx, int cy, float dx, float dy) {
        const size_t i = 2 * (static_cast<size_t>(WrapIndex(cy, periodY_)) * periodX_ + WrapIndex(cx, periodX_));
        return gradients_[i] * dx + gradients_[i + 1] * dy;
    };
    const float n00 = corner(ix, iy, tx, ty);
    const float n10 = corner(ix + 1, iy, tx - 1.0f, ty);
    const float n01 = corner(ix, iy + 1, tx, ty - 1.0f);
    const float n11 = corner(ix + 1, iy + 1, tx - 1.0f, ty - 1.0f);
    const float sx = Fade(tx);
    const float sy = Fade(ty);
    // Gradient noise peaks near +-0.7; scale it to about +-1.
    return 1.41f * Lerp(Lerp(n00, n10, sx), Lerp(n01, n11, sx), sy);
}

TileFbm::TileFbm(uint64_t seed, int cellsX, int cellsY, int octaves, float gain)
{
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Doubling whole cell counts keeps each octave's period an integer, so u + 1 moves octave
        // i by exactly one period px.
        const int px = cellsX << i;
        const int py = cellsY << i;
        octaves_.emplace_back(seed * 7919u + static_cast<uint64_t>(i) * 104729u + 1u, px, py);
        scalesX_.push_back(static_cast<float>(px));
        scalesY_.push_back(static_cast<float>(py));
        amplitudes_.push_back(amplitude);
        total += amplitude;
        amplitude *= gain;
    }
    // Makes the weights sum to 1: three octaves with gain 0.5 give 1, 0.5 and 0.25 over 1.75,
    // about 0.57, 0.29 and 0.14.
    for (float& a : amplitudes_)
        a /= total;
}

float TileFbm::At(float u, float v) const
{
    float sum = 0.0f;
    for (size_t i = 0; i < octaves_.size(); ++i)
        sum += amplitudes_[i] * octaves_[i].At(u * scalesX_[i], v * scalesY_[i]);
    return sum;
}

TileCells::TileCells(uint64_t seed, int cellsX, int cellsY)
    : cellsX_(cellsX), cellsY_(cellsY), points_(static_cast<size_t>(cellsX) * cellsY * 2),
      ids_(static_cast<size_t>(cellsX) * cellsY)
{
    Rng rng(seed);
    for (size_t i = 0; i < ids_.size(); ++i) {
        points_[2 * i] = rng.Uniform();
        points_[2 * i + 1] = rng.Uniform();
        ids_[i] = rng.Next();
    }
}

TileCells::Result TileCells::At(float u, float v) const
{
    const float x = u * static_cast<float>(cellsX_);
    const float y = v * static_cast<float>(cellsY_);
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    Result r;
    float d1 = 1e9f;
    float d2 = 1e9f;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = ix + ox;
            const int cy = iy + oy;
            // The wrapped index picks the stored point, but the unwrapped cx and cy place it, so a
            // point from across the edge lies next to the sample instead of a whole period away.
            const size_t i = static_cast<size_t>(WrapIndex(cy, cellsY_)) * cellsX_ + WrapIndex(cx, cellsX_);
            const float dx = static_cast<float>(cx) + points_[2 * i] - x;
            const float dy = static_cast<float>(cy) + points_[2 * i + 1] - y;
            const float d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                r.id = ids_[i];
            } else if (d < d2) {
                d2 = d;
            }
        }
    r.f1 = std::sqrt(d1);
    r.f2 = std::sqrt(d2);
    return r;
}

SpaceNoise::SpaceNoise(uint64_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 256; ++i)
        perm_[i] = static_cast<uint8_t>(i);
    for (int i = 255; i > 0; --i) {
        const int j = rng.Below(i + 1);
        std::swap(perm_[i], perm_[j]);
    }
    // The second copy lets hash add a coordinate to a table value without masking: 255 + 255 = 510
    // is still inside the 512 entries.
    for (int i = 0; i < 256; ++i)
        perm_[256 + i] = perm_[i];
}

float SpaceNoise::At(float x, float y, float z) const
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float fz = std::floor(z);
    // Masking maps cell -1 to 255 and makes the pattern repeat every 256 units on each axis.
    const int ix = static_cast<int>(fx) & 255;
    const int iy = static_cast<int>(fy) & 255;
    const int iz = static_cast<int>(fz) & 255;
    const float tx = x - fx;
    const float ty = y - fy;
    const float tz = z - fz;
    // The twelve edge directions of a cube, picked by hash.
    auto grad = [&](int h, float dx, float dy, float dz) {
        switch (h % 12) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx + dz;
        case 5: return -dx + dz;
        case 6: return dx - dz;
        case 7: return -dx - dz;
        case 8: return dy + dz;
        case 9: return -dy + dz;
        case 10: return dy - dz;
        default: return -dy - dz;
        }
    };
    auto hash = [&](int a, int b, int c) { return perm_[perm_[perm_[a] + b] + c]; };
    float corners[8];
    // Bits 0, 1 and 2 of i select the x, y and z side, so corner 5 is (1, 0, 1); the Lerp pairs
    // below rely on this numbering.
    for (int i = 0; i < 8; ++i) {
        const int ox = i & 1;
        const int oy = (i >> 1) & 1;
        const int oz = (i >> 2) & 1;
        corners[i] = grad(hash((ix + ox) & 255, (iy + oy) & 255, (iz + oz) & 255), tx - static_cast<float>(ox),
                          ty - static_cast<float>(oy), tz - static_cast<float>(oz));
    }
    const float sx = Fade(tx);
    const float sy = Fade(ty);
    const float sz = Fade(tz);
    const float x00 = Lerp(corners[0], corners[1], sx);
    const float x10 = Lerp(corners[2], corners[3], sx);
    const float x01 = Lerp(corners[4], corners[5], sx);
    const float x11 = Lerp(corners[6], corners[7], sx);
    return Lerp(Lerp(x00, x10, sy), Lerp(x01, x11, sy), sz);
}

float SpaceNoise::Fbm(float x, float y, float z, int octaves) const
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * At(x, y, z);
        total += amplitude;
        amplitude *= 0.5f;
        // The shifts keep the octaves' lattice points, where the noise is 0, from lining up at the
        // origin.
        x = x * 2.0f + 17.3f;
        y = y * 2.0f + 5.1f;
        z = z * 2.0f + 11.7f;
    }
    return sum / total;
}
