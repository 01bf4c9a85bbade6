// Writing the front buffer of the Glide board as a PNG.
#pragma once

// False when there is no open board or the file cannot be written.
bool SaveFrontBufferPng(const char* path, int width, int height);
