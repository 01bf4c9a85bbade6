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

// The names of the libraries an ELF file says it needs (its DT_NEEDED
// entries), in their order; empty for anything else, or where the dynamic
// table or its strings lie outside the bytes.
std::vector<std::string> NeededLibraries(const uint8_t* bytes, size_t size);

// False, with `why` naming the file and the cause, when `path` is not a
// plain file or fails CheckLibraryBytes, or when a library it needs that
// sits in its folder does.
bool IsCompleteLibraryFile(const std::string& path, std::string& why);
