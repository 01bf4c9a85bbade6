#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "span_kernels.h"

namespace glide3x {

namespace {

std::atomic<KernelSet> selected{KernelSet::Scalar};

// AVX-512 needs its F, BW and DQ parts; SSE2 is there on every x86-64.
KernelSet BestKernelSet()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq"))
        return KernelSet::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return KernelSet::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return KernelSet::Sse2;
#elif defined(__wasm_simd128__) && defined(__SSE2__)
    return KernelSet::Sse2;  // WebAssembly SIMD, through the SSE2 intrinsics
#endif
    return KernelSet::Scalar;
}

// What GLIDE3X_SIMD asks for, never more than the processor has; a name of
// no set is reported and the best set used.
KernelSet RequestedKernelSet(KernelSet best)
{
    const char* env = std::getenv("GLIDE3X_SIMD");
    if (!env || !*env)
        return best;
    KernelSet wanted = best;
    if (!KernelSetNamed(env, wanted)) {
        std::fprintf(stderr,
                     "glide3x: GLIDE3X_SIMD=%s names no kernel set (scalar, sse2, avx2, avx512); using the best one\n",
                     env);
        return best;
    }
    return static_cast<int>(wanted) < static_cast<int>(best) ? wanted : best;
}

void FillGaps(SpanKernels& kernels, const SpanKernels& fallback)
{
    if (!kernels.flat)
        kernels.flat = fallback.flat;
    if (!kernels.point)
        kernels.point = fallback.point;
    if (!kernels.bilinear)
        kernels.bilinear = fallback.bilinear;
}

}  // namespace

void SelectKernelSet() { selected.store(RequestedKernelSet(BestKernelSet()), std::memory_order_relaxed); }

KernelSet CurrentKernelSet() { return selected.load(std::memory_order_relaxed); }

// The set in use, each state it lacks taken from the next narrower set:
// AVX-512, then AVX2, then SSE2, then scalar.
KernelChoice ChooseSpanKernels(const Pipeline& p)
{
    KernelChoice choice{{}, ScalarSpanKernels(p)};
    SpanKernels& kernels = choice.wide;
    switch (CurrentKernelSet()) {
    case KernelSet::Avx512:
        kernels = Avx512SpanKernels(p);
        FillGaps(kernels, Avx2SpanKernels(p));
        FillGaps(kernels, Sse2SpanKernels(p));
        break;
    case KernelSet::Avx2:
        kernels = Avx2SpanKernels(p);
        FillGaps(kernels, Sse2SpanKernels(p));
        break;
    case KernelSet::Sse2: kernels = Sse2SpanKernels(p); break;
    case KernelSet::Scalar: break;
    }
    FillGaps(kernels, choice.narrow);
    return choice;
}

}  // namespace glide3x
