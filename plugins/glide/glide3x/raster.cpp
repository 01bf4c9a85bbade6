#include "raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

namespace {

// ------------------------------------------------------------------ dither

// Thresholds of the 4 x 4 ordered dither, offset so that a channel value
// that comes from a 5- or 6-bit value converts back to that value exactly.
constexpr int kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// One flat table so a row's cursor can step from the red cells to the green
// and blue ones: red at 0, green at kDitherChannel and blue at
// 2 * kDitherChannel entries, each channel 16 cells of 256 values.
constexpr int kDitherChannel = 16 * 256;

struct DitherTables {
    uint16_t cells[3 * kDitherChannel];
    DitherTables()
    {
        for (int cell = 0; cell < 16; ++cell) {
            const int t5 = 22 + kBayer[cell] * 14;
            const int t6 = 46 + kBayer[cell] * 10;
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

struct SpanCursor {
    int32_t s = 0, t = 0, ds = 0, dt = 0;  // level texels, 16.16
    int32_t r = 0, g = 0, b = 0, a = 0;    // 0..255, 16.16
    int32_t dr = 0, dg = 0, db = 0, da = 0;
    float q = 0, dq = 0;
};

template <bool Textured, bool Bilinear, BlendMode Blend>
void ShadeRun(const Pipeline& p, const SampledLevel& lv, uint16_t* __restrict color, uint16_t* __restrict depth, int x,
              int n, const DitherRow& row, SpanCursor& c)
{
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

using ShadeFn = void (*)(const Pipeline&, const SampledLevel&, uint16_t*, uint16_t*, int, int, const DitherRow&,
                         SpanCursor&);

template <BlendMode Blend>
struct ShadeSet {
    static constexpr ShadeFn flat = &ShadeRun<false, false, Blend>;
    static constexpr ShadeFn point = &ShadeRun<true, false, Blend>;
    static constexpr ShadeFn bilinear = &ShadeRun<true, true, Blend>;
};

struct ShadeChoice {
    ShadeFn flat, point, bilinear;
};

ShadeChoice ChooseShade(BlendMode blend)
{
    switch (blend) {
    case BlendMode::Alpha:
        return {ShadeSet<BlendMode::Alpha>::flat, ShadeSet<BlendMode::Alpha>::point, ShadeSet<BlendMode::Alpha>::bilinear};
    case BlendMode::Multiply:
        return {ShadeSet<BlendMode::Multiply>::flat, ShadeSet<BlendMode::Multiply>::point,
                ShadeSet<BlendMode::Multiply>::bilinear};
    case BlendMode::General:
        return {ShadeSet<BlendMode::General>::flat, ShadeSet<BlendMode::General>::point,
                ShadeSet<BlendMode::General>::bilinear};
    default:
        return {ShadeSet<BlendMode::Opaque>::flat, ShadeSet<BlendMode::Opaque>::point,
                ShadeSet<BlendMode::Opaque>::bilinear};
    }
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

void SetTexelCursor(const Pipeline& p, const SampledLevel& lv, int level, float sStart, float tStart, float sEnd,
                    float tEnd, float invSteps, SpanCursor& c)
{
    const float scale = p.texture.texelsPerUnit / static_cast<float>(1 << level);
    float s0 = sStart * scale, t0 = tStart * scale;
    float s1 = sEnd * scale, t1 = tEnd * scale;
    const float w = static_cast<float>(lv.widthMask + 1), h = static_cast<float>(lv.heightMask + 1);
    if (!p.clampS) {
        const float shift = std::floor(s0 * (1.0f / w)) * w;
        s0 -= shift;
        s1 -= shift;
    }
    if (!p.clampT) {
        const float shift = std::floor(t0 * (1.0f / h)) * h;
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

void DrawSpan(const Triangle& tri, const Pipeline& p, const ShadeChoice& shade, uint16_t* color, uint16_t* depth,
              int row, int x0, int x1)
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

    const DitherRow dither(row, p.dither);
    if (!p.textured) {
        shade.flat(p, kWhiteLevel, color, depth, x0, count, dither, c);
        return;
    }
    if (!p.texture.valid) {
        shade.point(p, kWhiteLevel, color, depth, x0, count, dither, c);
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
        bool magnified = false;
        int level = ChooseLevel(p, gradients, s0, t0, invQ0, magnified);
        float runS = s0, runT = t0;
        int runStart = 0;
        auto shadeRun = [&](int runEnd) {
            const SampledLevel& lv = p.texture.levels[level];
            const int runSteps = steps - runStart;
            SetTexelCursor(p, lv, level, runS, runT, s1, t1, runSteps > 0 ? 1.0f / static_cast<float>(runSteps) : 0.0f,
                           c);
            const bool bilinear = magnified ? p.bilinearMag : p.bilinearMin;
            (bilinear ? shade.bilinear : shade.point)(p, lv, color, depth, x + runStart, runEnd - runStart, dither, c);
        };
        bool magnifiedEnd = false;
        const bool levelsMayDiffer = p.mipmap || p.bilinearMin != p.bilinearMag;
        if (levelsMayDiffer && (ChooseLevel(p, gradients, s1, t1, invQ1, magnifiedEnd) != level ||
                                magnifiedEnd != magnified)) {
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
    }
}

}  // namespace

uint16_t DitherPixel(int r, int g, int b, int x, int y)
{
    return DitherRow(y, true).Pixel(x, static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
}

uint16_t PackPixel(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

bool SetUpTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Triangle& out)
{
    // Positions snap to 1/16 pixel, as the board's set-up does.
    auto snap = [](float v) { return std::nearbyint(static_cast<double>(v) * 16.0) / 16.0; };
    const RasterVertex* v[3] = {&a, &b, &c};
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y) || std::fabs(v[i]->x) > 1e6f ||
            std::fabs(v[i]->y) > 1e6f)
            return false;
        px[i] = snap(v[i]->x);
        py[i] = snap(v[i]->y);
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
    out.rowBegin = static_cast<int>(std::ceil(py[i0] - 0.5));
    out.rowEnd = static_cast<int>(std::ceil(py[i2] - 0.5));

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
    const ShadeChoice shade = ChooseShade(p.blend);
    uint16_t* colorBuffer = fb.color[fb.back].data();
    uint16_t* depthBuffer = fb.depth.data();
    for (int row = rowBegin; row < rowEnd; ++row) {
        const double yc = row + 0.5;
        const double xLong = tri.longEdge.At(yc);
        const double xShort = (yc < tri.yMiddle ? tri.lowerEdge : tri.upperEdge).At(yc);
        const double xl = tri.longOnLeft ? xLong : xShort;
        const double xr = tri.longOnLeft ? xShort : xLong;
        const int x0 = std::max(clip.x0, static_cast<int>(std::ceil(std::max(xl - 0.5, -1e7))));
        const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(xr - 0.5, 1e7))));
        if (x0 >= x1)
            continue;
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(fb.width);
        DrawSpan(tri, p, shade, colorBuffer + offset, depthBuffer + offset, row, x0, x1);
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
