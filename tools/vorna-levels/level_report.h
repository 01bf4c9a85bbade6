// What a player wants to know of each level of a level file: its counts,
// whether it can be played, and how long the shortest walk over every tag is.
#pragma once

#include <string>

#include "game/level_file.h"

struct LevelReport {
    std::string name;  // the stored name without leading and trailing blanks
    int tags = 0;
    int blueTags = 0;
    int pens = 0;
    bool playable = false;
    std::string problem;  // why it cannot be played
    int tourCells = 0;    // cells rolled from the start over every tag
    bool tourExact = true;  // false: tourCells is an upper bound (too many tags to search)
};

// The player rolls over every cell but walls and pens (a pen destroys the
// ball), moving one cell at a time in the four directions.
LevelReport AnalyseLevel(const LevelSet& set, int level);

// The moves of a shortest tour over every tag of a playable level, one
// letter per cell: L, R, U (towards higher rows), D. Empty when the level
// cannot be played or has too many tags for an exact search.
std::string ShortestRoute(const LevelSet& set, int level);
