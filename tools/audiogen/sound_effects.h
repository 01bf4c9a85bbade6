// The game's four sound effects, synthesized: each a mono signal at
// kEffectRate Hz, scaled so its peak stays below full scale.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

constexpr int kEffectRate = 44100;

std::vector<int16_t> MenuClick();      // short, crisp tick of the menus
std::vector<int16_t> TagChime();       // bright rising chime when a tag is taken
std::vector<int16_t> Explosion();      // noise burst over a low rumble, about a second
std::vector<int16_t> PowerUp();        // rising, energetic sweep, about a second

}  // namespace audiogen
