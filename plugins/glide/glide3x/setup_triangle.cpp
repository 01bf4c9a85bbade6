#include "setup_triangle.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

namespace {

// std::nearbyint in the default rounding mode (to nearest, ties to even)
// without a library call: adding 2^52 leaves no fraction bits.
inline double RoundToNearest(double v)
{
    constexpr double kIntegral = 4503599627370496.0;  // 2^52
    const double magnitude = std::fabs(v);
    if (!(magnitude < kIntegral))
        return v;
    return std::copysign((magnitude + kIntegral) - kIntegral, v);
}

// Positions snap to 1/16 pixel, as the board's set-up does.
double Snap(float v) { return RoundToNearest(static_cast<double>(v) * 16.0) / 16.0; }

constexpr float kPositionLimit = 1e6f;

// Within the limit, hence finite (NaN fails the comparison).
bool UsablePosition(const RasterVertex& v)
{
    return std::fabs(v.x) <= kPositionLimit && std::fabs(v.y) <= kPositionLimit;
}

// The value, or 0 where it is not finite: all exponent bits set.
[[maybe_unused]] inline double FiniteOrZero(float v)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &v, 4);
    constexpr uint32_t kExponent = 0x7F800000u;
    return (bits & kExponent) != kExponent ? static_cast<double>(v) : 0.0;
}

// A corner's attributes q, s, t, r, g, b, a (the order of kAttributeCount),
// each FiniteOrZero; with SSE2 four at a time from the vertex, where they lie
// in that order.
void CornerValues(const RasterVertex& w, double out[kAttributeCount])
{
#if defined(__SSE2__)
    static_assert(offsetof(RasterVertex, s) == offsetof(RasterVertex, q) + 4 &&
                      offsetof(RasterVertex, t) == offsetof(RasterVertex, q) + 8 &&
                      offsetof(RasterVertex, r) == offsetof(RasterVertex, q) + 12 &&
                      offsetof(RasterVertex, a) == offsetof(RasterVertex, q) + 24 && AttrQ == 0 && AttrA == 6,
                  "the attributes lie in their order");
    const unsigned char* first = reinterpret_cast<const unsigned char*>(&w) + offsetof(RasterVertex, q);
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    auto finiteOnly = [&](__m128 v) {
        const __m128i bits = _mm_and_si128(_mm_castps_si128(v), exponent);
        return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(bits, exponent)), v);
    };
    const __m128 qstr = finiteOnly(_mm_loadu_ps(reinterpret_cast<const float*>(first)));
    const __m128 rgba = finiteOnly(_mm_loadu_ps(reinterpret_cast<const float*>(first + 12)));
    _mm_storeu_pd(out, _mm_cvtps_pd(qstr));
    _mm_storeu_pd(out + 2, _mm_cvtps_pd(_mm_movehl_ps(qstr, qstr)));
    _mm_storeu_pd(out + 3, _mm_cvtps_pd(rgba));
    _mm_storeu_pd(out + 5, _mm_cvtps_pd(_mm_movehl_ps(rgba, rgba)));
#else
    const float corner[kAttributeCount] = {w.q, w.s, w.t, w.r, w.g, w.b, w.a};
    for (int attr = 0; attr < kAttributeCount; ++attr)
        out[attr] = FiniteOrZero(corner[attr]);
#endif
}

// The first row whose centre lies at or above y.
int RowAt(double y) { return static_cast<int>(Ceil(y - 0.5)); }

}  // namespace

bool TriangleRows(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RowRange& rows)
{
    if (!UsablePosition(a) || !UsablePosition(b) || !UsablePosition(c))
        return false;
    // Snapping keeps the order, so the lowest and highest corners snap to
    // the lowest and highest snapped positions.
    rows.begin = RowAt(Snap(std::min({a.y, b.y, c.y})));
    rows.end = RowAt(Snap(std::max({a.y, b.y, c.y})));
    return true;
}

bool SetUpTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Triangle& out)
{
    const RasterVertex* v[3] = {&a, &b, &c};
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        if (!UsablePosition(*v[i]))
            return false;
        px[i] = Snap(v[i]->x);
        py[i] = Snap(v[i]->y);
    }
    // Sort by y (then x) so that every triangle sees its edges the same way.
    // Three compare-exchanges; only identical corners compare equal, and
    // those make a degenerate triangle in any order.
    const auto below = [&](int i, int j) { return py[i] < py[j] || (py[i] == py[j] && px[i] < px[j]); };
    int i0 = 0, i1 = 1, i2 = 2;
    if (below(i1, i0))
        std::swap(i0, i1);
    if (below(i2, i1))
        std::swap(i1, i2);
    if (below(i1, i0))
        std::swap(i0, i1);
    const double cross = (px[i2] - px[i0]) * (py[i1] - py[i0]) - (py[i2] - py[i0]) * (px[i1] - px[i0]);
    if (cross == 0.0 || !std::isfinite(cross))
        return false;

    auto makeEdge = [&](int lo, int hi) {
        Edge e;
        e.x0 = px[lo];
        e.y0 = py[lo];
        e.dxdy = py[hi] != py[lo] ? (px[hi] - px[lo]) / (py[hi] - py[lo]) : 0.0;
        return e;
    };
    out.longEdge = makeEdge(i0, i2);
    out.lowerEdge = makeEdge(i0, i1);
    out.upperEdge = makeEdge(i1, i2);
    out.yMiddle = py[i1];
    out.longOnLeft = cross < 0.0;
    out.rowBegin = RowAt(py[i0]);
    out.rowEnd = RowAt(py[i2]);

    // Planes of the attributes over the snapped positions.
    out.refX = px[0];
    out.refY = py[0];
    const double e1x = px[1] - px[0], e1y = py[1] - py[0];
    const double e2x = px[2] - px[0], e2y = py[2] - py[0];
    const double det = e1x * e2y - e2x * e1y;
    double values[3][kAttributeCount];
    for (int i = 0; i < 3; ++i)
        CornerValues(*v[i], values[i]);
    for (int attr = 0; attr < kAttributeCount; ++attr) {
        const double a0 = values[0][attr], d1 = values[1][attr] - a0, d2 = values[2][attr] - a0;
        Plane& p = out.planes[attr];
        p.at0 = a0;
        p.dx = (d1 * e2y - d2 * e1y) / det;
        p.dy = (d2 * e1x - d1 * e2x) / det;
    }
    return true;
}
}  // namespace glide3x
