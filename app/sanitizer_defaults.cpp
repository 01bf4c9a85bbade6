// Sanitizer builds only: the run-time options every program of the project
// starts with, so a sanitized game or test gives the same verdict however it
// is started. Options in the environment still take precedence.
//
// Leaks inside system libraries that the program cannot free (the display
// and GL drivers, X, D-Bus, fontconfig) are not the program's; its own code
// is never listed here.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// The system libraries whose leaks are not the program's.
constexpr const char* kLeakingSystemLibraries[] = {"libGLX_mesa", "libgallium",  "libLLVM", "swrast_dri",
                                                   "libEGL_mesa", "libdbus",     "libX11",  "libfontconfig"};

bool IsLeakingSystemLibrary(const char* path)
{
    for (const char* name : kLeakingSystemLibraries)
        if (path && std::strstr(path, name))
            return true;
    return false;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    static char text[512] = {};
    if (text[0] == '\0') {
        for (const char* name : kLeakingSystemLibraries) {
            std::strncat(text, "leak:", sizeof text - std::strlen(text) - 1);
            std::strncat(text, name, sizeof text - std::strlen(text) - 1);
            std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
        }
    }
    return text;
}

// A leak is matched to its library by the addresses of its allocation's
// stack, which mean nothing once the library is unloaded: SDL unloads the
// GL drivers when its video system ends, before the leak check at exit. So
// those libraries stay loaded; every other library is unloaded as usual.
__attribute__((visibility("default"))) int dlclose(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && IsLeakingSystemLibrary(map->l_name))
        return 0;
    using Close = int (*)(void*);
    static const Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    return realClose ? realClose(handle) : 0;
}

// The runtime's __tls_get_addr interceptor may take a dynamic TLS block for
// an old glibc's by its address alone and read the words before it; with a
// driver that allocates dynamic TLS (llvmpipe, loaded with dlopen) the leak
// checker's tracer then faults at exit wherever a block happens to land.
// The interceptor serves only leaks held in dynamic TLS, which this program
// never makes, so it stays off for every sanitized run.
#define VORNA_TLS_INTERCEPT_OFF "intercept_tls_get_addr=0"

__attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0:" VORNA_TLS_INTERCEPT_OFF;
}

__attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:" VORNA_TLS_INTERCEPT_OFF;
}

__attribute__((visibility("default"))) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

}  // extern "C"
