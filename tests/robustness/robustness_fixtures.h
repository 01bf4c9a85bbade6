// Valid inputs that the damage starts from, and the fields of each format
// that make its reader size or count things.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/mutator.h"

// .mip files: a 1 x 1, an 8 x 8 with its whole chain, a 16 x 8 of one
// level, a 4 x 32 of three levels, and the game's own font.
std::vector<Bytes> SeedMipFiles();
// levels, width, height, size.
std::vector<SizeField> MipSizeFields();
// A header alone; the size field is written as given.
Bytes MipHeader(int levels, int width, int height, uint32_t sizeField);

// A generated data file of the build (relative to the data folder).
std::string DataFile(const std::string& relative);

// WAV: RIFF size, fmt size, format, channels, rate, byte rate, block
// alignment, bits, data size of a canonical 44-byte header.
std::vector<SizeField> WavSizeFields();
// XM: header size, song length, restart, channels, patterns, instruments,
// and the first pattern's header and data sizes.
std::vector<SizeField> XmSizeFields(const Bytes& module);
