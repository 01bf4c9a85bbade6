// The vector kernels, written once over a lane type V and included by one
// file per instruction set (V: four lanes of SSE2, eight of AVX2, sixteen
// of AVX-512); the scalar kernels are span_kernels_scalar.cpp. Every
// lane is one pixel and holds 32-bit values; each step is the scalar
// kernel's integer arithmetic lane by lane, so the pixels are the same.
// Everything here has internal linkage: each instruction set's file keeps
// its own copy, compiled for that set only.
//
// V provides: T, kLanes, Zero, Set1, LaneIndex, Load, Store, Load16, Store16,
// LoadFloatBits, MulLow32,
// Add, Sub, And, Or, AndNot, Srli<n>, Srai<n>, Slli<n>, Sll, Mul16 (the
// product of two lanes whose values fit 16 signed bits, the second one not
// negative), CmpLt, CmpEq, Select, Min, Max, None, Filter (bilinear, weights
// 0..16 per lane), Gather and Gather16 (table look-ups per lane).
//
// Optionally also FilterPairs (a set with 64-bit gathers and byte multiplies):
// the bilinear filter of the texel pairs (i, i + 1) at two rows' indices, each
// pair read as one 64-bit word; Texel takes it where every lane's right-hand
// texel follows its left-hand one in memory, Filter elsewhere.
#pragma once

#include <algorithm>
#include <cstdint>

#include "span_kernels.h"

