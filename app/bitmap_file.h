// A look at a .bmp file's header before SDL reads it. SDL sizes the picture
// from the header alone, so a damaged one that claims 30000 x 30000 pixels
// makes it allocate and clear gigabytes before it finds the file too short.
#pragma once

// Largest side accepted; the banner and the icon are far smaller.
constexpr int kLargestBitmapSide = 4096;

// False when the file at `path` (a native path) cannot be read, is not a
// BMP, claims a side of 0 or over kLargestBitmapSide, or (uncompressed)
// holds fewer bytes than its pixels need.
bool IsPlausibleBitmapFile(const char* path);
