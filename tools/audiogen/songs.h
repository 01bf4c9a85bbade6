// The five pieces of the game's music, in track order (track 1 first).
#pragma once

#include <vector>

#include "tools/audiogen/composer.h"

namespace audiogen {

std::vector<Song> GameSongs();

}  // namespace audiogen
