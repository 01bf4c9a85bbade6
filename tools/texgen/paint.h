// Anti-aliased shapes, bands, stripes and gradients. Shapes work from signed
// distances in texels (negative inside), turned into pixel coverage.
#pragma once

#include <functional>
#include <vector>

#include "tools/texgen/image.h"

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr float kPi = 3.14159265f;

// Coverage of a texel by a shape at signed distance d (texels) from its edge;
// `blur` widens the soft edge beyond one texel.
float Coverage(float signedDistance, float blur = 1.0f);

float SegmentDistance(Point p, Point a, Point b);

// Signed distance to a closed polygon (negative inside; even-odd rule).
float PolygonSignedDistance(const std::vector<Point>& polygon, Point p);

// A regular star with `points` tips of radius outer and notches of radius inner,
// its first tip at angle `rotation` (radians, 0 = +x, counter-clockwise).
std::vector<Point> StarPolygon(Point centre, int points, float outer, float inner, float rotation);

// Shortest signed difference d in a period (result in -period/2 .. period/2).
float WrapDelta(float d, float period);

// 1 for t inside [lo, hi], 0 outside, with soft edges `aa` wide.
float Band(float t, float lo, float hi, float aa);

// 1 where frac(t) < duty, with soft edges `aa` wide (in units of t).
float Stripes(float t, float duty, float aa);

// Mixes colour c over a texel with the given opacity.
void BlendTexel(Image& image, int x, int y, Rgb c, float opacity);

// Anti-aliased filled disc and ring (ring: between r - width/2 and r + width/2).
void FillDisc(Image& image, Point centre, float radius, Rgb c, float opacity = 1.0f);
void FillRing(Image& image, Point centre, float radius, float width, Rgb c, float opacity = 1.0f);

// A colour ramp: stops in ascending t, clamped at both ends.
struct GradientStop {
    float t;
    Rgb colour;
};
Rgb Gradient(const std::vector<GradientStop>& stops, float t);

// Average of f over an n x n grid inside the texel whose centre is (x, y).
Rgb Supersample(int n, float x, float y, const std::function<Rgb(float x, float y)>& f);
