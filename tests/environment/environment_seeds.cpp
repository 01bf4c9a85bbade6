/*
 * Repeats the program's two std::rand draws and searches upward from seed 1.
 */
#include "tests/environment/environment_seeds.h"

#include <cstdlib>

SeededEnvironment EnvironmentOfSeed(unsigned seed)
{
    std::srand(seed);
    const int sky = std::rand() % 4;
    const int ground = std::rand() % 4;
    return {seed, ground, sky};
}

unsigned SeedFor(int ground, int sky)
{
    // Both arguments must be 0 to 3, the range of rand() % 4, for the search to end.
    for (unsigned seed = 1;; ++seed) {
        const SeededEnvironment e = EnvironmentOfSeed(seed);
        if (e.ground == ground && e.sky == sky)
            return seed;
    }
}

int SkyColour(int sky)
{
    static const int colours[4] = {0xBAD6F2, 0x515262, 0x49525A, 0xDBB596};
    return colours[sky];
}
