#include "raster.h"

#include <algorithm>
#include <cmath>

#include "span_kernel.h"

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

// Colour or alpha at a pixel centre, through the pipeline's source.
double SourceValue(const ChannelSource& src, int channel, const Triangle& tri, int attribute, double x, double y)
{
    if (!src.iterated)
        return src.constant[channel];
    return Clamp255(tri.Value(attribute, x, y)) * src.scale[channel];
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

void DrawSpan(const Triangle& tri, const Pipeline& p, const KernelChoice& shade, uint16_t* color, uint16_t* depth,
              int width, int row, int x0, int x1)
{
    const double yc = row + 0.5;
    const double xFirst = x0 + 0.5, xLast = x1 - 0.5;
    const int count = x1 - x0;
    SpanCursor c;

    // Colour and alpha: clamped at both ends, linear in between.
    const double rgba0[4] = {SourceValue(p.colour, 0, tri, AttrR, xFirst, yc),
                             SourceValue(p.colour, 1, tri, AttrG, xFirst, yc),
                             SourceValue(p.colour, 2, tri, AttrB, xFirst, yc),
                             SourceValue(p.alpha, 3, tri, AttrA, xFirst, yc)};
    const double rgba1[4] = {SourceValue(p.colour, 0, tri, AttrR, xLast, yc),
                             SourceValue(p.colour, 1, tri, AttrG, xLast, yc),
                             SourceValue(p.colour, 2, tri, AttrB, xLast, yc),
                             SourceValue(p.alpha, 3, tri, AttrA, xLast, yc)};
    int32_t* values[4] = {&c.r, &c.g, &c.b, &c.a};
    int32_t* steps[4] = {&c.dr, &c.dg, &c.db, &c.da};
    for (int i = 0; i < 4; ++i) {
        *values[i] = static_cast<int32_t>(rgba0[i] * kFixed);
        *steps[i] = count > 1 ? static_cast<int32_t>((rgba1[i] - rgba0[i]) * kFixed / (count - 1)) : 0;
    }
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
    const TexGradients gradients(tri);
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
    int levelStart = levelsMayDiffer ? ChooseLevel(p, gradients, s0, t0, invQ0, magnifiedStart) : 0;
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
        const int levelEnd = levelsMayDiffer ? ChooseLevel(p, gradients, s1, t1, invQ1, magnifiedEnd) : 0;
        if (levelsMayDiffer && (levelEnd != level || magnifiedEnd != magnified)) {
            // The footprint crosses a level inside the segment: find where,
            // pixel by pixel, from each pixel's own footprint.
            for (int i = 1; i < n; ++i) {
                const float fi = static_cast<float>(i);
                const float invQi = 1.0f / std::max(Q + dQ * fi, kMinQ);
                const float si = (S + dS * fi) * invQi, ti = (T + dT * fi) * invQi;
                bool magnifiedHere = false;
                const int levelHere = ChooseLevel(p, gradients, si, ti, invQi, magnifiedHere);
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

// Positions snap to 1/16 pixel, as the board's set-up does.
double Snap(float v) { return std::nearbyint(static_cast<double>(v) * 16.0) / 16.0; }

constexpr float kPositionLimit = 1e6f;

bool UsablePosition(const RasterVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kPositionLimit &&
           std::fabs(v.y) <= kPositionLimit;
}

// The first row whose centre lies at or above y.
int RowAt(double y) { return static_cast<int>(Ceil(y - 0.5)); }

}  // namespace

bool TriangleRows(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RowRange& rows)
{
    if (!UsablePosition(a) || !UsablePosition(b) || !UsablePosition(c))
        return false;
    const double ya = Snap(a.y), yb = Snap(b.y), yc = Snap(c.y);
    rows.begin = RowAt(std::min({ya, yb, yc}));
    rows.end = RowAt(std::max({ya, yb, yc}));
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
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return py[i] < py[j] || (py[i] == py[j] && px[i] < px[j]); });
    const int i0 = order[0], i1 = order[1], i2 = order[2];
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
    for (int attr = 0; attr < kAttributeCount; ++attr) {
        auto value = [&](int i) {
            const RasterVertex& w = *v[i];
            const float values[kAttributeCount] = {w.q, w.s, w.t, w.r, w.g, w.b, w.a};
            const double x = values[attr];
            return std::isfinite(x) ? x : 0.0;
        };
        const double a0 = value(0), d1 = value(1) - a0, d2 = value(2) - a0;
        Plane& p = out.planes[attr];
        p.at0 = a0;
        p.dx = (d1 * e2y - d2 * e1y) / det;
        p.dy = (d2 * e1x - d1 * e2x) / det;
    }
    return true;
}

void RasterizeTriangle(const Triangle& tri, const Pipeline& p, const ClipRect& clip, Framebuffer& fb, RowRange rows)
{
    if (p.discardAll)
        return;
    const int rowBegin = std::max({tri.rowBegin, clip.y0, rows.begin});
    const int rowEnd = std::min({tri.rowEnd, clip.y1, rows.end});
    const KernelChoice shade = ChooseSpanKernels(p);
    uint16_t* colorBuffer = fb.color[fb.back].data();
    uint16_t* depthBuffer = fb.depth.data();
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
        DrawSpan(tri, p, shade, colorBuffer + offset, depthBuffer + offset, fb.width, row, x0, x1);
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
