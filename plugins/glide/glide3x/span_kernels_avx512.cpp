// The vector kernels on AVX-512 (F, BW, DQ), sixteen pixels at a time: a
// whole segment of a span in one group. This file alone is built for
// AVX-512; its kernels are chosen only where the processor has it.
#include "span_kernels.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512DQ__)
#include <immintrin.h>

#include "span_kernels_vector.h"

namespace glide3x {

namespace {

struct Avx512 {
    using T = __m512i;
    static constexpr int kLanes = 16;

    static T Zero() { return _mm512_setzero_si512(); }
    static T Set1(int32_t v) { return _mm512_set1_epi32(v); }
    static T LaneIndex() { return _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0); }
    static T Load(const int32_t* p) { return _mm512_load_si512(p); }
    static void Store(int32_t* p, T v) { _mm512_store_si512(p, v); }
    static T LoadFloatBits(const float* p) { return _mm512_castps_si512(_mm512_load_ps(p)); }
    static T Load16(const uint16_t* p)
    {
        return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    static void Store16(uint16_t* p, T v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_cvtepi32_epi16(v));
    }
    static T Add(T a, T b) { return _mm512_add_epi32(a, b); }
    static T Sub(T a, T b) { return _mm512_sub_epi32(a, b); }
    static T And(T a, T b) { return _mm512_and_si512(a, b); }
    static T Or(T a, T b) { return _mm512_or_si512(a, b); }
    static T AndNot(T a, T b) { return _mm512_andnot_si512(a, b); }  // ~a & b
    template <int N>
    static T Srli(T a) { return _mm512_srli_epi32(a, N); }
    template <int N>
    static T Srai(T a) { return _mm512_srai_epi32(a, N); }
    template <int N>
    static T Slli(T a) { return _mm512_slli_epi32(a, N); }
    static T Sll(T a, int n) { return _mm512_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    static T Mul16(T a, T b) { return _mm512_madd_epi16(a, b); }
    static T MulLow32(T a, T b) { return _mm512_mullo_epi32(a, b); }
    // Masks are kept as vectors (all ones or zero per lane), as on the
    // other instruction sets.
    static T CmpLt(T a, T b) { return _mm512_movm_epi32(_mm512_cmplt_epi32_mask(a, b)); }
    static T CmpEq(T a, T b) { return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b)); }
    static T Select(T mask, T a, T b) { return _mm512_mask_blend_epi32(_mm512_movepi32_mask(mask), b, a); }
    static T Min(T a, T b) { return _mm512_min_epi32(a, b); }
    static T Max(T a, T b) { return _mm512_max_epi32(a, b); }
    static bool None(T mask) { return _mm512_movepi32_mask(mask) == 0; }

    static T Gather(const uint32_t* base, T index) { return _mm512_i32gather_epi32(index, base, 4); }
    static T Gather16(const uint16_t* base, T index)
    {
        // Two bytes apart: the word of each lane is the low half of the
        // 32 bits read there (the table has room for the last one's upper half).
        return And(_mm512_i32gather_epi32(index, base, 2), Set1(0xFFFF));
    }

