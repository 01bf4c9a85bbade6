// Colours as three floats from 0 to 1, and the small amount of arithmetic the
// texture painters need on them.
#pragma once

#include <algorithm>
#include <cstdint>

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// 0xRRGGBB to a colour.
constexpr Rgb Hex(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

constexpr Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
constexpr Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
constexpr Rgb operator*(float s, Rgb a) { return a * s; }
constexpr Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

inline Rgb Clamp01(Rgb c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }

// Hermite step from 0 at e0 to 1 at e1 (e0 may be above e1 for a falling step).
inline float Smoothstep(float e0, float e1, float x)
{
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Moves a colour towards its own grey (amount 1 = fully grey) or away from it
// (negative amount = more saturated).
inline Rgb Desaturate(Rgb c, float amount)
{
    const float y = Luma(c);
    return Mix(c, Rgb{y, y, y}, amount);
}

// Screen blend: lightens a by b.
inline Rgb Screen(Rgb a, Rgb b) { return {1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)}; }
