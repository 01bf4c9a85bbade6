// The level file (data/ldata.txt), as the game reads it at start.
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"
#include "game/level_file.h"

#include <cstring>

// Loads the bytes as a level set, checks that its arrays agree with the level count, then queries
// the accepted set.
void fuzz_entry::level(const uint8_t* data, size_t size)
{
    LevelSet set;
    std::string problem;
    if (!set.LoadLevelsFromMemory(reinterpret_cast<const char*>(data), size, &problem)) {
        FuzzRequire(set.levelCount == 0 && !problem.empty(), "a refused level file has no levels and says why");
        return;
    }
    FuzzRequire(set.levelCount >= 0 && set.levelCount <= kMaxLevelCount, "the level count is within its limit");
    const size_t levels = static_cast<size_t>(set.levelCount);
    // grids is one flat array, so two levels need 2 * kCellsPerLevel cells.
    FuzzRequire(set.grids.size() == levels * kCellsPerLevel && set.timeLimits.size() == levels &&
                    set.levelNames.size() == levels && set.difficultyNames.size() == levels,
                "every level has its record");
    for (int level = 0; level < set.levelCount; ++level) {
        // The search stops after kLevelTextSize bytes, so a text without its ending zero fails
        // here.
        FuzzRequire(std::memchr(set.levelNames[level].data(), '\0', kLevelTextSize) != nullptr &&
                        std::memchr(set.difficultyNames[level].data(), '\0', kLevelTextSize) != nullptr,
                    "level texts end within their buffers");
        // The result is dropped: the call only exercises the function on each accepted level.
        LevelBuildProblem(set, level);
    }
    // Level levelCount is one past the last; with no levels, both probes lie outside the set.
    FuzzRequire(set.CellAt(set.levelCount, 0, 0) == kWallCell && set.CellAt(0, -1, 0) == kWallCell,
                "cells outside the set are walls");
}
