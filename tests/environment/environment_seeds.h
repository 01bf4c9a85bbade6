// Seeds for the sixteen start-up environments: the program draws the sky
// set first and the ground type second from the seeded generator.
#pragma once

struct SeededEnvironment {
    unsigned seed;
    int ground;
    int sky;
};

// The environment a seed gives at start-up.
SeededEnvironment EnvironmentOfSeed(unsigned seed);

// The smallest seed from 1 that gives (ground, sky).
unsigned SeedFor(int ground, int sky);

// Clear colour 0xRRGGBB of a sky set.
int SkyColour(int sky);
