// The check of a renderer plug-in file (and the Glide layer beside it)
// before the system loader maps it.
#include "app/library_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::library_file(const uint8_t* data, size_t size)
{
    std::string why;
    if (!IsCompleteLibraryImage(std::string_view(reinterpret_cast<const char*>(data), size), "plugin.so", why))
        FuzzRequire(why.rfind("plugin.so ", 0) == 0, "a refused library file is named and said why");
}
