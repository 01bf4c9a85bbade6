// The check of a renderer plug-in file and of the libraries it needs from
// the folders the loader searches (the Glide layer) before the system
// loader maps them.
#include "app/plugin/library_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::library_file(const uint8_t* data, size_t size)
{
    std::string why;
    if (!CheckLibraryBytes(data, size, why))
        FuzzRequire(!why.empty(), "a refused library file says why");
    const DynamicNames names = ReadDynamicNames(data, size);
    for (const auto* list : {&names.needed, &names.rpath, &names.runpath})
        for (const std::string& name : *list)
            FuzzRequire(name.size() < size, "a name of the dynamic table lies inside the file");
    for (const std::string& folder : LibrarySearchFolders(names, "/plugin", "/a::/b"))
        FuzzRequire(!folder.empty(), "every search folder names a folder");
}
