// The vector kernels on AVX2, eight pixels at a time. This file alone is
// built for AVX2; its kernels are chosen only where the processor has it.
#include "span_kernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "span_kernels_vector.h"

namespace glide3x {

namespace {

struct Avx2 {
    using T = __m256i;
    static constexpr int kLanes = 8;

    static T Zero() { return _mm256_setzero_si256(); }
    static T Set1(int32_t v) { return _mm256_set1_epi32(v); }
    static T LaneIndex() { return _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0); }
    static T Load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(int32_t* p, T v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    static T LoadFloatBits(const float* p) { return _mm256_castps_si256(_mm256_load_ps(p)); }
    static T Load16(const uint16_t* p)
    {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void Store16(uint16_t* p, T v)
    {
        const T packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    static T Add(T a, T b) { return _mm256_add_epi32(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_epi32(a, b); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }  // ~a & b
    template <int N>
    static T Srli(T a) { return _mm256_srli_epi32(a, N); }
    template <int N>
    static T Srai(T a) { return _mm256_srai_epi32(a, N); }
    template <int N>
    static T Slli(T a) { return _mm256_slli_epi32(a, N); }
    static T Sll(T a, int n) { return _mm256_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    static T Mul16(T a, T b) { return _mm256_madd_epi16(a, b); }
    static T MulLow32(T a, T b) { return _mm256_mullo_epi32(a, b); }
    static T CmpLt(T a, T b) { return _mm256_cmpgt_epi32(b, a); }
    static T CmpEq(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
    static T Min(T a, T b) { return _mm256_min_epi32(a, b); }
    static T Max(T a, T b) { return _mm256_max_epi32(a, b); }
    static bool None(T mask) { return _mm256_testz_si256(mask, mask) != 0; }

    static T Gather(const uint32_t* base, T index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
    }
    static T Gather16(const uint16_t* base, T index)
    {
        // Two bytes apart: the word of each lane is the low half of the
        // 32 bits read there (the table has room for the last one's upper half).
        return And(_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 2), Set1(0xFFFF));
    }

    // Bilinear filter of the four texels of each lane with 4-bit weights:
    // channels as 16-bit values, two pixels in each half of each 128-bit lane.
    static T Filter(T t00, T t10, T t01, T t11, T fx, T fy)
    {
        const T zero = Zero();
        const T sixteen = _mm256_set1_epi16(16);
        const T wx = Or(fx, Slli<16>(fx)), wy = Or(fy, Slli<16>(fy));
        const T wxLow = _mm256_unpacklo_epi32(wx, wx), wxHigh = _mm256_unpackhi_epi32(wx, wx);
        const T wyLow = _mm256_unpacklo_epi32(wy, wy), wyHigh = _mm256_unpackhi_epi32(wy, wy);
        const auto half = [&](T a, T b, T c, T d, T x, T y) {
            const T ix = _mm256_sub_epi16(sixteen, x), iy = _mm256_sub_epi16(sixteen, y);
            const T top = _mm256_add_epi16(_mm256_mullo_epi16(a, ix), _mm256_mullo_epi16(b, x));
            const T bottom = _mm256_add_epi16(_mm256_mullo_epi16(c, ix), _mm256_mullo_epi16(d, x));
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, iy), _mm256_mullo_epi16(bottom, y)), 8);
        };
        const T low = half(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t10, zero),
                           _mm256_unpacklo_epi8(t01, zero), _mm256_unpacklo_epi8(t11, zero), wxLow, wyLow);
        const T high = half(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t10, zero),
                            _mm256_unpackhi_epi8(t01, zero), _mm256_unpackhi_epi8(t11, zero), wxHigh, wyHigh);
        return _mm256_packus_epi16(low, high);
    }

    // The same filter from the texel pairs (i, i + 1) at index0 (the upper
    // row) and index1, each pair one 64-bit read: a pair's bytes go channel
    // by channel (left, right) and are weighted by (16 - fx, fx) in one byte
    // multiply-add, then the rows by (16 - fy, fy) in 16-bit lanes, four
    // pixels a register, four channels a pixel.
    static T FilterPairs(const uint32_t* base, T index0, T index1, T fx, T fy)
    {
        const T pairChannels = _mm256_broadcastsi128_si256(_mm_set_epi8(15, 11, 14, 10, 13, 9, 12, 8, 7, 3, 6, 2, 5, 1, 4, 0));
        // The low word of a pixel's dword in all four words of its 64 bits.
        const T pixelWords = _mm256_broadcastsi128_si256(_mm_set_epi8(9, 8, 9, 8, 9, 8, 9, 8, 1, 0, 1, 0, 1, 0, 1, 0));
        const auto four = [](T v, int half) {
            return _mm256_cvtepu32_epi64(half ? _mm256_extracti128_si256(v, 1) : _mm256_castsi256_si128(v));
        };
        const auto pairs = [&](T index, int half) {
            const __m128i indices = half ? _mm256_extracti128_si256(index, 1) : _mm256_castsi256_si128(index);
            return _mm256_shuffle_epi8(
                _mm256_i32gather_epi64(reinterpret_cast<const long long*>(base), indices, 4), pairChannels);
        };
        const T wx = Add(Sub(Slli<8>(fx), fx), Set1(16));  // bytes (16 - fx, fx)
        const T sixteen = _mm256_set1_epi16(16);
        const auto rows = [&](int half) {
            const T weights = _mm256_shuffle_epi8(four(wx, half), pixelWords);
            const T lower = _mm256_shuffle_epi8(four(fy, half), pixelWords);
            const T top = _mm256_maddubs_epi16(pairs(index0, half), weights);
            const T bottom = _mm256_maddubs_epi16(pairs(index1, half), weights);
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, _mm256_sub_epi16(sixteen, lower)),
                                                      _mm256_mullo_epi16(bottom, lower)),
                                     8);
        };
        // The pack leaves pixels 0-3 and 4-7 interleaved by 128-bit lane.
        const T order = _mm256_set_epi32(7, 6, 3, 2, 5, 4, 1, 0);
        return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(rows(0), rows(1)), order);
    }
};

}  // namespace

SpanKernels Avx2SpanKernels(const Pipeline& p) { return VectorKernels<Avx2>(p); }

}  // namespace glide3x

#else

namespace glide3x {

SpanKernels Avx2SpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x

#endif
