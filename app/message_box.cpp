/*
 * Writes the failure to stderr before any box, since the box blocks until it is dismissed.
 */
#include "app/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {
bool boxesEnabled = true;
}

void SetMessageBoxesEnabled(bool enabled)
{
    boxesEnabled = enabled;
}

void ShowFailure(const char* text)
{
    std::fprintf(stderr, "vorna: %s\n", text);
    // Unset, empty or beginning with '0' keeps the box; "1" suppresses it.
    const char* quiet = std::getenv("VORNA_NO_MESSAGE_BOX");
    if (boxesEnabled && !(quiet && *quiet && *quiet != '0'))
        SDL_ShowSimpleMessageBox(0, "Vorna", text, nullptr);
}
