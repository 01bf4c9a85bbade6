// The libFuzzer target of one entry: VORNA_FUZZ_ENTRY names it.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VORNA_FUZZ_ENTRY(data, size);
    return 0;
}
