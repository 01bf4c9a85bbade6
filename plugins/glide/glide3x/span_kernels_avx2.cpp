// The vector kernels on AVX2, eight pixels at a time.
#include <immintrin.h>

#include "span_kernel.h"

namespace glide3x {

SpanKernels Avx2SpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x
