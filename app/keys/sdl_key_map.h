// Translation of SDL key codes to the game's virtual-key codes.
#pragma once

#include <SDL.h>

// -1 for keys the game has no code for.
int VirtualKeyFromSdl(SDL_Keycode key);
