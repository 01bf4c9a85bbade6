// Writing a screenshot file.
#pragma once

#include <cstdint>
#include <vector>

// Writes width x height RGB pixels, top row first, as a PNG. False when the
// file cannot be written.
bool WriteRgbPng(const char* path, int width, int height, const std::vector<uint8_t>& rgb);

// Turns rows stored bottom row first (as OpenGL reads them) into top row
// first, in place.
void FlipRows(std::vector<uint8_t>& rgb, int width, int height);
