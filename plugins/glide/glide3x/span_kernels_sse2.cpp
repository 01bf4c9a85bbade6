// The vector kernels on SSE2, four pixels at a time.
#include <emmintrin.h>

#include "span_kernel.h"

namespace glide3x {

SpanKernels Sse2SpanKernels(const Pipeline&) { return {}; }

}  // namespace glide3x
