#include "raster_band.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

#include "span_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

namespace {

// std::floor and std::ceil, the same values (signed zeros, infinities and
// NaN included) without a library call where the processor has no rounding
// instruction: a value of 2^mantissa bits or more is an integer already.
inline float Floor(float v)
{
    constexpr float kIntegral = 8388608.0f;  // 2^23
    if (!(std::fabs(v) < kIntegral))
        return v;
    const float i = static_cast<float>(static_cast<int32_t>(v));
    return i > v ? i - 1.0f : (i == v ? v : i);
}

inline double Ceil(double v)
{
    constexpr double kIntegral = 4503599627370496.0;  // 2^52
    if (!(std::fabs(v) < kIntegral))
        return v;
    const double i = static_cast<double>(static_cast<int64_t>(v));
    return i < v ? i + 1.0 : (i == v ? v : i);
}

// The dither of single pixels, for DitherPixel.
uint16_t DitherOne(int r, int g, int b, int x, int y)
{
    auto channel = [](int c, int levels, int threshold) { return (c * levels + threshold) / 255; };
    const int cell = DitherCell(x, y);
    return static_cast<uint16_t>((channel(r, 31, Threshold5(cell)) << 11) | (channel(g, 63, Threshold6(cell)) << 5) |
                                 channel(b, 31, Threshold5(cell)));
}

constexpr int kSegment = 16;  // pixels between perspective divisions
constexpr double kFixed = 65536.0;

inline double Clamp255(double v) { return v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v); }

// The colour and alpha of one triangle under the pipeline's sources, lane by
// lane r, g, b, a: the planes, the scales on the iterated values and the
// constants of the others.
struct ColourPlanes {
    alignas(16) double at0[4];
    alignas(16) double dx[4];
    alignas(16) double dy[4];
    alignas(16) double scale[4];
    alignas(16) double constant[4];
    alignas(16) uint64_t iterated[4];  // all ones where the lane is iterated

    ColourPlanes(const Triangle& tri, const Pipeline& p)
    {
        const int attributes[4] = {AttrR, AttrG, AttrB, AttrA};
        for (int i = 0; i < 4; ++i) {
            const ChannelSource& src = i < 3 ? p.colour : p.alpha;
            const Plane& plane = tri.planes[attributes[i]];
            at0[i] = plane.at0;
            dx[i] = plane.dx;
            dy[i] = plane.dy;
            scale[i] = src.scale[i];
            constant[i] = src.constant[i];
            iterated[i] = src.iterated ? ~uint64_t{0} : 0;
        }
    }
};

// The span's colour and alpha at its first pixel and their steps: each lane
// its value at both ends (the plane at the pixel centre, clamped to 0..255,
// scaled; or the constant), in 16.16, and the difference over the pixels
// between. (x - refX) at the ends and (y - refY) of the row are given.
void SetColourSteps(const ColourPlanes& cp, double xFirst, double xLast, double y, int count, SpanCursor& c)
{
#if defined(__SSE2__)
    // The scalar arithmetic two lanes at a time: maxpd and minpd with these
    // operand orders keep the comparisons' NaN and signed-zero results.
    const __m128d fixed = _mm_set1_pd(kFixed), zero = _mm_setzero_pd(), top = _mm_set1_pd(255.0);
    const __m128d xf = _mm_set1_pd(xFirst), xl = _mm_set1_pd(xLast), yr = _mm_set1_pd(y);
    const __m128d divisor = _mm_set1_pd(static_cast<double>(count - 1));
    __m128i values[2], steps[2];
    for (int half = 0; half < 2; ++half) {
        const int i = 2 * half;
        const __m128d at0 = _mm_load_pd(cp.at0 + i), dx = _mm_load_pd(cp.dx + i), dy = _mm_load_pd(cp.dy + i);
        const __m128d scale = _mm_load_pd(cp.scale + i), constant = _mm_load_pd(cp.constant + i);
        const __m128d iterated = _mm_castsi128_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(cp.iterated + i)));
        auto at = [&](__m128d x) {
            const __m128d v = _mm_add_pd(_mm_add_pd(at0, _mm_mul_pd(dx, x)), _mm_mul_pd(dy, yr));
            const __m128d clamped = _mm_min_pd(top, _mm_max_pd(zero, v));
            return _mm_or_pd(_mm_and_pd(iterated, _mm_mul_pd(clamped, scale)), _mm_andnot_pd(iterated, constant));
        };
        const __m128d first = at(xf), last = at(xl);
        values[half] = _mm_cvttpd_epi32(_mm_mul_pd(first, fixed));
        steps[half] = count > 1 ? _mm_cvttpd_epi32(_mm_div_pd(_mm_mul_pd(_mm_sub_pd(last, first), fixed), divisor))
                                : _mm_setzero_si128();
    }
    const __m128i v = _mm_unpacklo_epi64(values[0], values[1]), d = _mm_unpacklo_epi64(steps[0], steps[1]);
    int32_t lanes[4], laneSteps[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(laneSteps), d);
