#include "span_setup.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "span_segments.h"

namespace glide3x {

namespace {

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

    ColourPlanes(const Triangle& tri, const Pipeline& p);
};

// The level choice of one triangle. Where q is the same at every pixel (the
// triangle's q plane is flat), every pixel whose s and t are finite has the
// same footprint, so the level is chosen once for the whole triangle.
class LevelChooser {
public:
    LevelChooser(const Pipeline& p, const Triangle& tri);
    const TexGradients& Gradients() const { return gradients; }
    // The mip level for a pixel where s, t (texture units) and 1/q are
    // given, and whether the texture is magnified there.
    int Choose(float s, float t, float invQ, bool& magnified);

private:
    const Pipeline& pipeline;
    const TexGradients gradients;
    const bool flatQ;
    bool known = false;
    bool levelMagnified = false;
    int level = 0;
};

// The pixels of one row a span may touch; the row belongs to the calling
// thread alone.
struct SpanRow {
    uint16_t* color;  // the row's first pixel
    uint16_t* depth;
    int width;
    int row;
};

class RunGatherer;

// The spans of one triangle under one pipeline and its kernels.
class TriangleSpans {
public:
    TriangleSpans(const Triangle& tri, const Pipeline& p, const KernelChoice& shade);
    // Shades the pixels [x0, x1) of the row.
    void Draw(const SpanRow& row, int x0, int x1);

private:
    // The textured span from its colour cursor on: the perspective division
    // every 16 pixels, pieces of one level, runs of pieces to the kernels.
    void DrawTextured(const SpanRow& row, int x0, int x1, SpanCursor& colour);
    // From x on while more than a few segments are left: chunks of segments
    // from the end `start`, which becomes the end where they stop; returns
    // that pixel.
    int DrawChunks(RunGatherer& runs, SegmentEnd& start, int x, int x1, bool levelsMayDiffer);
    void SetUpChunk(SegmentEnds& ends, int count, bool levelsMayDiffer, TexelPiece* pieces);
    // The segments from x to the span's end, one at a time from `start`.
    void DrawSegments(RunGatherer& runs, SegmentEnd start, int x, int x1, bool levelsMayDiffer);
    SegmentEnd EndAt(float S, float T, float Q, bool levelsMayDiffer);
    void SplitSegment(RunGatherer& runs, const SegmentEnd& start, const SegmentEnd& end, int n, int steps);

    const Triangle& tri;
    const Pipeline& p;
    const KernelChoice& shade;
    const ColourPlanes colours;
    LevelChooser levels;
};


// 1 / n for the steps of a piece, 0 for none: the same quotients the
// division gives, taken once.
struct InverseSteps {
    float of[kSegment + 1];
    constexpr InverseSteps() : of{}
    {
        for (int n = 1; n <= kSegment; ++n)
            of[n] = 1.0f / static_cast<float>(n);
    }
};
constexpr InverseSteps kInverseSteps;
constexpr double kFixed = 65536.0;

[[maybe_unused]] inline double Clamp255(double v) { return v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v); }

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

const SampledLevel kWhiteLevel = [] {
    static const uint32_t white = 0xFFFFFFFFu;
    SampledLevel lv;
    lv.texels = &white;
    return lv;
}();

ColourPlanes::ColourPlanes(const Triangle& tri, const Pipeline& p)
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

LevelChooser::LevelChooser(const Pipeline& p, const Triangle& tri)
    : pipeline(p), gradients(tri), flatQ(tri.planes[AttrQ].dx == 0.0 && tri.planes[AttrQ].dy == 0.0)
{
}

__attribute__((always_inline)) inline int LevelChooser::Choose(float s, float t, float invQ, bool& magnified)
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

TriangleSpans::TriangleSpans(const Triangle& triangle, const Pipeline& pipeline, const KernelChoice& kernels)
    : tri(triangle), p(pipeline), shade(kernels), colours(triangle, pipeline), levels(pipeline, triangle)
{
}

__attribute__((always_inline)) inline void TriangleSpans::Draw(const SpanRow& span, int x0, int x1)
{
    const double yc = span.row + 0.5;
    const double xFirst = x0 + 0.5, xLast = x1 - 0.5;
    const int count = x1 - x0;
    SpanCursor c;

    // Colour and alpha: clamped at both ends, linear in between.
    SetColourSteps(colours, xFirst - tri.refX, xLast - tri.refX, yc - tri.refY, count, c);
    c.q = static_cast<float>(tri.Value(AttrQ, xFirst, yc));
    c.dq = static_cast<float>(tri.planes[AttrQ].dx);

    if (p.textured && p.texture.valid) {
        DrawTextured(span, x0, x1, c);
        return;
    }
    const TexelPiece whole{0, 0, 0, 0, count};
    const SpanKernels& kernels = shade.For(count);
    const SpanTarget target{span.color, span.depth, x0, count, span.row, span.width};
    (p.textured ? kernels.point : kernels.flat)(p, kWhiteLevel, target, SpanRun{&whole, 1}, c);
}

