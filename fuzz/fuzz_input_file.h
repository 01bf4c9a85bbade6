// For readers that take only a file name: the input written to a file in a
// folder of this process's own under the temporary folder (removed at exit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path of the file now holding the `size` bytes; aborts when it cannot
// be written.
const std::string& WriteFuzzInputFile(const uint8_t* data, size_t size, const char* name);