#else
    int32_t lanes[4], laneSteps[4];
    for (int i = 0; i < 4; ++i) {
        auto at = [&](double x) {
            return cp.iterated[i] ? Clamp255(cp.at0[i] + cp.dx[i] * x + cp.dy[i] * y) * cp.scale[i] : cp.constant[i];
        };
        const double first = at(xFirst), last = at(xLast);
        lanes[i] = static_cast<int32_t>(first * kFixed);
        laneSteps[i] = count > 1 ? static_cast<int32_t>((last - first) * kFixed / (count - 1)) : 0;
    }
#endif
    c.r = lanes[0], c.g = lanes[1], c.b = lanes[2], c.a = lanes[3];
    c.dr = laneSteps[0], c.dg = laneSteps[1], c.db = laneSteps[2], c.da = laneSteps[3];
}

// The triangle's texture gradients that the level of detail needs.
struct TexGradients {
    float sdx, sdy, tdx, tdy, qdx, qdy;
    explicit TexGradients(const Triangle& tri)
        : sdx(static_cast<float>(tri.planes[AttrS].dx)), sdy(static_cast<float>(tri.planes[AttrS].dy)),
          tdx(static_cast<float>(tri.planes[AttrT].dx)), tdy(static_cast<float>(tri.planes[AttrT].dy)),
          qdx(static_cast<float>(tri.planes[AttrQ].dx)), qdy(static_cast<float>(tri.planes[AttrQ].dy))
    {
    }
};

// Level of detail from the texel footprint of one pixel where s, t (texture
// units) and 1/q were evaluated: the mip level whose texels come nearest to
// one per pixel, and whether the texture is magnified there.
int ChooseLevel(const Pipeline& p, const TexGradients& g, float s, float t, float invQ, bool& magnified)
{
    const float k = p.texture.texelsPerUnit * invQ;
    const float dsdx = (g.sdx - s * g.qdx) * k, dtdx = (g.tdx - t * g.qdx) * k;
    const float dsdy = (g.sdy - s * g.qdy) * k, dtdy = (g.tdy - t * g.qdy) * k;
    const float rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
    magnified = !(rho2 > 1.0f);
    if (!p.mipmap || magnified)
        return 0;
    // Nearest level: log2(rho) rounded, that is floor(log2(2 rho^2) / 2),
    // read from the exponent of 2 rho^2.
    const float twice = std::min(2.0f * rho2, 1e30f);
    uint32_t bits;
    __builtin_memcpy(&bits, &twice, 4);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    return std::clamp(exponent >> 1, 0, p.texture.levelCount - 1);
}

// The level choice of one triangle. Where q is the same at every pixel (the
// triangle's q plane is flat), every pixel whose s and t are finite has the
// same footprint, so the level is chosen once for the whole triangle.
class LevelChooser {
public:
    LevelChooser(const Pipeline& p, const Triangle& tri)
        : pipeline(p), gradients(tri), flatQ(tri.planes[AttrQ].dx == 0.0 && tri.planes[AttrQ].dy == 0.0)
    {
    }
    const TexGradients& Gradients() const { return gradients; }

    int Choose(float s, float t, float invQ, bool& magnified)
    {
        if (!flatQ || !std::isfinite(s) || !std::isfinite(t))
            return ChooseLevel(pipeline, gradients, s, t, invQ, magnified);
        if (!known) {
            level = ChooseLevel(pipeline, gradients, s, t, invQ, levelMagnified);
            known = true;
        }
        magnified = levelMagnified;
        return level;
    }

private:
    const Pipeline& pipeline;
    const TexGradients gradients;
    const bool flatQ;
    bool known = false;
    bool levelMagnified = false;
    int level = 0;
};

