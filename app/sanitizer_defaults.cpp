// Sanitizer builds only: the run-time options every program of the project
// starts with, so a sanitized game or test gives the same verdict however it
// is started. Options in the environment still take precedence.
//
// Leaks inside system libraries that the program cannot free (the display
// and GL drivers, X, D-Bus, fontconfig) are not the program's; its own code
// is never listed here.

extern "C" {

__attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libfontconfig\n";
}

__attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

__attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1";
}

__attribute__((visibility("default"))) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

}  // extern "C"
