/*
 * Computes shape distances, soft masks and colour ramps, and paints discs and rings into an image.
 * The fills measure from texel centres, hence the + 0.5, turn distance into opacity through
 * Coverage, and hand it to BlendTexel, which clips to the image and leaves the alpha plane alone.
 * The remaining functions touch no image and return values for a painter to combine.
 */
#include "tools/texgen/paint.h"

#include <cmath>

float Coverage(float signedDistance, float blur)
{
    // On the edge this is 0.5; with blur 1 it reaches 1 at -0.5 and 0 at +0.5, with blur 2 at -1
    // and +1. blur must not be 0.
    return Clamp01(0.5f - signedDistance / blur);
}

float SegmentDistance(Point p, Point a, Point b)
{
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float apx = p.x - a.x;
    const float apy = p.y - a.y;
    const float len2 = abx * abx + aby * aby;
    const float t = len2 > 0.0f ? Clamp01((apx * abx + apy * aby) / len2) : 0.0f;
    const float dx = apx - abx * t;
    const float dy = apy - aby * t;
    return std::sqrt(dx * dx + dy * dy);
}

float PolygonSignedDistance(const std::vector<Point>& polygon, Point p)
{
    float best = 1e9f;
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i and starts at the last vertex, so the closing edge is included. An empty polygon
    // skips the loop and yields 1e9.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = polygon[j];
        const Point b = polygon[i];
        best = std::min(best, SegmentDistance(p, a, b));
        // The half-open test counts a crossing at a shared vertex once and skips horizontal edges,
        // so a.y - b.y is never 0 in the division.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<Point> StarPolygon(Point centre, int points, float outer, float inner, float rotation)
{
    std::vector<Point> star;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = rotation + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        star.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return star;
}

float WrapDelta(float d, float period)
{
    return d - period * std::round(d / period);
}

float Band(float t, float lo, float hi, float aa)
{
    // Multiplying the edges lets a band thinner than aa fade: with hi - lo = aa / 2 its centre
    // reaches 0.75 * 0.75, about 0.56.
    return Clamp01((t - lo) / aa + 0.5f) * Clamp01((hi - t) / aa + 0.5f);
}

float Stripes(float t, float duty, float aa)
{
    const float f = t - std::floor(t);
    // Distance into the stripe [0, duty) measured from both of its ends,
    // the far end of the previous period included.
    const float into = std::min(f, duty - f);
    // In the gap this is the distance to the nearer stripe, either the one just passed or the next
    // at 1; both branches give 0.5 at an edge.
    const float outOf = std::min(f - duty, 1.0f - f);
    if (f < duty)
        return Clamp01(0.5f + into / aa);
    return Clamp01(0.5f - outOf / aa);
}

void BlendTexel(Image& image, int x, int y, Rgb c, float opacity)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || opacity <= 0.0f)
        return;
    image.At(x, y) = Mix(image.At(x, y), c, Clamp01(opacity));
}

void FillDisc(Image& image, Point centre, float radius, Rgb c, float opacity)
{
    // One extra texel on each side leaves room for the soft edge.
    const int x0 = static_cast<int>(std::floor(centre.x - radius - 1));
    const int x1 = static_cast<int>(std::ceil(centre.x + radius + 1));
    const int y0 = static_cast<int>(std::floor(centre.y - radius - 1));
    const int y1 = static_cast<int>(std::ceil(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            BlendTexel(image, x, y, c, opacity * Coverage(std::sqrt(dx * dx + dy * dy) - radius));
        }
}

void FillRing(Image& image, Point centre, float radius, float width, Rgb c, float opacity)
{
    const float outer = radius + width * 0.5f;
    const int x0 = static_cast<int>(std::floor(centre.x - outer - 1));
    const int x1 = static_cast<int>(std::ceil(centre.x + outer + 1));
    const int y0 = static_cast<int>(std::floor(centre.y - outer - 1));
    const int y1 = static_cast<int>(std::ceil(centre.y + outer + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            // Distance from the centre circle less half the width: negative within the ring,
            // positive in the hole and beyond.
            const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) - width * 0.5f;
            BlendTexel(image, x, y, c, opacity * Coverage(d));
        }
}

Rgb Gradient(const std::vector<GradientStop>& stops, float t)
{
    // Needs at least one stop. Two stops at the same t make a hard step, with the first colour at
    // t itself and the second just after.
    if (t <= stops.front().t)
        return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            return Mix(stops[i - 1].colour, stops[i].colour, span > 0.0f ? (t - stops[i - 1].t) / span : 1.0f);
        }
    return stops.back().colour;
}

Rgb Supersample(int n, float x, float y, const std::function<Rgb(float x, float y)>& f)
{
    Rgb sum;
    const float step = 1.0f / static_cast<float>(n);
    // With n = 2 the samples lie 0.25 either side of the centre.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            sum = sum + f(x - 0.5f + (static_cast<float>(i) + 0.5f) * step, y - 0.5f + (static_cast<float>(j) + 0.5f) * step);
    return sum * (1.0f / static_cast<float>(n * n));
}
