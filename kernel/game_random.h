// The game's random numbers: one process-wide sequence, seeded once per
// game, that every draw of the game takes from. It is the additive lagged
// Fibonacci generator (lags 3 and 31, seeded by a minimal-standard Lehmer
// sequence) whose numbers the game's pictures and recorded runs were made
// with, so a seed gives the same game on every platform and C library.
#pragma once

#include <cstdint>

// Starts the sequence anew from `seed` (0 counts as 1).
void SeedGameRandom(unsigned seed);

// The next number of the sequence, 0 ..= kGameRandomMax.
int GameRandom();

constexpr int kGameRandomMax = 0x7fffffff;