namespace glide3x {
namespace {

enum class Sampler { Flat, Point, Bilinear };

template <class V>
using Vec = typename V::T;

// The run-wide values of a kernel, set once per run (the dither cells again
// where a piece starts at another phase); kept as scalars and broadcast
// where they are used, which costs no more than a load.
struct RunConstants {
    const int32_t* threshold5;  // per lane, for the lane's dither cell
    const int32_t* threshold6;
    int32_t unusedRgb, unusedAlpha;  // 255 where the texel takes no part, else 0
    int32_t key;                     // chroma key, 0xRRGGBB
    int32_t fogR, fogG, fogB;
    int32_t widthMask, heightMask;
    bool dither, depthTest, depthWrite, chroma, clampS, clampT;
    int widthShift;
    const uint32_t* texels;
    const uint16_t* fogAmount;
};

// L steps at once, wrapping as the lanes do.
template <int L>
int32_t GroupStep(int32_t step)
{
    return static_cast<int32_t>(static_cast<uint32_t>(step) * static_cast<uint32_t>(L));
}

// base + i * step in lane i, wrapping as the scalar kernels' steps do.
template <class V>
Vec<V> Stepped(int32_t base, int32_t step)
{
    return V::Add(V::Set1(base), V::MulLow32(V::LaneIndex(), V::Set1(step)));
}

// The 5- and 6-bit dither thresholds of sixteen pixels from a given cell on,
// by row (y & 3) and phase (x & 3): the lanes of a group whose first pixel
// is at that phase.
constexpr int kMaxLanes = 16;
struct DitherLanes {
    alignas(64) int32_t t5[16][kMaxLanes];
    alignas(64) int32_t t6[16][kMaxLanes];
    constexpr DitherLanes() : t5{}, t6{}
    {
        for (int row = 0; row < 4; ++row)
            for (int phase = 0; phase < 4; ++phase)
                for (int i = 0; i < kMaxLanes; ++i) {
                    t5[row * 4 + phase][i] = Threshold5(DitherCell(phase + i, row));
                    t6[row * 4 + phase][i] = Threshold6(DitherCell(phase + i, row));
                }
    }
};
constexpr DitherLanes kDitherLanes;

// The dither thresholds of groups whose first pixel is at x on the row.
inline void SetDitherCells(RunConstants& k, int x, int row)
{
    const int cells = DitherCell(x, row);
    k.threshold5 = kDitherLanes.t5[cells];
    k.threshold6 = kDitherLanes.t6[cells];
}

inline RunConstants MakeConstants(const Pipeline& p, const SampledLevel& lv, const SpanTarget& target)
{
    RunConstants k;
    SetDitherCells(k, target.x, target.row);
    k.unusedRgb = p.texelRgb ? 0 : 255;
    k.unusedAlpha = p.texelAlpha ? 0 : 255;
    k.key = static_cast<int32_t>(p.chromaRgb);
    k.fogR = p.fogRgb[0];
    k.fogG = p.fogRgb[1];
    k.fogB = p.fogRgb[2];
    k.widthMask = lv.widthMask;
    k.heightMask = lv.heightMask;
    k.dither = p.dither;
    k.depthTest = p.depthTest;
    k.depthWrite = p.depthWrite;
    k.chroma = p.chromaKey;
    k.clampS = p.clampS;
    k.clampT = p.clampT;
    k.widthShift = lv.widthShift;
    k.texels = lv.texels;
    k.fogAmount = p.fog ? p.fogLut->amount : nullptr;
    return k;
}

template <class V>
concept HasPairFilter = requires(const uint32_t* texels, Vec<V> v) { V::FilterPairs(texels, v, v, v, v); };

template <class V>
Vec<V> WrapOrClamp(Vec<V> i, Vec<V> mask, bool clamp)
{
    if (!clamp)
        return V::And(i, mask);
    return V::Min(V::Max(i, V::Zero()), mask);
}

// The texel of every lane: 0xAARRGGBB.
template <class V, Sampler S>
__attribute__((always_inline)) inline Vec<V> Texel(const RunConstants& k, Vec<V> s, Vec<V> t)
{
    if constexpr (S == Sampler::Point) {
        const Vec<V> x = WrapOrClamp<V>(V::template Srai<16>(s), V::Set1(k.widthMask), k.clampS);
        const Vec<V> y = WrapOrClamp<V>(V::template Srai<16>(t), V::Set1(k.heightMask), k.clampT);
        return V::Gather(k.texels, V::Add(V::Sll(y, k.widthShift), x));
    } else {
        const Vec<V> half = V::Set1(0x8000);
        s = V::Sub(s, half);
        t = V::Sub(t, half);
        const Vec<V> xi = V::template Srai<16>(s), yi = V::template Srai<16>(t);
        const Vec<V> one = V::Set1(1), fifteen = V::Set1(15);
        const Vec<V> fx = V::And(V::template Srli<12>(s), fifteen);
        const Vec<V> fy = V::And(V::template Srli<12>(t), fifteen);
        const Vec<V> x0 = WrapOrClamp<V>(xi, V::Set1(k.widthMask), k.clampS);
        const Vec<V> x1 = WrapOrClamp<V>(V::Add(xi, one), V::Set1(k.widthMask), k.clampS);
        const Vec<V> row0 = V::Sll(WrapOrClamp<V>(yi, V::Set1(k.heightMask), k.clampT), k.widthShift);
        const Vec<V> row1 = V::Sll(WrapOrClamp<V>(V::Add(yi, one), V::Set1(k.heightMask), k.clampT), k.widthShift);
        const Vec<V> left0 = V::Add(row0, x0), left1 = V::Add(row1, x0);
        if constexpr (HasPairFilter<V>) {
            // Away from a wrapped or clamped edge the right-hand texel is the
            // next one in the row, and each pair is one read.
            if (V::None(V::AndNot(V::CmpEq(x1, V::Add(x0, one)), V::Set1(-1))))
                return V::FilterPairs(k.texels, left0, left1, fx, fy);
        }
        return V::Filter(V::Gather(k.texels, left0), V::Gather(k.texels, V::Add(row0, x1)),
                         V::Gather(k.texels, left1), V::Gather(k.texels, V::Add(row1, x1)), fx, fy);
    }
}

template <class V, int Shift>
Vec<V> Channel(Vec<V> texel)
{
    return V::And(V::template Srli<Shift>(texel), V::Set1(0xFF));
}

// texel * (colour + 1) / 256: the colour where the texel is 255.
template <class V>
Vec<V> Modulate(Vec<V> texel, Vec<V> colour)
{
    return V::template Srli<8>(V::Mul16(texel, V::Add(colour, V::Set1(1))));
}

template <class V>
Vec<V> Fogged(Vec<V> c, Vec<V> fog, Vec<V> amount)
{
    return V::Add(c, V::template Srai<8>(V::Mul16(V::Sub(fog, c), amount)));
}

template <class V>
Vec<V> Scale256(Vec<V> v)
{
    return V::Add(v, V::template Srli<7>(v));
}

// The frame's 565 pixels as 0..255 channels.
template <class V>
void Unpack565(Vec<V> p, Vec<V>& r, Vec<V>& g, Vec<V>& b)
{
    r = V::Or(V::And(V::template Srli<8>(p), V::Set1(0xF8)), V::template Srli<13>(p));
    g = V::Or(V::And(V::template Srli<3>(p), V::Set1(0xFC)), V::And(V::template Srli<9>(p), V::Set1(3)));
    b = V::Or(V::And(V::template Slli<3>(p), V::Set1(0xF8)), V::And(V::template Srli<2>(p), V::Set1(7)));
}

// v / 255 rounded down, exact for v below 65535.
template <class V>
Vec<V> Div255(Vec<V> v)
{
    return V::template Srli<8>(V::Add(V::Add(v, V::Set1(1)), V::template Srli<8>(v)));
}

template <class V>
Vec<V> Pack(const RunConstants& k, Vec<V> r, Vec<V> g, Vec<V> b)
{
    if (!k.dither)
        return V::Or(V::Or(V::template Slli<11>(V::template Srli<3>(r)), V::template Slli<5>(V::template Srli<2>(g))),
                     V::template Srli<3>(b));
    const Vec<V> r5 = Div255<V>(V::Add(V::Mul16(r, V::Set1(31)), V::Load(k.threshold5)));
    const Vec<V> g6 = Div255<V>(V::Add(V::Mul16(g, V::Set1(63)), V::Load(k.threshold6)));
    const Vec<V> b5 = Div255<V>(V::Add(V::Mul16(b, V::Set1(31)), V::Load(k.threshold5)));
    return V::Or(V::Or(V::template Slli<11>(r5), V::template Slli<5>(g6)), b5);
}

// DepthFromQ of every lane, from the bits of q.
template <class V>
Vec<V> DepthCodes(Vec<V> bits)
{
    const Vec<V> code = V::template Srai<11>(V::Sub(V::Set1(0x3F800000), bits));
    const Vec<V> clamped = V::Min(V::Max(code, V::Zero()), V::Set1(0xFFFF));
    // q <= 0 (the sign bit set, or zero): infinitely far.
    return V::Select(V::CmpLt(bits, V::Set1(1)), V::Set1(0xFFFF), clamped);
}

// The stepped values of the lanes of one group of pixels.
template <class V>
struct Lanes {
    Vec<V> s, t, r, g, b, a;
};

// One group of up to kLanes pixels; `live` has the lanes inside the run.
template <class V, Sampler S, BlendMode B, bool Fog>
__attribute__((always_inline)) inline void ShadeGroup(const RunConstants& k, const Lanes<V> v, Vec<V> d, uint16_t* color, uint16_t* depth, Vec<V> live)
{
    const Vec<V> stored = V::Load16(depth);
    if (k.depthTest)
        live = V::And(live, V::CmpLt(d, stored));
    if (V::None(live))
        return;
    Vec<V> cr = V::template Srli<16>(v.r), cg = V::template Srli<16>(v.g);
    Vec<V> cb = V::template Srli<16>(v.b), ca = V::template Srli<16>(v.a);
    if constexpr (S != Sampler::Flat) {
        const Vec<V> texel = Texel<V, S>(k, v.s, v.t);
        if (k.chroma) {
            live = V::AndNot(V::CmpEq(V::And(texel, V::Set1(0xFFFFFF)), V::Set1(k.key)), live);
            if (V::None(live))
                return;
        }
        cr = Modulate<V>(V::Or(Channel<V, 16>(texel), V::Set1(k.unusedRgb)), cr);
        cg = Modulate<V>(V::Or(Channel<V, 8>(texel), V::Set1(k.unusedRgb)), cg);
        cb = Modulate<V>(V::Or(Channel<V, 0>(texel), V::Set1(k.unusedRgb)), cb);
        ca = Modulate<V>(V::Or(V::template Srli<24>(texel), V::Set1(k.unusedAlpha)), ca);
    }
    if (k.depthWrite)
        V::Store16(depth, V::Select(live, d, stored));
    if constexpr (Fog) {
        const Vec<V> amount = V::Gather16(k.fogAmount, V::template Srli<4>(d));
        cr = Fogged<V>(cr, V::Set1(k.fogR), amount);
        cg = Fogged<V>(cg, V::Set1(k.fogG), amount);
        cb = Fogged<V>(cb, V::Set1(k.fogB), amount);
    }
    const Vec<V> old = V::Load16(color);
    if constexpr (B == BlendMode::Alpha) {
        Vec<V> fr, fg, fb;
        Unpack565<V>(old, fr, fg, fb);
        const Vec<V> a256 = Scale256<V>(ca);
        const Vec<V> rest = V::Sub(V::Set1(256), a256);
        cr = V::template Srli<8>(V::Add(V::Mul16(cr, a256), V::Mul16(fr, rest)));
        cg = V::template Srli<8>(V::Add(V::Mul16(cg, a256), V::Mul16(fg, rest)));
        cb = V::template Srli<8>(V::Add(V::Mul16(cb, a256), V::Mul16(fb, rest)));
    } else if constexpr (B == BlendMode::Multiply) {
        Vec<V> fr, fg, fb;
        Unpack565<V>(old, fr, fg, fb);
        cr = V::template Srli<8>(V::Mul16(cr, Scale256<V>(fr)));
        cg = V::template Srli<8>(V::Mul16(cg, Scale256<V>(fg)));
        cb = V::template Srli<8>(V::Mul16(cb, Scale256<V>(fb)));
    }
    V::Store16(color, V::Select(live, Pack<V>(k, cr, cg, cb), old));
}

// The group loop over one piece of a run: pixels [x, x + piece.n), the
// texel lanes set up from the piece's cursor, the colour lanes and q going
// on from the piece before.
template <class V, Sampler S, BlendMode B, bool Fog>
__attribute__((always_inline)) inline void ShadePiece(const RunConstants& k, const SpanTarget& target,
                                                      const TexelPiece& piece, int x, Lanes<V>& lanes,
                                                      const Lanes<V> step, float& q, float dq)
{
    constexpr int L = V::kLanes;
    // The lanes as values of this loop alone, so they stay in registers.
    Lanes<V> v = lanes;
    if constexpr (S != Sampler::Flat) {
        v.s = Stepped<V>(piece.s, piece.ds);
        v.t = Stepped<V>(piece.t, piece.dt);
    }
    const Vec<V> stepS = V::Set1(GroupStep<L>(piece.ds)), stepT = V::Set1(GroupStep<L>(piece.dt));
    const Vec<V> laneIndex = V::LaneIndex();
    const int end = x + piece.n;
    alignas(64) float qs[L];
    for (; x < end; x += L) {
        const int count = std::min(L, end - x);
        // q steps pixel by pixel in single precision, as it always has.
        if (count == L) {
            for (int i = 0; i < L; ++i, q += dq)
                qs[i] = q;
        } else {
            for (int i = 0; i < count; ++i, q += dq)
                qs[i] = q;
            for (int i = count; i < L; ++i)
                qs[i] = 1.0f;
        }
        const Vec<V> codes = DepthCodes<V>(V::LoadFloatBits(qs));
        if (count == L) {
            ShadeGroup<V, S, B, Fog>(k, v, codes, target.color + x, target.depth + x, V::Set1(-1));
        } else if (x + L <= target.width) {
            // The lanes past the piece stay inside the row, which no other
            // thread touches: they are read and written back unchanged.
            ShadeGroup<V, S, B, Fog>(k, v, codes, target.color + x, target.depth + x,
                                     V::CmpLt(laneIndex, V::Set1(count)));
        } else {
            // The row's last pixels: through a copy, so nothing past the row is touched.
            alignas(64) uint16_t colorCopy[L] = {}, depthCopy[L] = {};
            std::copy(target.color + x, target.color + end, colorCopy);
            std::copy(target.depth + x, target.depth + end, depthCopy);
            ShadeGroup<V, S, B, Fog>(k, v, codes, colorCopy, depthCopy, V::CmpLt(laneIndex, V::Set1(count)));
            std::copy(colorCopy, colorCopy + count, target.color + x);
            std::copy(depthCopy, depthCopy + count, target.depth + x);
        }
        if constexpr (S != Sampler::Flat) {
            v.s = V::Add(v.s, stepS);
            v.t = V::Add(v.t, stepT);
        }
        v.r = V::Add(v.r, step.r);
        v.g = V::Add(v.g, step.g);
        v.b = V::Add(v.b, step.b);
        v.a = V::Add(v.a, step.a);
    }
    lanes = v;
}

// value + perPixel x pixels, wrapping as the lanes' steps do.
inline int32_t Advanced(int32_t value, int32_t perPixel, int pixels)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) +
                                static_cast<uint32_t>(perPixel) * static_cast<uint32_t>(pixels));
}

