// Leaks one block on purpose, so that the sanitizer build can show its leak
// checker still reports a leak with the project's own sanitizer defaults.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void* volatile g_lost;
}

int main()
{
    char* block = static_cast<char*>(std::malloc(4096));
    std::memset(block, 1, 4096);
    g_lost = block;
    g_lost = nullptr;
    std::puts("leaked one block");
    return 0;
}