void SetTexelCursor(const Pipeline& p, const SampledLevel& lv, float sStart, float tStart, float sEnd, float tEnd,
                    float invSteps, SpanCursor& c)
{
    const float scale = lv.texelsPerUnit;
    float s0 = sStart * scale, t0 = tStart * scale;
    float s1 = sEnd * scale, t1 = tEnd * scale;
    const float w = lv.width, h = lv.height;
    if (!p.clampS) {
        const float shift = Floor(s0 * lv.inverseWidth) * w;
        s0 -= shift;
        s1 -= shift;
    }
    if (!p.clampT) {
        const float shift = Floor(t0 * lv.inverseHeight) * h;
        t0 -= shift;
        t1 -= shift;
    }
    // Keeps 16.16 values in range over a segment, one step past its end
    // included; NaN (from an infinite or zero q) goes to the lower limit.
    constexpr float kLimit = 4096.0f;
    const auto limit = [](float v) { return v > -kLimit ? (v < kLimit ? v : kLimit) : -kLimit; };
    s0 = limit(s0);
    t0 = limit(t0);
    s1 = limit(s1);
    t1 = limit(t1);
    c.s = static_cast<int32_t>(s0 * 65536.0f);
    c.t = static_cast<int32_t>(t0 * 65536.0f);
    c.ds = static_cast<int32_t>((s1 - s0) * invSteps * 65536.0f);
    c.dt = static_cast<int32_t>((t1 - t0) * invSteps * 65536.0f);
}

const SampledLevel kWhiteLevel = [] {
    static const uint32_t white = 0xFFFFFFFFu;
    SampledLevel lv;
    lv.texels = &white;
    return lv;
}();

void DrawSpan(const Triangle& tri, const Pipeline& p, const KernelChoice& shade, const ColourPlanes& colours,
              LevelChooser& levels, uint16_t* color, uint16_t* depth, int width, int row, int x0, int x1)
{
    const double yc = row + 0.5;
    const double xFirst = x0 + 0.5, xLast = x1 - 0.5;
    const int count = x1 - x0;
    SpanCursor c;

    // Colour and alpha: clamped at both ends, linear in between.
    SetColourSteps(colours, xFirst - tri.refX, xLast - tri.refX, yc - tri.refY, count, c);
    c.q = static_cast<float>(tri.Value(AttrQ, xFirst, yc));
    c.dq = static_cast<float>(tri.planes[AttrQ].dx);

    if (!p.textured) {
        shade.For(count).flat(p, kWhiteLevel, SpanTarget{color, depth, x0, count, row, width}, c);
        return;
    }
    if (!p.texture.valid) {
        shade.For(count).point(p, kWhiteLevel, SpanTarget{color, depth, x0, count, row, width}, c);
        return;
    }

    // Textured: divide by q every kSegment pixels, step linearly between.
    constexpr float kMinQ = 1e-20f;
    const TexGradients& gradients = levels.Gradients();
    const float dS = gradients.sdx, dT = gradients.tdx, dQ = gradients.qdx;
    float S = static_cast<float>(tri.Value(AttrS, xFirst, yc));
    float T = static_cast<float>(tri.Value(AttrT, xFirst, yc));
    float Q = static_cast<float>(tri.Value(AttrQ, xFirst, yc));
    float invQ0 = 1.0f / std::max(Q, kMinQ);
    float s0 = S * invQ0, t0 = T * invQ0;
    // Without mip mapping, and with one filter for both footprints, every
    // pixel samples level 0 the same way: no footprint is needed. Otherwise
    // the level at a segment's end point is the next segment's start level.
    const bool levelsMayDiffer = p.mipmap || p.bilinearMin != p.bilinearMag;
    bool magnifiedStart = false;
    int levelStart = levelsMayDiffer ? levels.Choose(s0, t0, invQ0, magnifiedStart) : 0;
    for (int x = x0; x < x1;) {
        const int n = std::min(kSegment, x1 - x);
        // The end point is the first pixel of the next segment, or this
        // segment's last pixel when it ends the span.
        const int steps = x + n >= x1 ? n - 1 : n;
        const float fs = static_cast<float>(steps);
        const float S1 = S + dS * fs, T1 = T + dT * fs, Q1 = Q + dQ * fs;
        const float invQ1 = 1.0f / std::max(Q1, kMinQ);
        const float s1 = S1 * invQ1, t1 = T1 * invQ1;
        // Pixels of the segment in runs of one level (and filter): a run
        // starts at a pixel whose s, t are exact and steps toward the end point.
        bool magnified = magnifiedStart;
        int level = levelStart;
        float runS = s0, runT = t0;
        int runStart = 0;
        auto shadeRun = [&](int runEnd) {
            const SampledLevel& lv = p.texture.levels[level];
            const int runSteps = steps - runStart;
            SetTexelCursor(p, lv, runS, runT, s1, t1, runSteps > 0 ? 1.0f / static_cast<float>(runSteps) : 0.0f,
                           c);
            const bool bilinear = magnified ? p.bilinearMag : p.bilinearMin;
            const int pixels = runEnd - runStart;
            const SpanKernels& kernels = shade.For(pixels);
            (bilinear ? kernels.bilinear : kernels.point)(p, lv, SpanTarget{color, depth, x + runStart, pixels, row, width},
                                                           c);
        };
        bool magnifiedEnd = false;
        const int levelEnd = levelsMayDiffer ? levels.Choose(s1, t1, invQ1, magnifiedEnd) : 0;
        if (levelsMayDiffer && (levelEnd != level || magnifiedEnd != magnified)) {
            // The footprint crosses a level inside the segment: find where,
            // pixel by pixel, from each pixel's own footprint.
            for (int i = 1; i < n; ++i) {
                const float fi = static_cast<float>(i);
                const float invQi = 1.0f / std::max(Q + dQ * fi, kMinQ);
                const float si = (S + dS * fi) * invQi, ti = (T + dT * fi) * invQi;
                bool magnifiedHere = false;
                const int levelHere = levels.Choose(si, ti, invQi, magnifiedHere);
                if (levelHere == level && magnifiedHere == magnified)
                    continue;
                shadeRun(i);
                runStart = i;
                runS = si, runT = ti;
                level = levelHere;
                magnified = magnifiedHere;
            }
        }
        shadeRun(n);
        x += n;
        S = S1, T = T1, Q = Q1;
        s0 = s1, t0 = t1, invQ0 = invQ1;
        levelStart = levelEnd;
        magnifiedStart = magnifiedEnd;
    }
}

}  // namespace