// The pieces of a span gathered into runs of one level and filter, each run
// shaded by one kernel call.
class RunGatherer {
public:
    RunGatherer(const Pipeline& pipeline, const KernelChoice& kernels, const SpanRow& row, int x, SpanCursor& colour)
        : cursor(colour), p(pipeline), shade(kernels), span(row), runX(x)
    {
    }
    ~RunGatherer() { Shade(); }

    void Add(const TexelPiece& piece, int level, bool magnified)
    {
        if (count > 0 && (level != runLevel || magnified != runMagnified || count == kMaxPieces))
            Shade();
        runLevel = level;
        runMagnified = magnified;
        pieces[count++] = piece;
        pixels += piece.n;
    }

private:
    void Shade()
    {
        if (count == 0)
            return;
        const SampledLevel& lv = p.texture.levels[runLevel];
        const bool bilinear = runMagnified ? p.bilinearMag : p.bilinearMin;
        const SpanKernels& kernels = shade.For(pixels);
        const SpanTarget target{span.color, span.depth, runX, pixels, span.row, span.width};
        (bilinear ? kernels.bilinear : kernels.point)(p, lv, target, SpanRun{pieces, count}, cursor);
        runX += pixels;
        pixels = 0;
        count = 0;
    }

    static constexpr int kMaxPieces = 64;
    SpanCursor& cursor;  // colour, alpha and q, stepped on by each run
    const Pipeline& p;
    const KernelChoice& shade;
    const SpanRow& span;
    int runX;
    int runLevel = 0;
    bool runMagnified = false;
    TexelPiece pieces[kMaxPieces];
    int count = 0;
    int pixels = 0;
};

// The end point of the segment of `pixels` pixels from x: the first pixel of
// the next segment, or this segment's last pixel when it ends the span at x1.
inline int SegmentSteps(int x, int pixels, int x1) { return x + pixels >= x1 ? pixels - 1 : pixels; }

// Inlined into Draw. S, T and Q are stepped from segment end to segment end
// one after the other, as they always were. A long span goes in chunks of
// segments: their ends are divided by q, their levels chosen and the
// segments' texel cursors set up together; its last few segments, and all of
// a short span, go one end at a time. A segment whose ends differ in level or
// filter is split where its pixels' own footprints change.
__attribute__((always_inline)) inline void TriangleSpans::DrawTextured(const SpanRow& span, int x0, int x1,
                                                                    SpanCursor& colour)
{
    RunGatherer runs(p, shade, span, x0, colour);
    const double yc = span.row + 0.5;
    const double xFirst = x0 + 0.5;
    // Without mip mapping, and with one filter for both footprints, every
    // pixel samples level 0 the same way: no footprint is needed.
    const bool levelsMayDiffer = p.mipmap || p.bilinearMin != p.bilinearMag;
    SegmentEnd start = EndAt(static_cast<float>(tri.Value(AttrS, xFirst, yc)),
                             static_cast<float>(tri.Value(AttrT, xFirst, yc)),
                             static_cast<float>(tri.Value(AttrQ, xFirst, yc)), levelsMayDiffer);
    if (x1 - x0 > kFewSegments * kSegment) {
        // A copy goes to the chunks, so that the address of `start` is never
        // taken and a short span keeps it in registers.
        SegmentEnd chunksEnd = start;
        const int x = DrawChunks(runs, chunksEnd, x0, x1, levelsMayDiffer);
        DrawSegments(runs, chunksEnd, x, x1, levelsMayDiffer);
    } else {
        DrawSegments(runs, start, x0, x1, levelsMayDiffer);
    }
}

__attribute__((always_inline)) inline SegmentEnd TriangleSpans::EndAt(float S, float T, float Q, bool levelsMayDiffer)
{
    const float invQ = InverseQ(Q);
    const float s = S * invQ, t = T * invQ;
    bool magnified = false;
    const int level = levelsMayDiffer ? levels.Choose(s, t, invQ, magnified) : 0;
    return SegmentEnd{S, T, Q, invQ, s, t, level, magnified};
}

__attribute__((always_inline)) inline void TriangleSpans::DrawSegments(RunGatherer& runs, SegmentEnd start, int x,
                                                                    int x1, bool levelsMayDiffer)
{
    const TexGradients& gradients = levels.Gradients();
    const float dS = gradients.sdx, dT = gradients.tdx, dQ = gradients.qdx;
    while (x < x1) {
        const int n = std::min(kSegment, x1 - x);
        const int steps = SegmentSteps(x, n, x1);
        const float fs = static_cast<float>(steps);
        const SegmentEnd end = EndAt(start.S + dS * fs, start.T + dT * fs, start.Q + dQ * fs, levelsMayDiffer);
        if (end.level == start.level && end.magnified == start.magnified) {
            TexelPiece piece{};
            SetTexelCursor(p, p.texture.levels[start.level], start.s, start.t, end.s, end.t, kInverseSteps.of[steps],
                           piece);
            piece.n = n;
            runs.Add(piece, start.level, start.magnified);
        } else {
            SplitSegment(runs, start, end, n, steps);
        }
        x += n;
        start = end;
    }
}

