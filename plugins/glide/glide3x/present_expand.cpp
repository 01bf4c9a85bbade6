/*
 * Widens RGB 565 pixels to 32-bit words, singly or by the row. With SSE2 a row goes through in
 * steps of eight and the scalar function finishes the remainder; without it the scalar function
 * does every pixel. Both paths use the same shifts, so a change of channel layout has to be made
 * in both.
 */
#include "present_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

uint32_t ExpandRgb565(uint16_t pixel)
{
    const uint32_t r = (pixel >> 11) & 0x1F;
    const uint32_t g = (pixel >> 5) & 0x3F;
    const uint32_t b = pixel & 0x1F;
#if defined(__EMSCRIPTEN__)
    return 0xFF000000u | ((b << 3 | b >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (r << 3 | r >> 2);
#else
    // Repeating the top bits reaches the full range: a 5-bit 16 becomes 128 | 4 = 132, and 31
    // becomes 248 | 7 = 255.
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
#endif
}

#if defined(__SSE2__)

namespace {

constexpr int kPixelsPerStep = 8;

// Eight pixels: each channel widened to 8 bits in its 16-bit lane, then
// blue and green paired into one lane and interleaved with red (in the
// browser red and green, interleaved with blue and an opaque alpha).
void ExpandEight(const uint16_t* from, uint32_t* to)
{
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i low5 = _mm_set1_epi16(0x1F);
    const __m128i low6 = _mm_set1_epi16(0x3F);
    const __m128i r5 = _mm_srli_epi16(p, 11);
    const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), low6);
    const __m128i b5 = _mm_and_si128(p, low5);
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
#if defined(__EMSCRIPTEN__)
    const __m128i low = _mm_or_si128(r8, _mm_slli_epi16(g8, 8));
    const __m128i high = _mm_or_si128(b8, _mm_set1_epi16(static_cast<short>(0xFF00)));
#else
    const __m128i low = _mm_or_si128(b8, _mm_slli_epi16(g8, 8));
    const __m128i high = r8;
#endif
    // Each word takes its lower half from low and its upper half from high; this store writes
    // pixels 0 to 3, the next 4 to 7.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi16(low, high));
}

}  // namespace

void ExpandRgb565Row(const uint16_t* from, uint32_t* to, int count)
{
    int x = 0;
    for (; x + kPixelsPerStep <= count; x += kPixelsPerStep)
        ExpandEight(from + x, to + x);
    // Of 19 pixels, two steps cover 16 and this loop the last 3.
    for (; x < count; ++x)
        to[x] = ExpandRgb565(from[x]);
}

#else

void ExpandRgb565Row(const uint16_t* from, uint32_t* to, int count)
{
    for (int x = 0; x < count; ++x)
        to[x] = ExpandRgb565(from[x]);
}

#endif

}  // namespace glide3x
