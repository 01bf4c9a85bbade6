// The vector kernels on SSE2, four pixels at a time.
#include "span_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "span_kernels_vector.h"

namespace glide3x {

namespace {

// Supplies the four-lane SSE2 operations from which VectorKernels builds its span kernels. Pixels
// and depths are widened from 16 bits to 32-bit lanes, shaded there, and narrowed again on
// storing. Comparisons yield lanes of all ones or all zeros, which Select and None rely on. The
// struct holds no state, and a build without SSE2 gets an empty kernel set instead.
struct Sse2 {
    using T = __m128i;
    static constexpr int kLanes = 4;

    static T Zero() { return _mm_setzero_si128(); }
    static T Set1(int32_t v) { return _mm_set1_epi32(v); }
    static T LaneIndex() { return _mm_set_epi32(3, 2, 1, 0); }
    // The address must be 16-byte aligned, as for Store and LoadFloatBits; Load16 and Store16 take
    // any pixel position.
    static T Load(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(int32_t* p, T v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    // Keeps the float's bit pattern without converting it, since DepthCodes does integer
    // arithmetic on those bits.
    static T LoadFloatBits(const float* p) { return _mm_castps_si128(_mm_load_ps(p)); }
    static T Load16(const uint16_t* p)
    {
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), Zero());
    }
    static void Store16(uint16_t* p, T v)
    {
        // Sign-extended from 16 bits, the signed pack keeps every value.
        const T low = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        // Without the sign extension 0xFFFF would saturate to 0x7FFF; as -1 it packs back to
        // 0xFFFF.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(low, low));
    }
    static T Add(T a, T b) { return _mm_add_epi32(a, b); }
    static T Sub(T a, T b) { return _mm_sub_epi32(a, b); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }  // ~a & b
    template <int N>
    static T Srli(T a) { return _mm_srli_epi32(a, N); }
    template <int N>
    static T Srai(T a) { return _mm_srai_epi32(a, N); }
    template <int N>
    static T Slli(T a) { return _mm_slli_epi32(a, N); }
    static T Sll(T a, int n) { return _mm_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    // Multiplies both 16-bit halves and adds the products. The upper half of b is 0, so a's sign
    // half adds nothing: -3 * 5 gives -15 + (-1 * 0).
    static T Mul16(T a, T b) { return _mm_madd_epi16(a, b); }
    static T MulLow32(T a, T b)
    {
        // SSE2 multiplies the even lanes and the odd ones apart.
        const T even = _mm_mul_epu32(a, b);
        const T odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        // 0x08 brings the low words of both products together, and the unpack interleaves them
        // back into lane order 0, 1, 2, 3.
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
    }
    static T CmpLt(T a, T b) { return _mm_cmplt_epi32(a, b); }
    static T CmpEq(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    static T Select(T mask, T a, T b) { return Or(And(mask, a), AndNot(mask, b)); }
    static T Min(T a, T b) { return Select(CmpLt(a, b), a, b); }
    static T Max(T a, T b) { return Select(CmpLt(a, b), b, a); }
    static bool None(T mask) { return _mm_movemask_epi8(mask) == 0; }

    static T Gather(const uint32_t* base, T index)
    {
        alignas(16) int32_t i[kLanes];
        Store(i, index);
        // The arguments run from the highest lane down, so i[0] lands in lane 0.
        return _mm_set_epi32(static_cast<int32_t>(base[i[3]]), static_cast<int32_t>(base[i[2]]),
                             static_cast<int32_t>(base[i[1]]), static_cast<int32_t>(base[i[0]]));
    }
    static T Gather16(const uint16_t* base, T index)
    {
        alignas(16) int32_t i[kLanes];
        Store(i, index);
        return _mm_set_epi32(base[i[3]], base[i[2]], base[i[1]], base[i[0]]);
    }

    // Bilinear filter of the four texels of each lane with 4-bit weights:
    // channels as 16-bit values, two pixels in each half.
    static T Filter(T t00, T t10, T t01, T t11, T fx, T fy)
    {
        const T zero = Zero();
        const T sixteen = _mm_set1_epi16(16);
        const T wx = Or(fx, Slli<16>(fx)), wy = Or(fy, Slli<16>(fy));
        // Doubling each lane gives a pixel's weight to all four of its 16-bit channels.
        const T wxLow = _mm_unpacklo_epi32(wx, wx), wxHigh = _mm_unpackhi_epi32(wx, wx);
        const T wyLow = _mm_unpacklo_epi32(wy, wy), wyHigh = _mm_unpackhi_epi32(wy, wy);
        const auto half = [&](T a, T b, T c, T d, T x, T y) {
            const T ix = _mm_sub_epi16(sixteen, x), iy = _mm_sub_epi16(sixteen, y);
            const T top = _mm_add_epi16(_mm_mullo_epi16(a, ix), _mm_mullo_epi16(b, x));
            const T bottom = _mm_add_epi16(_mm_mullo_epi16(c, ix), _mm_mullo_epi16(d, x));
            // The weights total 256, so a sum peaks at 255 * 256 = 65280 and needs the unsigned
            // shift. With a = 100, b = 200, x = 4, y = 0: top is 2000, times 16 is 32000, giving
            // 125.
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iy), _mm_mullo_epi16(bottom, y)), 8);
        };
        const T low = half(_mm_unpacklo_epi8(t00, zero), _mm_unpacklo_epi8(t10, zero), _mm_unpacklo_epi8(t01, zero),
                           _mm_unpacklo_epi8(t11, zero), wxLow, wyLow);
        const T high = half(_mm_unpackhi_epi8(t00, zero), _mm_unpackhi_epi8(t10, zero),
                            _mm_unpackhi_epi8(t01, zero), _mm_unpackhi_epi8(t11, zero), wxHigh, wyHigh);
        return _mm_packus_epi16(low, high);
    }
};

}  // namespace

// The set is also empty for a depth test other than GR_CMP_LESS or a blend mode VectorKernels does
// not handle.
SpanKernels Sse2SpanKernels(const Pipeline& p) { return VectorKernels<Sse2>(p); }

}  // namespace glide3x

#else

namespace glide3x {

SpanKernels Sse2SpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x

#endif
