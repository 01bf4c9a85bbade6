/*
 * Writes inputs into a folder named after the process id, made on first use and removed at normal
 * exit.
 */
#include "fuzz/fuzz_input_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path folder;

void RemoveFolder()
{
    // The error code keeps a failed removal from throwing during exit.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

const std::filesystem::path& ProcessFolder()
{
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec) / ("vorna-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "fuzz entry: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
            std::abort();
        }
        std::atexit(RemoveFolder);
    }
    return folder;
}

}  // namespace

const std::string& WriteFuzzInputFile(const uint8_t* data, size_t size, const char* name)
{
    static std::string path;
    // The returned reference is to this one string, so the next call changes it; the same name
    // also overwrites the earlier file.
    path = (ProcessFolder() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing first flushes the buffer, so a late write error is seen by the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz entry: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}
