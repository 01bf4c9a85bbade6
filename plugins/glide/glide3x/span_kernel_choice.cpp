#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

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
#elif defined(__wasm_simd128__)
    return KernelSet::Wasm;
#endif
    return KernelSet::Scalar;
}

// Whether the processor whose best set is `best` runs `set`: on x86 the
// sets up to the best; on WebAssembly its own set and, where the build
// translates them, the SSE2 kernels.
bool Runs(KernelSet set, KernelSet best)
{
    if (set == KernelSet::Scalar || set == best)
        return true;
#if defined(__wasm_simd128__)
#if defined(__SSE2__)
    return set == KernelSet::Sse2;
#else
    return false;
#endif
#else
    return set != KernelSet::Wasm && static_cast<int>(set) < static_cast<int>(best);
#endif
}

std::string KernelSetList()
{
    std::string list;
    for (const KernelSetName& entry : kKernelSetNames)
        list += (list.empty() ? "" : ", ") + std::string(entry.name);
    return list;
}

// What GLIDE3X_SIMD asks for where the processor runs it, else the best
// set; a name of no set is reported.
KernelSet RequestedKernelSet(KernelSet best)
{
    const char* env = std::getenv("GLIDE3X_SIMD");
    if (!env || !*env)
        return best;
    KernelSet wanted = best;
    if (!KernelSetNamed(env, wanted)) {
        std::fprintf(stderr, "glide3x: GLIDE3X_SIMD=%s names no kernel set (%s); using the best one\n", env,
                     KernelSetList().c_str());
        return best;
    }
    return Runs(wanted, best) ? wanted : best;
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
// AVX-512, then AVX2, then SSE2, then scalar (WebAssembly's: then scalar).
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
    case KernelSet::Wasm: kernels = WasmSpanKernels(p); break;
    case KernelSet::Scalar: break;
    }
    FillGaps(kernels, choice.narrow);
    return choice;
}

}  // namespace glide3x
