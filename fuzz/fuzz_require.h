// What an entry checks of a reader's result beyond "no crash": a broken
// promise is reported and aborts, which libFuzzer and the suite count as a
// failure with this input.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void FuzzRequire(bool promiseKept, const char* promise)
{
    if (promiseKept)
        return;
    std::fprintf(stderr, "fuzz entry: broken promise: %s\n", promise);
    std::abort();
}
