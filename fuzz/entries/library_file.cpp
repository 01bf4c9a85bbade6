// The check of a renderer plug-in file and of the libraries it needs from
// its folder (the Glide layer) before the system loader maps them.
#include "app/plugin/library_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::library_file(const uint8_t* data, size_t size)
{
    std::string why;
    if (!CheckLibraryBytes(data, size, why))
        FuzzRequire(!why.empty(), "a refused library file says why");
    for (const std::string& name : NeededLibraries(data, size))
        FuzzRequire(name.size() < size, "a needed library's name lies inside the file");
}
