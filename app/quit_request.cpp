/*
 * Queues SDL_QUIT, so events already waiting are handled first.
 */
#include "app/quit_request.h"

#include <SDL.h>

void PostQuitRequest()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
