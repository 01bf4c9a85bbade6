// Deterministic random numbers and tiling noise. Every generator takes an
// explicit seed, so a texture is the same bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

// A small PCG-style generator (64-bit state, 32-bit output).
class Rng {
public:
    explicit Rng(uint64_t seed);

    uint32_t Next();
    float Uniform();                  // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    int Below(int n);                 // 0 .. n-1

private:
    uint64_t state_;
};

// Gradient noise on a lattice of periodX x periodY cells that repeats
// exactly: At(x + periodX, y) == At(x, y). Values lie roughly in -1 .. 1.
class TileNoise {
public:
    TileNoise(uint64_t seed, int periodX, int periodY);

    float At(float x, float y) const;

private:
    int periodX_;
    int periodY_;
    std::vector<float> gradients_;  // two floats per lattice point
};

// Sum of octaves of TileNoise over the unit square, which it tiles: the
// first octave has cellsX x cellsY lattice cells and each further one twice
// as many. At(u, v) with u, v in 0..1 (any real value wraps); roughly -1..1.
class TileFbm {
public:
    TileFbm(uint64_t seed, int cellsX, int cellsY, int octaves, float gain = 0.5f);

    float At(float u, float v) const;

private:
    std::vector<TileNoise> octaves_;
    std::vector<float> scalesX_;
    std::vector<float> scalesY_;
    std::vector<float> amplitudes_;
};

// Cellular (Worley) noise over the unit square with one feature point per
// cell of a cellsX x cellsY grid, tiling like TileFbm.
class TileCells {
public:
    TileCells(uint64_t seed, int cellsX, int cellsY);

    struct Result {
        float f1 = 0.0f;  // distance to the nearest point, in cell widths
        float f2 = 0.0f;  // distance to the second nearest
        uint32_t id = 0;  // a random number owned by the nearest point
    };
    Result At(float u, float v) const;

private:
    int cellsX_;
    int cellsY_;
    std::vector<float> points_;  // x, y inside the cell (0..1)
    std::vector<uint32_t> ids_;
};

// Gradient noise in space (no period), for patterns painted on directions of
// the sky sphere, where any continuous function is seamless. Roughly -1..1.
class SpaceNoise {
public:
    explicit SpaceNoise(uint64_t seed);

    float At(float x, float y, float z) const;
    // Octaves at doubling frequency and halving amplitude, normalised.
    float Fbm(float x, float y, float z, int octaves) const;

private:
    uint8_t perm_[512];
};

// Hash of integers to a float in [0, 1); the same arguments give the same value.
float HashUnit(uint32_t a, uint32_t b, uint32_t seed);
