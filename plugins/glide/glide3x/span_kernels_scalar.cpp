// The scalar kernels: every state combination, one pixel at a time. They
// define the pixels; the vector kernels give the same ones faster.
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "span_kernels.h"

namespace glide3x {

namespace {

// ------------------------------------------------------------------ dither

// One flat table so a row's cursor can step from the red cells to the green
// and blue ones: red at 0, green at kDitherChannel and blue at
// 2 * kDitherChannel entries, each channel 16 cells of 256 values.
constexpr int kDitherChannel = 16 * 256;

struct DitherTables {
    uint16_t cells[3 * kDitherChannel];
    DitherTables()
    {
        for (int cell = 0; cell < 16; ++cell) {
            const int t5 = Threshold5(cell);
            const int t6 = Threshold6(cell);
            for (int c = 0; c < 256; ++c) {
                const int v5 = (c * 31 + t5) / 255;
                const int v6 = (c * 63 + t6) / 255;
                const int at = cell * 256 + c;
                cells[at] = static_cast<uint16_t>(v5 << 11);
                cells[kDitherChannel + at] = static_cast<uint16_t>(v6 << 5);
                cells[2 * kDitherChannel + at] = static_cast<uint16_t>(v5);
            }
        }
    }
};
const DitherTables dither;

// One row's cells of the dither tables.
struct DitherRow {
    const uint16_t* base;
    bool enabled;
    explicit DitherRow(int y, bool on) : base(dither.cells + (y & 3) * 4 * 256), enabled(on) {}
    uint16_t Pixel(int x, uint32_t r, uint32_t g, uint32_t b) const { return DitherPixelAt(base, enabled, x, r, g, b); }

