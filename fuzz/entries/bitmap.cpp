// The banner and icon bitmaps: the check in front of SDL's reader, then the
// reader itself on what the check let through (as the setup window and the
// main window do), so a check that lets a huge picture through shows as an
// allocation over the fuzzer's limit.
#include <SDL.h>

#include "app/bitmap_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_input_file.h"

void fuzz_entry::bitmap(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInputFile(data, size, "icon.bmp");
    if (!IsPlausibleBitmapFile(path.c_str()))
        return;
    SDL_FreeSurface(SDL_LoadBMP(path.c_str()));
}
