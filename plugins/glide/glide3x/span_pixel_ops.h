// The steps of the scalar kernels that SSE2 does faster for one pixel: the
// bilinear filter of four texels, the iterated colour and its product with
// the texel. Where the compiler targets SSE2 they use its registers,
// elsewhere plain integers; both give the same values.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

// A pixel's colour and alpha, each 0..255.
struct PixelColour {
    uint32_t r, g, b, a;
};

// The texel 0xAARRGGBB (t00 top left, t10 top right, t01 and t11 below)
// weighted by the sub-texel position fx, fy (0..15): 16 - f on the first
// texel of each pair, f on the second.
__attribute__((always_inline)) inline uint32_t FilterTexels(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11,
                                                             uint32_t fx, uint32_t fy)
{
#if defined(__SSE2__)
    // Channels as 16-bit pairs (left, right), weighted by (16 - fx, fx),
    // then the two rows by (16 - fy, fy).
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t00)), _mm_cvtsi32_si128(static_cast<int>(t10))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t01)), _mm_cvtsi32_si128(static_cast<int>(t11))), zero);
    const __m128i wx = _mm_set1_epi32(static_cast<int>((fx << 16) | (16 - fx)));
    const __m128i wy = _mm_set1_epi32(static_cast<int>((fy << 16) | (16 - fy)));
    const __m128i upper = _mm_madd_epi16(top, wx);
    const __m128i lower = _mm_madd_epi16(bottom, wx);
    const __m128i rows = _mm_unpacklo_epi16(_mm_packs_epi32(upper, upper), _mm_packs_epi32(lower, lower));
    const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(rows, wy), 8);
    const __m128i packed = _mm_packs_epi32(sum, sum);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
    // Each channel in its own 16 bits of a 64-bit word.
    const auto spread = [](uint32_t c) {
        return (c & 0x00FF00FFull) | (static_cast<uint64_t>(c & 0xFF00FF00u) << 24);
    };
    const uint64_t w11 = fx * fy;
    const uint64_t w01 = (16 - fx) * fy;
    const uint64_t w10 = fx * (16 - fy);
    const uint64_t w00 = 256 - w11 - w01 - w10;
    const uint64_t sum = (spread(t00) * w00 + spread(t10) * w10 + spread(t01) * w01 + spread(t11) * w11) >> 8;
    return static_cast<uint32_t>(sum & 0x00FF00FFu) | static_cast<uint32_t>((sum >> 24) & 0xFF00FF00u);
#endif
}

// The iterated colour and alpha of a run in 16.16, stepped pixel by pixel,
// and the texel x colour product at the current pixel: texel x (colour + 1)
// / 256 for the channels the texel takes part in (its rgb, its alpha), the
// others keeping the colour. With SSE2 the four channels step in one
// register and the product is taken there; elsewhere one integer each.
class IteratedColour {
public:
    IteratedColour(int32_t r, int32_t g, int32_t b, int32_t a, int32_t dr, int32_t dg, int32_t db, int32_t da)
#if defined(__SSE2__)
        : lanes(_mm_set_epi32(a, r, g, b)), steps(_mm_set_epi32(da, dr, dg, db))
#else
        : value{r, g, b, a}, step{dr, dg, db, da}
#endif
    {
    }

    void Step()
    {
#if defined(__SSE2__)
        lanes = _mm_add_epi32(lanes, steps);
#else
        for (int i = 0; i < 4; ++i)
            value[i] = static_cast<int32_t>(static_cast<uint32_t>(value[i]) + static_cast<uint32_t>(step[i]));
#endif
    }

    // The current pixel's channels, 0..255.
    __attribute__((always_inline)) PixelColour Channels() const
    {
#if defined(__SSE2__)
        const __m128i c16 = _mm_packs_epi32(_mm_srli_epi32(lanes, 16), _mm_setzero_si128());
        return Unpacked(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c16, c16))));
#else
        return {static_cast<uint32_t>(value[0]) >> 16, static_cast<uint32_t>(value[1]) >> 16,
                static_cast<uint32_t>(value[2]) >> 16, static_cast<uint32_t>(value[3]) >> 16};
#endif
    }

    __attribute__((always_inline)) PixelColour TimesTexel(uint32_t texel, bool texelRgb, bool texelAlpha) const
    {
#if defined(__SSE2__)
        // Lanes b, g, r, a; where the texel takes no part it is 255, which
        // keeps the colour as it is.
        const __m128i zero = _mm_setzero_si128();
        const __m128i c16 = _mm_packs_epi32(_mm_srli_epi32(lanes, 16), zero);
        const __m128i unused = _mm_set_epi16(0, 0, 0, 0, texelAlpha ? 0 : 255, texelRgb ? 0 : 255,
                                             texelRgb ? 0 : 255, texelRgb ? 0 : 255);
        const __m128i t16 = _mm_or_si128(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero), unused);
        const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(t16, _mm_add_epi16(c16, _mm_set1_epi16(1))), 8);
        return Unpacked(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, product))));
#else
        PixelColour c = Channels();
        if (texelRgb) {
            c.r = (((texel >> 16) & 0xFF) * (c.r + 1)) >> 8;
            c.g = (((texel >> 8) & 0xFF) * (c.g + 1)) >> 8;
            c.b = ((texel & 0xFF) * (c.b + 1)) >> 8;
        }
        if (texelAlpha)
            c.a = ((texel >> 24) * (c.a + 1)) >> 8;
        return c;
#endif
    }

    // The 16.16 values now.
    void Get(int32_t& r, int32_t& g, int32_t& b, int32_t& a) const
    {
#if defined(__SSE2__)
        alignas(16) int32_t v[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), lanes);
        b = v[0], g = v[1], r = v[2], a = v[3];
#else
        r = value[0], g = value[1], b = value[2], a = value[3];
#endif
    }

private:
#if defined(__SSE2__)
    // 0xAARRGGBB to its channels.
    static PixelColour Unpacked(uint32_t c) { return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24}; }
    __m128i lanes;
    __m128i steps;
#else
    int32_t value[4];  // r, g, b, a
    int32_t step[4];
#endif
};

}  // namespace glide3x