// The colour lanes of a group whose first pixel is `done` pixels into the run.
template <class V>
__attribute__((always_inline)) inline void ColourLanes(const SpanCursor& c, int done, Lanes<V>& v)
{
    v.r = Stepped<V>(Advanced(c.r, c.dr, done), c.dr);
    v.g = Stepped<V>(Advanced(c.g, c.dg, done), c.dg);
    v.b = Stepped<V>(Advanced(c.b, c.db, done), c.db);
    v.a = Stepped<V>(Advanced(c.a, c.da, done), c.da);
}

template <class V, Sampler S, BlendMode B, bool Fog>
void VectorRun(const Pipeline& p, const SampledLevel& lv, const SpanTarget& target, const SpanRun& run,
               SpanCursor& c)
{
    constexpr int L = V::kLanes;
    RunConstants k = MakeConstants(p, lv, target);
    Lanes<V> v{V::Zero(), V::Zero(), V::Zero(), V::Zero(), V::Zero(), V::Zero()};
    ColourLanes<V>(c, 0, v);
    const Lanes<V> step{V::Zero(), V::Zero(), V::Set1(GroupStep<L>(c.dr)), V::Set1(GroupStep<L>(c.dg)),
                        V::Set1(GroupStep<L>(c.db)), V::Set1(GroupStep<L>(c.da))};
    float q = c.q;
    int done = 0;      // pixels of the run shaded
    int lanesAt = 0;   // the pixel the colour lanes stand at
    for (const TexelPiece* piece = run.pieces; piece != run.pieces + run.count; ++piece) {
        if (lanesAt != done) {
            // The piece before ended inside a group: the lanes went past
            // it, and the groups from here may have another dither phase.
            ColourLanes<V>(c, done, v);
            SetDitherCells(k, target.x + done, target.row);
            lanesAt = done;
        }
        ShadePiece<V, S, B, Fog>(k, target, *piece, target.x + done, v, step, q, c.dq);
        done += piece->n;
        lanesAt += (piece->n + L - 1) / L * L;
    }
    c.r = Advanced(c.r, c.dr, target.n);
    c.g = Advanced(c.g, c.dg, target.n);
    c.b = Advanced(c.b, c.db, target.n);
    c.a = Advanced(c.a, c.da, target.n);
    c.q = q;
}

template <class V, BlendMode B, bool Fog>
SpanKernels KernelsWith()
{
    return {&VectorRun<V, Sampler::Flat, B, Fog>, &VectorRun<V, Sampler::Point, B, Fog>,
            &VectorRun<V, Sampler::Bilinear, B, Fog>};
}

template <class V, BlendMode B>
SpanKernels KernelsForBlend(bool fog)
{
    return fog ? KernelsWith<V, B, true>() : KernelsWith<V, B, false>();
}

// The vector kernels for the pipeline, or none where its state has none.
template <class V>
SpanKernels VectorKernels(const Pipeline& p)
{
    if (p.depthTest && p.depthFunction != GR_CMP_LESS)
        return {};
    switch (p.blend) {
    case BlendMode::Opaque: return KernelsForBlend<V, BlendMode::Opaque>(p.fog);
    case BlendMode::Alpha: return KernelsForBlend<V, BlendMode::Alpha>(p.fog);
    case BlendMode::Multiply: return KernelsForBlend<V, BlendMode::Multiply>(p.fog);
    default: return {};
    }
}

}  // namespace
}  // namespace glide3x