    // Bilinear filter of the four texels of each lane with 4-bit weights:
    // channels as 16-bit values, two pixels in each half of each 128-bit lane.
    static T Filter(T t00, T t10, T t01, T t11, T fx, T fy)
    {
        const T zero = Zero();
        const T sixteen = _mm512_set1_epi16(16);
        const T wx = Or(fx, Slli<16>(fx)), wy = Or(fy, Slli<16>(fy));
        const T wxLow = _mm512_unpacklo_epi32(wx, wx), wxHigh = _mm512_unpackhi_epi32(wx, wx);
        const T wyLow = _mm512_unpacklo_epi32(wy, wy), wyHigh = _mm512_unpackhi_epi32(wy, wy);
        const auto half = [&](T a, T b, T c, T d, T x, T y) {
            const T ix = _mm512_sub_epi16(sixteen, x), iy = _mm512_sub_epi16(sixteen, y);
            const T top = _mm512_add_epi16(_mm512_mullo_epi16(a, ix), _mm512_mullo_epi16(b, x));
            const T bottom = _mm512_add_epi16(_mm512_mullo_epi16(c, ix), _mm512_mullo_epi16(d, x));
            return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(top, iy), _mm512_mullo_epi16(bottom, y)), 8);
        };
        const T low = half(_mm512_unpacklo_epi8(t00, zero), _mm512_unpacklo_epi8(t10, zero),
                           _mm512_unpacklo_epi8(t01, zero), _mm512_unpacklo_epi8(t11, zero), wxLow, wyLow);
        const T high = half(_mm512_unpackhi_epi8(t00, zero), _mm512_unpackhi_epi8(t10, zero),
                            _mm512_unpackhi_epi8(t01, zero), _mm512_unpackhi_epi8(t11, zero), wxHigh, wyHigh);
        return _mm512_packus_epi16(low, high);
    }

    // The same filter from the texel pairs (i, i + 1) at index0 (the upper
    // row) and index1, each pair one 64-bit read: a pair's bytes go channel
    // by channel (left, right) and are weighted by (16 - fx, fx) in one byte
    // multiply-add, then the rows by (16 - fy, fy) in 16-bit lanes, eight
    // pixels a register, four channels a pixel.
    static T FilterPairs(const uint32_t* base, T index0, T index1, T fx, T fy)
    {
        const auto pairs = [base](T index, int half) {
            const __m256i eight = half ? _mm512_extracti64x4_epi64(index, 1) : _mm512_castsi512_si256(index);
            return _mm512_shuffle_epi8(_mm512_i32gather_epi64(eight, base, 4), PairChannels());
        };
        const T wx = Add(Sub(Slli<8>(fx), fx), Set1(16));  // bytes (16 - fx, fx)
        const T sixteen = _mm512_set1_epi16(16);
        const auto rows = [&](int half) {
            const T perPixel = PixelWords(half);
            const T weights = _mm512_permutexvar_epi16(perPixel, wx);
            const T lower = _mm512_permutexvar_epi16(perPixel, fy);
            const T top = _mm512_maddubs_epi16(pairs(index0, half), weights);
            const T bottom = _mm512_maddubs_epi16(pairs(index1, half), weights);
            return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(top, _mm512_sub_epi16(sixteen, lower)),
                                                      _mm512_mullo_epi16(bottom, lower)),
                                     8);
        };
        // The pack leaves pixels 0-7 and 8-15 interleaved by 128-bit lane.
        const T order = _mm512_set_epi32(15, 14, 11, 10, 7, 6, 3, 2, 13, 12, 9, 8, 5, 4, 1, 0);
        return _mm512_permutexvar_epi32(order, _mm512_packus_epi16(rows(0), rows(1)));
    }

private:
    // Within each 64-bit pair: the bytes of both texels channel by channel.
    static T PairChannels()
    {
        return _mm512_broadcast_i32x4(_mm_set_epi8(15, 11, 14, 10, 13, 9, 12, 8, 7, 3, 6, 2, 5, 1, 4, 0));
    }
    // The low word of the dword lane of each pixel of one half (pixels 0-7
    // or 8-15), in all four words of that pixel's 64 bits.
    static T PixelWords(int half);
};

struct PixelWordTable {
    alignas(64) int16_t of[2][32];
    constexpr PixelWordTable() : of{}
    {
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 32; ++i)
                of[half][i] = static_cast<int16_t>(2 * (8 * half + i / 4));
    }
};
constexpr PixelWordTable kPixelWords;

inline Avx512::T Avx512::PixelWords(int half) { return _mm512_load_si512(kPixelWords.of[half]); }


}  // namespace

SpanKernels Avx512SpanKernels(const Pipeline& p) { return VectorKernels<Avx512>(p); }

}  // namespace glide3x

#else

namespace glide3x {

SpanKernels Avx512SpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x

#endif
