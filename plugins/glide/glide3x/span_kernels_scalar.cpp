// The scalar kernels: every state combination, one pixel at a time. They
// define the pixels; the vector kernels (SSE2, AVX2, AVX-512) give the same
// ones faster. They take the runs too short for a vector group and the
// states the vector kernels do not (depth functions other than less,
// general blend factors).
#include <algorithm>

#include "span_kernels.h"
#include "span_pixel_ops.h"

namespace glide3x {

namespace {

// ------------------------------------------------------------------ dither

// One flat table so a row's cursor can step from the red cells to the green
// and blue ones: red at 0, green at kDitherChannel and blue at
// 2 * kDitherChannel entries, each channel 16 cells of 256 values.
constexpr int kDitherChannel = 16 * 256;

// Each entry is already shifted to its place in the 565 word, so a dithered pixel costs three
// lookups and two ORs.
struct DitherTables {
    uint16_t cells[3 * kDitherChannel];
    DitherTables()
    {
        for (int cell = 0; cell < 16; ++cell) {
            const int t5 = Threshold5(cell);
            const int t6 = Threshold6(cell);
            for (int c = 0; c < 256; ++c) {
                // The cell's threshold is added before the division truncates, so neighbouring
                // pixels round the same value differently. For c = 128, c * 31 is 3968, or 15 *
                // 255 + 143: a threshold below 112 gives 15, one from 112 up gives 16. Thresholds
                // have to stay within 0..254, or c = 255 would pass 31 and c = 0 would not stay 0.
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
// Filled during static initialization and read without a check, so no kernel may run before that.
const DitherTables dither;

// One row's cells of the dither tables.
struct DitherRow {
    const uint16_t* base;
    bool enabled;
    // The 4x4 pattern repeats every four rows: y = 6 gives (6 & 3) * 1024 = 2048, the first entry
    // of cell 8.
    explicit DitherRow(int y, bool on) : base(dither.cells + (y & 3) * 4 * 256), enabled(on) {}
    uint16_t Pixel(int x, uint32_t r, uint32_t g, uint32_t b) const { return DitherPixelAt(base, enabled, x, r, g, b); }

    // With dithering on, r, g and b are table indices and must be 0..255; a larger value would
    // read the next cell.
    static uint16_t DitherPixelAt(const uint16_t* base, bool enabled, int x, uint32_t r, uint32_t g, uint32_t b)
    {
        if (!enabled)
            return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        // Column 5 picks cell 1 of the row, 256 entries in.
        const int cell = (x & 3) << 8;
        return static_cast<uint16_t>(base[cell + r] | base[kDitherChannel + cell + g] |
                                     base[2 * kDitherChannel + cell + b]);
    }
};

// Widens 565 to 8 bits a channel by repeating the top bits below the value, so 0 stays 0 and 31 or
// 63 becomes 255. 0x8410 gives r = 0x84, g = 0x82, b = 0x84. Red's p >> 13 is not masked, so p
// must have nothing above bit 15.
inline void UnpackPixel(uint32_t p, uint32_t& r, uint32_t& g, uint32_t& b)
{
    r = ((p >> 8) & 0xF8) | (p >> 13);
    g = ((p >> 3) & 0xFC) | ((p >> 9) & 3);
    b = ((p << 3) & 0xF8) | ((p >> 2) & 7);
}

// ------------------------------------------------------------------ sampling

inline int WrapOrClamp(int i, int mask, bool clamp)
{
    if (!clamp)
        return i & mask;
    return i < 0 ? 0 : (i > mask ? mask : i);
}

// s, t in texels of the level, 16.16 fixed point.
__attribute__((always_inline)) inline uint32_t SamplePoint(const SampledLevel& lv, int32_t s, int32_t t, bool clampS, bool clampT)
{
    // The arithmetic shift rounds down, so s = -0x8000 (half a texel left of the edge) gives -1,
    // not 0, and wraps to the last texel.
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
    return FilterTexels(row0[x0], row0[x1], row1[x0], row1[x1], fx, fy);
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
    // Any value not listed above passes, whatever is stored.
    default: return true;
    }
}

// ------------------------------------------------------------------ blending

inline uint32_t Scale256(uint32_t v) { return v + (v >> 7); }  // 0..255 to 0..256

// Returns a weight of 0..256 for the caller to multiply by and shift right by 8. `source` tells
// which side is being weighted, because the colour factors mean the opposite side's colour; a256
// must already have gone through Scale256.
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

// What a run keeps for all its pixels.
struct ScalarRun {
    const Pipeline& p;
    const SampledLevel level;
    const uint16_t* ditherBase;
    bool ditherOn;
    bool lessTest;
    const uint16_t* fogAmount;

    ScalarRun(const Pipeline& pipeline, const SampledLevel& lv, int row)
        : p(pipeline), level(lv), lessTest(pipeline.depthFunction == GR_CMP_LESS),
          fogAmount(pipeline.fog ? pipeline.fogLut->amount : nullptr)
    {
        const DitherRow dither(row, pipeline.dither);
        ditherBase = dither.base;
        ditherOn = dither.enabled;
    }
};

// The values a pixel is shaded from, stepped along the run.
struct ScalarSteps {
    int32_t s, t;
    float q;
    IteratedColour colour;
};

inline bool PassesDepth(const ScalarRun& run, uint32_t d, uint32_t stored)
{
    return run.lessTest ? d < stored : DepthPasses(run.p.depthFunction, d, stored);
}

template <bool Bilinear>
__attribute__((always_inline)) inline uint32_t Sample(const ScalarRun& run, int32_t s, int32_t t)
{
    return Bilinear ? SampleBilinear(run.level, s, t, run.p.clampS, run.p.clampT)
                    : SamplePoint(run.level, s, t, run.p.clampS, run.p.clampT);
}

inline void Fog(const ScalarRun& run, uint32_t d, PixelColour& c)
{
    const int f = run.fogAmount[d >> 4];
    const auto toward = [f](uint32_t channel, int fog) {
        return static_cast<uint32_t>(static_cast<int>(channel) + (((fog - static_cast<int>(channel)) * f) >> 8));
    };
    c.r = toward(c.r, run.p.fogRgb[0]);
    c.g = toward(c.g, run.p.fogRgb[1]);
    c.b = toward(c.b, run.p.fogRgb[2]);
}

// The general blend: any source and frame factors, each channel clamped.
inline void BlendGeneral(const Pipeline& p, uint32_t fr, uint32_t fg, uint32_t fb, PixelColour& c)
{
    const uint32_t a256 = Scale256(c.a);
    const uint32_t src[3] = {c.r, c.g, c.b};
    const uint32_t dst[3] = {fr, fg, fb};
    uint32_t out[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t v = src[i] * BlendFactor(p.srcFactor, true, src[i], dst[i], a256) +
                           dst[i] * BlendFactor(p.dstFactor, false, src[i], dst[i], a256);
        out[i] = std::min<uint32_t>(255, v >> 8);
    }
    c.r = out[0];
    c.g = out[1];
    c.b = out[2];
}

// The colour blended with the frame's pixel.
template <BlendMode Blend>
inline void BlendWithFrame(const Pipeline& p, uint16_t frame, PixelColour& c)
{
    if constexpr (Blend == BlendMode::Opaque)
        return;
    uint32_t fr, fg, fb;
    UnpackPixel(frame, fr, fg, fb);
    if constexpr (Blend == BlendMode::Alpha) {
        const uint32_t a256 = Scale256(c.a);
        c.r = (c.r * a256 + fr * (256 - a256)) >> 8;
        c.g = (c.g * a256 + fg * (256 - a256)) >> 8;
        c.b = (c.b * a256 + fb * (256 - a256)) >> 8;
    } else if constexpr (Blend == BlendMode::Multiply) {
        c.r = (c.r * Scale256(fr)) >> 8;
        c.g = (c.g * Scale256(fg)) >> 8;
        c.b = (c.b * Scale256(fb)) >> 8;
    } else {
        BlendGeneral(p, fr, fg, fb, c);
    }
}

// One pixel at x: depth test, texel, chroma key, depth write, fog, blend,
// dither; a pixel that fails the depth test or the chroma key is left as
// it is.
template <bool Textured, bool Bilinear, BlendMode Blend>
__attribute__((always_inline)) inline void ShadePixel(const ScalarRun& run, const ScalarSteps& v,
                                                      const SpanTarget& target, int x)
{
    const Pipeline& p = run.p;
    const uint32_t d = DepthFromQ(v.q);
    if (p.depthTest && !PassesDepth(run, d, target.depth[x]))
        return;
    PixelColour c;
    if constexpr (Textured) {
        const uint32_t texel = Sample<Bilinear>(run, v.s, v.t);
        if (p.chromaKey && (texel & 0xFFFFFF) == p.chromaRgb)
            return;
        c = v.colour.TimesTexel(texel, p.texelRgb, p.texelAlpha);
    } else {
        c = v.colour.Channels();
    }
    if (p.depthWrite)
        target.depth[x] = static_cast<uint16_t>(d);
    if (p.fog)
        Fog(run, d, c);
    BlendWithFrame<Blend>(p, target.color[x], c);
    target.color[x] = DitherRow::DitherPixelAt(run.ditherBase, run.ditherOn, x, c.r, c.g, c.b);
}

template <bool Textured, bool Bilinear, BlendMode Blend>
void ShadeRun(const Pipeline& p, const SampledLevel& lv, const SpanTarget& target, const SpanRun& pieces,
              SpanCursor& c)
{
    const ScalarRun run(p, lv, target.row);
    ScalarSteps v{0, 0, c.q, IteratedColour(c.r, c.g, c.b, c.a, c.dr, c.dg, c.db, c.da)};
    int x = target.x;
    for (const TexelPiece* piece = pieces.pieces; piece != pieces.pieces + pieces.count; ++piece) {
        v.s = piece->s, v.t = piece->t;
        for (const int end = x + piece->n; x < end; ++x) {
            ShadePixel<Textured, Bilinear, Blend>(run, v, target, x);
            v.s += piece->ds, v.t += piece->dt, v.q += c.dq;
            v.colour.Step();
        }
    }
    c.q = v.q;
    v.colour.Get(c.r, c.g, c.b, c.a);
}

// Kernels are listed by position: untextured, point sampled, bilinear. Filtering means nothing
// without a texture, so there is no fourth one.
template <BlendMode Blend>
SpanKernels KernelsFor()
{
    return {&ShadeRun<false, false, Blend>, &ShadeRun<true, false, Blend>, &ShadeRun<true, true, Blend>};
}

}  // namespace

// Only the blend mode is settled here. ShadeRun reads depth, fog, key, clamping and dither from
// the Pipeline for each run, so the same set serves any of those settings.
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
