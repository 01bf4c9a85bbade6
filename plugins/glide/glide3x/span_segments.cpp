/*
 * Turns the planes' S, T and Q at a chunk's segment ends into the texel cursors the kernels step,
 * in three passes over one shared SegmentEnds. DivideEnds writes invQ, s and t; ChooseEndLevels
 * reads those and writes level and magnified; SegmentCursors reads s, t, level and invSteps and
 * writes the pieces. So the passes run in that order, and level must be filled in by the caller
 * when ChooseEndLevels is skipped. The SSE2 half works in groups of four and the other half calls
 * the one-at-a-time helpers, so a change to the arithmetic of either must be made in both.
 */
#include "span_segments.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glide3x {

#if defined(__SSE2__)

namespace {

// Comparisons and selects only, no minps or maxps, so that every lane
// takes the branch the scalar code takes, NaN included.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline __m128i SelectInt(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

inline __m128 Floor4(__m128 v)
{
    const __m128 magnitude = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    // False for NaN and for values too big to convert, so those lanes return v and their
    // meaningless integer conversion is dropped.
    const __m128 small = _mm_cmplt_ps(magnitude, _mm_set1_ps(kIntegral));
    const __m128 i = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
    const __m128 floored = Select(_mm_cmpgt_ps(i, v), _mm_sub_ps(i, _mm_set1_ps(1.0f)), Select(_mm_cmpeq_ps(i, v), v, i));
    return Select(small, floored, v);
}

inline __m128 LimitTexel4(__m128 v)
{
    const __m128 top = _mm_set1_ps(kTexelLimit), bottom = _mm_set1_ps(-kTexelLimit);
    // NaN fails the outer comparison and so becomes the lower limit; swapping the two tests would
    // send it to the upper one.
    return Select(_mm_cmpgt_ps(v, bottom), Select(_mm_cmplt_ps(v, top), v, top), bottom);
}

}  // namespace

void DivideEnds(SegmentEnds& e, int from, int to)
{
    const __m128 minQ = _mm_set1_ps(kMinQ), one = _mm_set1_ps(1.0f);
    for (int i = from; i < to; i += 4) {
        // Unaligned loads, because a chunk starts at end 1: end 0 is already done.
        const __m128 q = _mm_loadu_ps(e.Q + i);
        // std::max(q, kMinQ): kMinQ only where q is below it.
        const __m128 invQ = _mm_div_ps(one, Select(_mm_cmplt_ps(q, minQ), minQ, q));
        _mm_storeu_ps(e.invQ + i, invQ);
        _mm_storeu_ps(e.s + i, _mm_mul_ps(_mm_loadu_ps(e.S + i), invQ));
        _mm_storeu_ps(e.t + i, _mm_mul_ps(_mm_loadu_ps(e.T + i), invQ));
    }
}