    static uint16_t DitherPixelAt(const uint16_t* base, bool enabled, int x, uint32_t r, uint32_t g, uint32_t b)
    {
        if (!enabled)
            return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        const int cell = (x & 3) << 8;
        return static_cast<uint16_t>(base[cell + r] | base[kDitherChannel + cell + g] |
                                     base[2 * kDitherChannel + cell + b]);
    }
};

inline void UnpackPixel(uint32_t p, uint32_t& r, uint32_t& g, uint32_t& b)
{
    r = ((p >> 8) & 0xF8) | (p >> 13);
    g = ((p >> 3) & 0xFC) | ((p >> 9) & 3);
    b = ((p << 3) & 0xF8) | ((p >> 2) & 7);
}

// ------------------------------------------------------------------ sampling

[[maybe_unused]] inline uint64_t Spread(uint32_t c)
{
    return (c & 0x00FF00FFull) | (static_cast<uint64_t>(c & 0xFF00FF00u) << 24);
}

[[maybe_unused]] inline uint32_t Gather(uint64_t v)
{
    return static_cast<uint32_t>(v & 0x00FF00FFu) | static_cast<uint32_t>((v >> 24) & 0xFF00FF00u);
}

inline int WrapOrClamp(int i, int mask, bool clamp)
{
    if (!clamp)
        return i & mask;
    return i < 0 ? 0 : (i > mask ? mask : i);
}

// s, t in texels of the level, 16.16 fixed point.
__attribute__((always_inline)) inline uint32_t SamplePoint(const SampledLevel& lv, int32_t s, int32_t t, bool clampS, bool clampT)
{
    const int x = WrapOrClamp(s >> 16, lv.widthMask, clampS);
    const int y = WrapOrClamp(t >> 16, lv.heightMask, clampT);
    return lv.texels[(y << lv.widthShift) + x];
}

// Bilinear with 4 bits of sub-texel position, like boards of the kind.
__attribute__((always_inline)) inline uint32_t SampleBilinear(const SampledLevel& lv, int32_t s, int32_t t, bool clampS, bool clampT)
{
    s -= 0x8000;
    t -= 0x8000;
    const int xi = s >> 16;
    const int yi = t >> 16;
    const uint32_t fx = (static_cast<uint32_t>(s) >> 12) & 15;
    const uint32_t fy = (static_cast<uint32_t>(t) >> 12) & 15;
    int x0, x1, y0, y1;
    if (!clampS && !clampT) {
        x0 = xi & lv.widthMask;
        x1 = (xi + 1) & lv.widthMask;
        y0 = yi & lv.heightMask;
        y1 = (yi + 1) & lv.heightMask;
    } else {
        x0 = WrapOrClamp(xi, lv.widthMask, clampS);
        x1 = WrapOrClamp(xi + 1, lv.widthMask, clampS);
        y0 = WrapOrClamp(yi, lv.heightMask, clampT);
        y1 = WrapOrClamp(yi + 1, lv.heightMask, clampT);
    }
    const uint32_t* row0 = lv.texels + (y0 << lv.widthShift);
    const uint32_t* row1 = lv.texels + (y1 << lv.widthShift);
#if defined(__SSE2__)
    // Channels as 16-bit pairs (left, right), weighted by (16 - fx, fx),
    // then the two rows by (16 - fy, fy).
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row0[x0])), _mm_cvtsi32_si128(static_cast<int>(row0[x1]))),
        zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row1[x0])), _mm_cvtsi32_si128(static_cast<int>(row1[x1]))),
        zero);
    const __m128i wx = _mm_set1_epi32(static_cast<int>((fx << 16) | (16 - fx)));
    const __m128i wy = _mm_set1_epi32(static_cast<int>((fy << 16) | (16 - fy)));
    const __m128i upper = _mm_madd_epi16(top, wx);
    const __m128i lower = _mm_madd_epi16(bottom, wx);
    const __m128i rows = _mm_unpacklo_epi16(_mm_packs_epi32(upper, upper), _mm_packs_epi32(lower, lower));
    const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(rows, wy), 8);
    const __m128i packed = _mm_packs_epi32(sum, sum);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
    const uint64_t w11 = fx * fy;
    const uint64_t w01 = (16 - fx) * fy;
    const uint64_t w10 = fx * (16 - fy);
    const uint64_t w00 = 256 - w11 - w01 - w10;
    const uint64_t sum =
        Spread(row0[x0]) * w00 + Spread(row0[x1]) * w10 + Spread(row1[x0]) * w01 + Spread(row1[x1]) * w11;
    return Gather(sum >> 8);
#endif
}

// ------------------------------------------------------------------ depth

inline bool DepthPasses(GrCmpFnc_t f, uint32_t d, uint32_t stored)
{
    switch (f) {
    case GR_CMP_NEVER: return false;
    case GR_CMP_LESS: return d < stored;
    case GR_CMP_EQUAL: return d == stored;
    case GR_CMP_LEQUAL: return d <= stored;
    case GR_CMP_GREATER: return d > stored;
    case GR_CMP_NOTEQUAL: return d != stored;
    case GR_CMP_GEQUAL: return d >= stored;
    default: return true;
    }
}

// ------------------------------------------------------------------ blending

inline uint32_t Scale256(uint32_t v) { return v + (v >> 7); }  // 0..255 to 0..256

inline uint32_t BlendFactor(GrAlphaBlendFnc_t f, bool source, uint32_t srcC, uint32_t dstC, uint32_t a256)
{
    switch (f) {
    case GR_BLEND_ZERO: return 0;
    case GR_BLEND_ONE: return 256;
    case GR_BLEND_SRC_ALPHA: return a256;
    case GR_BLEND_ONE_MINUS_SRC_ALPHA: return 256 - a256;
    case GR_BLEND_DST_COLOR: return Scale256(source ? dstC : srcC);  // SRC_COLOR on the frame side
    case GR_BLEND_ONE_MINUS_DST_COLOR: return 256 - Scale256(source ? dstC : srcC);
    case GR_BLEND_DST_ALPHA: return 256;  // no alpha buffer: the frame's alpha is 1
    case GR_BLEND_ONE_MINUS_DST_ALPHA: return 0;
    default: return 0;
    }
}

