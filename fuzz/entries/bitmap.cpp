// The banner and icon bitmaps: the check in front of SDL's reader, then the
// reader itself on the bytes the check let through (as LoadBitmapFile does
// for the setup window and the main window), so that a check letting a huge
// picture through shows as an allocation over the fuzzer's limit.
#include <SDL.h>

#include "app/bitmap_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::bitmap(const uint8_t* data, size_t size)
{
    std::string why;
    if (!CheckBitmapBytes(data, size, why)) {
        FuzzRequire(!why.empty(), "a refused bitmap says why");
        return;
    }
    SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (picture)
        FuzzRequire(picture->w <= kLargestBitmapSide && picture->h <= kLargestBitmapSide &&
                        static_cast<int64_t>(picture->pitch) * picture->h <= kLargestBitmapPixelBytes,
                    "the picture SDL makes of a checked bitmap stays within the bounds");
    SDL_FreeSurface(picture);
}