// Out of line, so that a short span's set-up stays in registers.
__attribute__((noinline)) int TriangleSpans::DrawChunks(RunGatherer& runs, SegmentEnd& start, int x, int x1,
                                                        bool levelsMayDiffer)
{
    const TexGradients& gradients = levels.Gradients();
    const float dS = gradients.sdx, dT = gradients.tdx, dQ = gradients.qdx;
    SegmentEnds ends;
    TexelPiece pieces[kChunkSegments];
    float S = start.S, T = start.T, Q = start.Q;
    PutEnd(ends, 0, start);
    while (x1 - x > kFewSegments * kSegment) {
        int count = 0;
        for (int at = x; count < kChunkSegments && at < x1; ++count) {
            const int n = std::min(kSegment, x1 - at);
            const int steps = SegmentSteps(at, n, x1);
            const float fs = static_cast<float>(steps);
            S += dS * fs, T += dT * fs, Q += dQ * fs;
            ends.S[count + 1] = S, ends.T[count + 1] = T, ends.Q[count + 1] = Q;
            ends.invSteps[count] = kInverseSteps.of[steps];
            ends.pixels[count] = n;
            ends.steps[count] = steps;
            at += n;
        }
        SetUpChunk(ends, count, levelsMayDiffer, pieces);
        for (int j = 0; j < count; ++j) {
            if (ends.level[j] == ends.level[j + 1] && ends.magnified[j] == ends.magnified[j + 1]) {
                pieces[j].n = ends.pixels[j];
                runs.Add(pieces[j], ends.level[j], ends.magnified[j] != 0);
            } else {
                SplitSegment(runs, EndOf(ends, j), EndOf(ends, j + 1), ends.pixels[j], ends.steps[j]);
            }
            x += ends.pixels[j];
        }
        // The chunk's last end starts the next chunk.
        PutEnd(ends, 0, EndOf(ends, count));
    }
    start = EndOf(ends, 0);
    return x;
}

// The chunk's new ends (all but its first) divided by q and their levels
// chosen, four at a time, and the segments' texel cursors.
void TriangleSpans::SetUpChunk(SegmentEnds& ends, int count, bool levelsMayDiffer, TexelPiece* pieces)
{
    // The ends past the chunk's last one, worked on with it, are kept finite.
    for (int i = count + 2; i < count + 4; ++i)
        ends.S[i] = ends.T[i] = ends.Q[i] = 1.0f;
    for (int i = count; i < count + 4; ++i)
        ends.invSteps[i] = 1.0f;
    DivideEnds(ends, 1, count + 1);
    if (levelsMayDiffer) {
        ChooseEndLevels(p, levels.Gradients(), ends, 1, count + 1);
    } else {
        std::fill(ends.level + 1, ends.level + count + 4, 0);
        std::fill(ends.magnified + 1, ends.magnified + count + 4, 0);
    }
    SegmentCursors(p, ends, count, pieces);
}

// The footprint crosses a level inside the segment of n pixels from `start`
// to `end` (steps pixels on): pieces of one level (and filter) from where
// each pixel's own footprint changes, each starting at a pixel whose s, t are
// exact and stepping toward the segment's end point.
void TriangleSpans::SplitSegment(RunGatherer& runs, const SegmentEnd& start, const SegmentEnd& end, int n, int steps)
{
    const TexGradients& gradients = levels.Gradients();
    const float dS = gradients.sdx, dT = gradients.tdx, dQ = gradients.qdx;
    const float S = start.S, T = start.T, Q = start.Q;
    bool magnified = start.magnified;
    int level = start.level;
    float pieceS = start.s, pieceT = start.t;
    int pieceStart = 0;
    auto addPiece = [&](int pieceEnd) {
        TexelPiece piece{};
        SetTexelCursor(p, p.texture.levels[level], pieceS, pieceT, end.s, end.t,
                       kInverseSteps.of[steps - pieceStart], piece);
        piece.n = pieceEnd - pieceStart;
        runs.Add(piece, level, magnified);
    };
    for (int i = 1; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float invQi = InverseQ(Q + dQ * fi);
        const float si = (S + dS * fi) * invQi, ti = (T + dT * fi) * invQi;
        bool magnifiedHere = false;
        const int levelHere = levels.Choose(si, ti, invQi, magnifiedHere);
        if (levelHere == level && magnifiedHere == magnified)
            continue;
        addPiece(i);
        pieceStart = i;
        pieceS = si, pieceT = ti;
        level = levelHere;
        magnified = magnifiedHere;
    }
    addPiece(n);
}

}  // namespace

void RasterizeTriangle(const Triangle& tri, const Pipeline& p, const KernelChoice& shade, const ClipRect& clip,
                       const RasterTarget& target, RowRange rows)
{
    if (p.discardAll)
        return;
    const int rowBegin = std::max({tri.rowBegin, clip.y0, rows.begin});
    const int rowEnd = std::min({tri.rowEnd, clip.y1, rows.end});
    TriangleSpans spans(tri, p, shade);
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
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(target.width);
        spans.Draw(SpanRow{target.color + offset, target.depth + offset, target.width, row}, x0, x1);
    }
}

}  // namespace glide3x
