// A look at a shared-library file before it is handed to the system loader.
// The loader maps a library's segments straight from the file; one that was
// cut short (an interrupted copy) is mapped past its end, and the first
// touch of the missing part kills the process instead of failing the load.
// The same holds for each library it needs, such as the Glide layer beside
// the Glide plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False, with `why` (the cause), when the bytes are an ELF file whose file
// header, segment table, loadable segments or section table reach past
// their end. Anything that is not ELF passes: the loader judges it.
bool CheckLibraryBytes(const uint8_t* bytes, size_t size, std::string& why);

// The names in an ELF file's dynamic table: the libraries it needs
// (DT_NEEDED) and its run paths (DT_RPATH, DT_RUNPATH: lists of folders
// parted by colons), each in their order; all empty for anything else, or
// where the dynamic table or its strings lie outside the bytes.
struct DynamicNames {
    std::vector<std::string> needed;
    std::vector<std::string> rpath;
    std::vector<std::string> runpath;
};
DynamicNames ReadDynamicNames(const uint8_t* bytes, size_t size);
std::vector<std::string> NeededLibraries(const uint8_t* bytes, size_t size);

// The folders the loader searches, in its order, for what a library in
// `folder` with the dynamic names `names` needs: its DT_RPATH when it has no
// DT_RUNPATH, then `libraryPath` (LD_LIBRARY_PATH), then its DT_RUNPATH,
// with $ORIGIN standing for `folder`. The system's own folders that come
// after them are left out.
std::vector<std::string> LibrarySearchFolders(const DynamicNames& names, const std::string& folder,
                                              const char* libraryPath);

// False, with `why` naming the file and the cause, when `path` is not a
// plain file or fails CheckLibraryBytes, or when a library the loader would
// map for it from the folders it searches (LibrarySearchFolders, for every
// library in turn) does.
bool IsCompleteLibraryFile(const std::string& path, std::string& why);
