// How far an XM module's own headers say it reaches: the song header, each
// pattern's packed data, each instrument with its sample headers and sample
// data, one after another. A file that ends before that point was cut short;
// the module player would play what is left without a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The number of bytes the headers account for, when `bytes` begin like an
// XM module of version 1.04; nothing for anything else. Headers that lie past
// the end are counted as far as they are known, so a cut file always gives
// more than its size.
std::optional<uint64_t> XmExtent(const uint8_t* bytes, size_t size);