uint16_t DitherPixel(int r, int g, int b, int x, int y)
{
    return DitherOne(r, g, b, x, y);
}

uint16_t PackPixel(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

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
inline double FiniteOrZero(float v)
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

void RasterizeTriangle(const Triangle& tri, const Pipeline& p, const KernelChoice& shade, const ClipRect& clip,
                       Framebuffer& fb, RowRange rows)
{
    if (p.discardAll)
        return;
    const int rowBegin = std::max({tri.rowBegin, clip.y0, rows.begin});
    const int rowEnd = std::min({tri.rowEnd, clip.y1, rows.end});
    uint16_t* colorBuffer = fb.color[fb.back].data();
    uint16_t* depthBuffer = fb.depth.data();
    const ColourPlanes colours(tri, p);
    LevelChooser levels(p, tri);
    for (int row = rowBegin; row < rowEnd; ++row) {
        const double yc = row + 0.5;
        const double xLong = tri.longEdge.At(yc);
        const double xShort = (yc < tri.yMiddle ? tri.lowerEdge : tri.upperEdge).At(yc);
        const double xl = tri.longOnLeft ? xLong : xShort;
        const double xr = tri.longOnLeft ? xShort : xLong;
        const int x0 = std::max(clip.x0, static_cast<int>(Ceil(std::max(xl - 0.5, -1e7))));
        const int x1 = std::min(clip.x1, static_cast<int>(Ceil(std::min(xr - 0.5, 1e7))));
        if (x0 >= x1)
            continue;
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(fb.width);
        DrawSpan(tri, p, shade, colours, levels, colorBuffer + offset, depthBuffer + offset, fb.width, row, x0, x1);
    }
}

void ClearRect(const ClearRequest& request, Framebuffer& fb, RowRange rows)
{
    const ClipRect& r = request.rect;
    const int rowEnd = std::min(r.y1, rows.end);
    for (int row = std::max(r.y0, rows.begin); row < rowEnd; ++row) {
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(fb.width);
        std::fill(fb.color[fb.back].begin() + static_cast<long>(offset + r.x0),
                  fb.color[fb.back].begin() + static_cast<long>(offset + r.x1), request.color);
        std::fill(fb.depth.begin() + static_cast<long>(offset + r.x0), fb.depth.begin() + static_cast<long>(offset + r.x1),
                  request.depth);
    }
}

}  // namespace glide3x
