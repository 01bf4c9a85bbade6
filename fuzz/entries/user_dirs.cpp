// The user-dirs.dirs file that names the pictures folder for screenshots.
#include "app/saved/user_folders.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::user_dirs(const uint8_t* data, size_t size)
{
    const std::optional<std::string> folder =
        PicturesFolderFromUserDirs(std::string_view(reinterpret_cast<const char*>(data), size), "/home/player");
    FuzzRequire(!folder || (!folder->empty() && folder->front() == '/'), "the pictures folder is an absolute path");
}