void ChooseEndLevels(const Pipeline& p, const TexGradients& g, SegmentEnds& e, int from, int to)
{
    const __m128 texelsPerUnit = _mm_set1_ps(p.texture.texelsPerUnit);
    const __m128 sdx = _mm_set1_ps(g.sdx), sdy = _mm_set1_ps(g.sdy), tdx = _mm_set1_ps(g.tdx);
    const __m128 tdy = _mm_set1_ps(g.tdy), qdx = _mm_set1_ps(g.qdx), qdy = _mm_set1_ps(g.qdy);
    const __m128i lastLevel = _mm_set1_epi32(p.texture.levelCount - 1), zero = _mm_setzero_si128();
    for (int i = from; i < to; i += 4) {
        const __m128 s = _mm_loadu_ps(e.s + i), t = _mm_loadu_ps(e.t + i);
        // By the quotient rule the change of s = S / q per pixel is (dS - s dq) / q; k holds the 1
        // / q and the scale to texels.
        const __m128 k = _mm_mul_ps(texelsPerUnit, _mm_loadu_ps(e.invQ + i));
        const __m128 dsdx = _mm_mul_ps(_mm_sub_ps(sdx, _mm_mul_ps(s, qdx)), k);
        const __m128 dtdx = _mm_mul_ps(_mm_sub_ps(tdx, _mm_mul_ps(t, qdx)), k);
        const __m128 dsdy = _mm_mul_ps(_mm_sub_ps(sdy, _mm_mul_ps(s, qdy)), k);
        const __m128 dtdy = _mm_mul_ps(_mm_sub_ps(tdy, _mm_mul_ps(t, qdy)), k);
        const __m128 alongX = _mm_add_ps(_mm_mul_ps(dsdx, dsdx), _mm_mul_ps(dtdx, dtdx));
        const __m128 alongY = _mm_add_ps(_mm_mul_ps(dsdy, dsdy), _mm_mul_ps(dtdy, dtdy));
        // std::max(alongX, alongY): alongY only where alongX is below it.
        const __m128 rho2 = Select(_mm_cmplt_ps(alongX, alongY), alongY, alongX);
        // A NaN footprint fails this test too, so it counts as magnified and ends at level 0.
        const __m128i minified = _mm_castps_si128(_mm_cmpgt_ps(rho2, _mm_set1_ps(1.0f)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(e.magnified + i), _mm_andnot_si128(minified, _mm_set1_epi32(1)));
        // magnified is stored before this exit because it still chooses between the two filters
        // when there is only level 0.
        if (!p.mipmap) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(e.level + i), zero);
            continue;
        }
        // std::min(twice, kHugeFootprint): the limit only where it is below.
        const __m128 twice = _mm_mul_ps(_mm_set1_ps(2.0f), rho2), huge = _mm_set1_ps(kHugeFootprint);
        const __m128i bits = _mm_castps_si128(Select(_mm_cmplt_ps(huge, twice), huge, twice));
        // With rho2 = 16 (four texels a pixel), twice is 32 = 2^5, the exponent is 5 and the level
        // 5 >> 1 = 2. The shift is arithmetic, so negative exponents round down.
        const __m128i exponent = _mm_sub_epi32(_mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xFF)),
                                               _mm_set1_epi32(127));
        __m128i level = _mm_srai_epi32(exponent, 1);
        level = SelectInt(_mm_cmplt_epi32(level, zero), zero, level);
        level = SelectInt(_mm_cmpgt_epi32(level, lastLevel), lastLevel, level);
        // Magnified lanes went through the level arithmetic as well; the mask sets them to 0, as
        // the early return in ChooseLevel does.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(e.level + i), _mm_and_si128(minified, level));
    }
}