// ------------------------------------------------------------------ spans

template <bool Textured, bool Bilinear, BlendMode Blend>
void ShadeRun(const Pipeline& p, const SampledLevel& lv, const SpanTarget& target, SpanCursor& c)
{
    uint16_t* __restrict color = target.color;
    uint16_t* __restrict depth = target.depth;
    int x = target.x;
    const int n = target.n;
    const DitherRow row(target.row, p.dither);
    const uint16_t* __restrict ditherBase = row.base;
    const bool ditherOn = row.enabled;
    const SampledLevel level = lv;
    const bool depthTest = p.depthTest;
    const bool lessTest = p.depthFunction == GR_CMP_LESS;
    const bool depthWrite = p.depthWrite;
    const bool chroma = p.chromaKey;
    const bool texelRgb = p.texelRgb;
    const bool texelAlpha = p.texelAlpha;
    const bool fog = p.fog;
    const bool clampS = p.clampS, clampT = p.clampT;
    const uint16_t* fogAmount = fog ? p.fogLut->amount : nullptr;
    const int fogR = p.fogRgb[0], fogG = p.fogRgb[1], fogB = p.fogRgb[2];
    const uint32_t key = p.chromaRgb;

    int32_t s = c.s, t = c.t, r = c.r, g = c.g, b = c.b, a = c.a;
    const int32_t ds = c.ds, dt = c.dt, dr = c.dr, dg = c.dg, db = c.db, da = c.da;
    float q = c.q;
    const float dq = c.dq;
#if defined(__SSE2__)
    // Textured: the colour steps as four 16.16 lanes (b, g, r, a) and
    // multiplies the texel lanes; lanes the texel does not take part in are
    // multiplied by 255, which keeps the colour as it is.
    constexpr bool kVector = Textured;
    __m128i colour = _mm_set_epi32(a, r, g, b);
    const __m128i colourStep = _mm_set_epi32(da, dr, dg, db);
    const __m128i unused = _mm_set_epi16(0, 0, 0, 0, texelAlpha ? 0 : 255, texelRgb ? 0 : 255, texelRgb ? 0 : 255,
                                         texelRgb ? 0 : 255);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
#else
    constexpr bool kVector = false;
#endif
    for (int end = x + n; x < end; ++x, s += ds, t += dt, q += dq) {
        if constexpr (!kVector) {
            r += dr, g += dg, b += db, a += da;
        }
#if defined(__SSE2__)
        const __m128i here = colour;
        if constexpr (kVector)
            colour = _mm_add_epi32(colour, colourStep);
#endif
        const uint32_t d = DepthFromQ(q);
        if (depthTest) {
            const uint32_t stored = depth[x];
            if (lessTest ? !(d < stored) : !DepthPasses(p.depthFunction, d, stored))
                continue;
        }
        uint32_t cr, cg, cb, ca;
        if constexpr (Textured) {
            const uint32_t texel = Bilinear ? SampleBilinear(level, s, t, clampS, clampT)
                                            : SamplePoint(level, s, t, clampS, clampT);
            if (chroma && (texel & 0xFFFFFF) == key)
                continue;
#if defined(__SSE2__)
            const __m128i c16 = _mm_packs_epi32(_mm_srli_epi32(here, 16), zero);
            const __m128i t16 =
                _mm_or_si128(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero), unused);
            const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(t16, _mm_add_epi16(c16, one)), 8);
            const uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
            cb = out & 0xFF;
            cg = (out >> 8) & 0xFF;
            cr = (out >> 16) & 0xFF;
            ca = out >> 24;
#else
            // The colour of this pixel: one step back from the stepped values.
            cr = static_cast<uint32_t>(r - dr) >> 16;
            cg = static_cast<uint32_t>(g - dg) >> 16;
            cb = static_cast<uint32_t>(b - db) >> 16;
            ca = static_cast<uint32_t>(a - da) >> 16;
            if (texelRgb) {
                cr = (((texel >> 16) & 0xFF) * (cr + 1)) >> 8;
                cg = (((texel >> 8) & 0xFF) * (cg + 1)) >> 8;
                cb = ((texel & 0xFF) * (cb + 1)) >> 8;
            }
            if (texelAlpha)
                ca = ((texel >> 24) * (ca + 1)) >> 8;
#endif
        } else {
            cr = static_cast<uint32_t>(r - dr) >> 16;
            cg = static_cast<uint32_t>(g - dg) >> 16;
            cb = static_cast<uint32_t>(b - db) >> 16;
            ca = static_cast<uint32_t>(a - da) >> 16;
        }
        if (depthWrite)
            depth[x] = static_cast<uint16_t>(d);
        if (fog) {
            const int f = fogAmount[d >> 4];
            cr = static_cast<uint32_t>(static_cast<int>(cr) + (((fogR - static_cast<int>(cr)) * f) >> 8));
            cg = static_cast<uint32_t>(static_cast<int>(cg) + (((fogG - static_cast<int>(cg)) * f) >> 8));
            cb = static_cast<uint32_t>(static_cast<int>(cb) + (((fogB - static_cast<int>(cb)) * f) >> 8));
        }
        if constexpr (Blend == BlendMode::Alpha) {
            uint32_t fr, fg, fb;
            UnpackPixel(color[x], fr, fg, fb);
            const uint32_t a256 = Scale256(ca);
            cr = (cr * a256 + fr * (256 - a256)) >> 8;
            cg = (cg * a256 + fg * (256 - a256)) >> 8;
            cb = (cb * a256 + fb * (256 - a256)) >> 8;
        } else if constexpr (Blend == BlendMode::Multiply) {
            uint32_t fr, fg, fb;
            UnpackPixel(color[x], fr, fg, fb);
            cr = (cr * Scale256(fr)) >> 8;
            cg = (cg * Scale256(fg)) >> 8;
            cb = (cb * Scale256(fb)) >> 8;
        } else if constexpr (Blend == BlendMode::General) {
            uint32_t fr, fg, fb;
            UnpackPixel(color[x], fr, fg, fb);
            const uint32_t a256 = Scale256(ca);
            const uint32_t src[3] = {cr, cg, cb};
            const uint32_t dst[3] = {fr, fg, fb};
            uint32_t out[3];
            for (int i = 0; i < 3; ++i) {
                const uint32_t v = src[i] * BlendFactor(p.srcFactor, true, src[i], dst[i], a256) +
                                   dst[i] * BlendFactor(p.dstFactor, false, src[i], dst[i], a256);
                out[i] = std::min<uint32_t>(255, v >> 8);
            }
            cr = out[0];
            cg = out[1];
            cb = out[2];
        }
        color[x] = DitherRow::DitherPixelAt(ditherBase, ditherOn, x, cr, cg, cb);
    }
#if defined(__SSE2__)
    if constexpr (kVector) {
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), colour);
        b = lanes[0], g = lanes[1], r = lanes[2], a = lanes[3];
    }
#endif
    c.s = s;
    c.t = t;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    c.q = q;
}

template <BlendMode Blend>
SpanKernels KernelsFor()
{
    return {&ShadeRun<false, false, Blend>, &ShadeRun<true, false, Blend>, &ShadeRun<true, true, Blend>};
}

}  // namespace

SpanKernels ScalarSpanKernels(const Pipeline& p)
{
    switch (p.blend) {
    case BlendMode::Alpha: return KernelsFor<BlendMode::Alpha>();
    case BlendMode::Multiply: return KernelsFor<BlendMode::Multiply>();
    case BlendMode::General: return KernelsFor<BlendMode::General>();
    default: return KernelsFor<BlendMode::Opaque>();
    }
}

}  // namespace glide3x
