// The vector kernels on WebAssembly's 128-bit SIMD, four pixels at a time,
// written for its own instructions: a native 32-bit multiply, 16-bit dot
// products, byte-by-byte widening multiplies for the filter and lane loads
// for the texel look-ups (a texel and its right-hand neighbour in one 64-bit
// load where they are next to each other). Built only for WebAssembly with
// SIMD.
#include "span_kernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "span_kernels_vector.h"

namespace glide3x {

namespace {

struct Wasm {
    using T = v128_t;
    static constexpr int kLanes = 4;

    static T Zero() { return wasm_i32x4_const(0, 0, 0, 0); }
    static T Set1(int32_t v) { return wasm_i32x4_splat(v); }
    static T LaneIndex() { return wasm_i32x4_const(0, 1, 2, 3); }
    static T Load(const int32_t* p) { return wasm_v128_load(p); }
    static void Store(int32_t* p, T v) { wasm_v128_store(p, v); }
    static T LoadFloatBits(const float* p) { return wasm_v128_load(p); }
    static T Load16(const uint16_t* p) { return wasm_u32x4_load16x4(p); }
    static void Store16(uint16_t* p, T v)
    {
        // Every lane holds a 16-bit value: the unsigned narrowing keeps it.
        wasm_v128_store64_lane(p, wasm_u16x8_narrow_i32x4(v, v), 0);
    }
    static T Add(T a, T b) { return wasm_i32x4_add(a, b); }
    static T Sub(T a, T b) { return wasm_i32x4_sub(a, b); }
    static T And(T a, T b) { return wasm_v128_and(a, b); }
    static T Or(T a, T b) { return wasm_v128_or(a, b); }
    static T AndNot(T a, T b) { return wasm_v128_andnot(b, a); }  // ~a & b
    template <int N>
    static T Srli(T a) { return wasm_u32x4_shr(a, N); }
    template <int N>
    static T Srai(T a) { return wasm_i32x4_shr(a, N); }
    template <int N>
    static T Slli(T a) { return wasm_i32x4_shl(a, N); }
    static T Sll(T a, int n) { return wasm_i32x4_shl(a, static_cast<uint32_t>(n)); }
    // Both values fit 16 signed bits: the upper halves are their signs, and
    // the second one's is 0, so the dot product of the halves is the product.
    static T Mul16(T a, T b) { return wasm_i32x4_dot_i16x8(a, b); }
    static T MulLow32(T a, T b) { return wasm_i32x4_mul(a, b); }
    static T CmpLt(T a, T b) { return wasm_i32x4_lt(a, b); }
    static T CmpEq(T a, T b) { return wasm_i32x4_eq(a, b); }
    static T Select(T mask, T a, T b) { return wasm_v128_bitselect(a, b, mask); }
    static T Min(T a, T b) { return wasm_i32x4_min(a, b); }
    static T Max(T a, T b) { return wasm_i32x4_max(a, b); }
    static bool None(T mask) { return !wasm_v128_any_true(mask); }

    static T Gather(const uint32_t* base, T index)
    {
        T v = wasm_v128_load32_zero(base + wasm_i32x4_extract_lane(index, 0));
        v = wasm_v128_load32_lane(base + wasm_i32x4_extract_lane(index, 1), v, 1);
        v = wasm_v128_load32_lane(base + wasm_i32x4_extract_lane(index, 2), v, 2);
        return wasm_v128_load32_lane(base + wasm_i32x4_extract_lane(index, 3), v, 3);
    }
    static T Gather16(const uint16_t* base, T index)
    {
        // Into the low half of each 32-bit lane, the upper half staying 0.
        T v = Zero();
        v = wasm_v128_load16_lane(base + wasm_i32x4_extract_lane(index, 0), v, 0);
        v = wasm_v128_load16_lane(base + wasm_i32x4_extract_lane(index, 1), v, 2);
        v = wasm_v128_load16_lane(base + wasm_i32x4_extract_lane(index, 2), v, 4);
        return wasm_v128_load16_lane(base + wasm_i32x4_extract_lane(index, 3), v, 6);
    }

    // A lane's value (below 256) in each of its four bytes.
    static T EveryByte(T v) { return wasm_i8x16_shuffle(v, v, 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12); }

    // Bilinear filter of the four texels of each lane with 4-bit weights:
    // each column weighted down its two rows straight from the texels'
    // bytes, then the two columns across, as 16-bit channels (pixels 0 and 1
    // in the low half, 2 and 3 in the high one). No sum exceeds 255 x 256.
    static T Filter(T t00, T t10, T t01, T t11, T fx, T fy)
    {
        const T sixteen = wasm_i8x16_splat(16);
        const T wx = EveryByte(fx), wy = EveryByte(fy);
        const T ix = wasm_i8x16_sub(sixteen, wx), iy = wasm_i8x16_sub(sixteen, wy);
        const T leftLow = wasm_i16x8_add(wasm_u16x8_extmul_low_u8x16(t00, iy), wasm_u16x8_extmul_low_u8x16(t01, wy));
        const T rightLow = wasm_i16x8_add(wasm_u16x8_extmul_low_u8x16(t10, iy), wasm_u16x8_extmul_low_u8x16(t11, wy));
        const T leftHigh =
            wasm_i16x8_add(wasm_u16x8_extmul_high_u8x16(t00, iy), wasm_u16x8_extmul_high_u8x16(t01, wy));
        const T rightHigh =
            wasm_i16x8_add(wasm_u16x8_extmul_high_u8x16(t10, iy), wasm_u16x8_extmul_high_u8x16(t11, wy));
        const T low = wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(leftLow, wasm_u16x8_extend_low_u8x16(ix)),
                                                    wasm_i16x8_mul(rightLow, wasm_u16x8_extend_low_u8x16(wx))),
                                     8);
        const T high = wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(leftHigh, wasm_u16x8_extend_high_u8x16(ix)),
                                                     wasm_i16x8_mul(rightHigh, wasm_u16x8_extend_high_u8x16(wx))),
                                      8);
        return wasm_u8x16_narrow_i16x8(low, high);
    }

    // The texels at index and index + 1 of every lane, each pair one 64-bit
    // read: the left-hand ones in the first vector, the right-hand ones in
    // the second.
    static void GatherPairs(const uint32_t* base, T index, T& left, T& right)
    {
        T low = wasm_v128_load64_zero(base + wasm_i32x4_extract_lane(index, 0));
        low = wasm_v128_load64_lane(base + wasm_i32x4_extract_lane(index, 1), low, 1);
        T high = wasm_v128_load64_zero(base + wasm_i32x4_extract_lane(index, 2));
        high = wasm_v128_load64_lane(base + wasm_i32x4_extract_lane(index, 3), high, 1);
        left = wasm_i32x4_shuffle(low, high, 0, 2, 4, 6);
        right = wasm_i32x4_shuffle(low, high, 1, 3, 5, 7);
    }

    // Filter where every lane's right-hand texels follow its left-hand ones.
    static T FilterPairs(const uint32_t* base, T index0, T index1, T fx, T fy)
    {
        T t00, t10, t01, t11;
        GatherPairs(base, index0, t00, t10);
        GatherPairs(base, index1, t01, t11);
        return Filter(t00, t10, t01, t11, fx, fy);
    }
};

}  // namespace

SpanKernels WasmSpanKernels(const Pipeline& p) { return VectorKernels<Wasm>(p); }

}  // namespace glide3x

#else

namespace glide3x {

SpanKernels WasmSpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x

#endif
