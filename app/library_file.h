// A look at a shared-library file before it is handed to the system loader.
// The loader maps a library's segments straight from the file; one that was
// cut short (an interrupted copy) is mapped past its end, and the first
// touch of the missing part kills the process instead of failing the load.
#pragma once

#include <string>
#include <string_view>

// False, with `why`, when `path` is not a regular file, or is an ELF file
// whose loadable segments reach past its end. Anything else (another kind
// of library file included) is left to the loader to judge.
bool IsCompleteLibraryFile(const std::string& path, std::string& why);

// The same check of a file's whole contents held in memory; `name` names the
// file in `why`.
bool IsCompleteLibraryImage(std::string_view bytes, const std::string& name, std::string& why);