void SegmentCursors(const Pipeline& p, const SegmentEnds& e, int count, TexelPiece* pieces)
{
    const __m128 fixed = _mm_set1_ps(kTexelFixed);
    for (int j = 0; j < count; j += 4) {
        // The constants of each segment's level, lane by lane; mostly the
        // four segments have the same level.
        const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.level + j));
        const bool oneLevel = _mm_movemask_epi8(_mm_cmpeq_epi32(levels, _mm_shuffle_epi32(levels, 0))) == 0xFFFF;
        const SampledLevel* lv[4];
        // Levels past count are looked up too when count is no multiple of four, so they must hold
        // valid indices.
        for (int i = 0; i < 4; ++i)
            lv[i] = &p.texture.levels[e.level[j + i]];
        const auto lanes = [&lv, oneLevel](float SampledLevel::*field) {
            return oneLevel ? _mm_set1_ps(lv[0]->*field)
                            : _mm_set_ps(lv[3]->*field, lv[2]->*field, lv[1]->*field, lv[0]->*field);
        };
        const __m128 k = lanes(&SampledLevel::texelsPerUnit);
        __m128 s0 = _mm_mul_ps(_mm_loadu_ps(e.s + j), k), t0 = _mm_mul_ps(_mm_loadu_ps(e.t + j), k);
        // Loading from j + 1 puts each segment's end in the same lane as its start.
        __m128 s1 = _mm_mul_ps(_mm_loadu_ps(e.s + j + 1), k), t1 = _mm_mul_ps(_mm_loadu_ps(e.t + j + 1), k);
        if (!p.clampS) {
            // Both ends move by the start's whole repeats, so the distance between them stays.
            // With width 64, s0 = 130 and s1 = 138 the shift is 128, giving 2 and 10. The end may
            // lie beyond the first repeat.
            const __m128 shift = _mm_mul_ps(Floor4(_mm_mul_ps(s0, lanes(&SampledLevel::inverseWidth))), lanes(&SampledLevel::width));
            s0 = _mm_sub_ps(s0, shift);
            s1 = _mm_sub_ps(s1, shift);
        }
        if (!p.clampT) {
            const __m128 shift = _mm_mul_ps(Floor4(_mm_mul_ps(t0, lanes(&SampledLevel::inverseHeight))), lanes(&SampledLevel::height));
            t0 = _mm_sub_ps(t0, shift);
            t1 = _mm_sub_ps(t1, shift);
        }
        // Limited only after the wrap, or far repeats would collapse onto the limit. 4096 in 16.16
        // is 2^28, and the widest difference 2^29, so both fit an int32_t.
        s0 = LimitTexel4(s0);
        t0 = LimitTexel4(t0);
        s1 = LimitTexel4(s1);
        t1 = LimitTexel4(t1);
        const __m128 invSteps = _mm_loadu_ps(e.invSteps + j);
        alignas(16) int32_t cs[4], ct[4], cds[4], cdt[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cs), _mm_cvttps_epi32(_mm_mul_ps(s0, fixed)));
        _mm_store_si128(reinterpret_cast<__m128i*>(ct), _mm_cvttps_epi32(_mm_mul_ps(t0, fixed)));
        // Going from 2 to 10 over 16 pixels gives 0.5 texel a pixel, 32768 in 16.16. An invSteps
        // of 0, as for a one-pixel segment, gives a step of 0.
        _mm_store_si128(reinterpret_cast<__m128i*>(cds),
                        _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(s1, s0), invSteps), fixed)));
        _mm_store_si128(reinterpret_cast<__m128i*>(cdt),
                        _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(t1, t0), invSteps), fixed)));
        // Lanes past count are dropped, so pieces needs room for just count entries.
        for (int i = 0; i < 4 && j + i < count; ++i) {
            TexelPiece& piece = pieces[j + i];
            piece.s = cs[i];
            piece.t = ct[i];
            piece.ds = cds[i];
            piece.dt = cdt[i];
        }
    }
}

#else

void DivideEnds(SegmentEnds& e, int from, int to)
{
    for (int i = from; i < to; ++i) {
        e.invQ[i] = InverseQ(e.Q[i]);
        e.s[i] = e.S[i] * e.invQ[i];
        e.t[i] = e.T[i] * e.invQ[i];
    }
}

void ChooseEndLevels(const Pipeline& p, const TexGradients& g, SegmentEnds& e, int from, int to)
{
    for (int i = from; i < to; ++i) {
        bool magnified = false;
        // Unlike the four-lane loop, this one touches no end past to.
        e.level[i] = ChooseLevel(p, g, e.s[i], e.t[i], e.invQ[i], magnified);
        e.magnified[i] = magnified ? 1 : 0;
    }
}

void SegmentCursors(const Pipeline& p, const SegmentEnds& e, int count, TexelPiece* pieces)
{
    for (int j = 0; j < count; ++j)
        SetTexelCursor(p, p.texture.levels[e.level[j]], e.s[j], e.t[j], e.s[j + 1], e.t[j + 1], e.invSteps[j],
                       pieces[j]);
}

#endif

}  // namespace glide3x
