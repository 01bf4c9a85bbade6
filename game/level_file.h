// The level file: every level of the game in one plain-text file.
//
// The file is a sequence of tokens: the level count, then per level its time
// limit, name, ground type, sky set, difficulty text and 225 cell characters
// (row y = 0 first, x from 0 to 14 in each row).
//
// Token rules: a number skips leading whitespace, takes an optional sign and
// reads hexadecimal after "0x", octal after any other leading '0', decimal
// otherwise (at most 15 characters); the character after it stays unread. A
// text skips nothing, runs up to the next '*' (consumed, not stored) and
// keeps at most 31 characters; the rest of a longer text is left to the
// following reads. A cell skips whitespace and takes one character. A line
// break written as CR LF reads as one '\n'.
//
// Damaged files: once a read fails (end of file, a malformed number, a text
// that never ends) every later read of the same load fails too, and what
// could not be read is filled with open floor ('.'), zeros and empty texts,
// so a short file still yields `levelCount` well-formed records. A count
// above kMaxLevelCount rejects the file; a count of 0 or below is an empty
// set.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/world_geometry.h"

// A level's grid covers the board, one character a cell.
constexpr int kGridSize = kBoardCells;
constexpr int kCellsPerLevel = kGridSize * kGridSize;
constexpr int kLevelTextSize = 32;  // 31 characters and the terminating zero
constexpr int kMaxLevelCount = 1000;
constexpr int kMaxPens = 16;
constexpr char kOpenFloor = '.';

// Cell characters.
constexpr char kWallCell = '0';
constexpr char kTagCell = '1';
constexpr char kTaggedCell = '2';
constexpr char kBlueTagCell = '3';
constexpr char kTakenBlueTagCell = '4';
constexpr char kPenCell = '5';
constexpr char kStartCell = 'X';

struct LevelSet {
    int levelCount = 0;
    std::vector<char> grids;  // levelCount * 225; level L, cell (x, y) at L*225 + y*15 + x
    std::vector<int> timeLimits;
    std::vector<int> groundTypes;
    std::vector<int> skySets;
    // One 32-byte zero-terminated buffer per level each.
    std::vector<std::array<char, kLevelTextSize>> levelNames;
    std::vector<std::array<char, kLevelTextSize>> difficultyNames;

    // Reads `path` into this set. Returns true when the file was opened and
    // the records were created (also for an empty set); false, with
    // levelCount 0, when it cannot be opened or its count is out of range.
    // `problem` (when given) receives a one-line description of what was
    // wrong with the file, or is emptied when it read cleanly.
    bool LoadLevels(const char* path, std::string* problem = nullptr);
    // As LoadLevels, from the `size` bytes of a whole file held in memory.
    bool LoadLevelsFromMemory(const char* data, size_t size, std::string* problem = nullptr);

    // Cell of level `level` at column x, row y; '0' outside the grid or for
    // a level that does not exist.
    char CellAt(int level, int x, int y) const;
    char* Grid(int level) { return grids.data() + static_cast<size_t>(level) * kCellsPerLevel; }
    const char* Grid(int level) const { return grids.data() + static_cast<size_t>(level) * kCellsPerLevel; }

private:
    // Reads the open `file` and closes it.
    bool ReadLevels(std::FILE* file, std::string* problem);
};

// Why level `level` of the set cannot be built: no start cell, several, no
// pen, more pens than the spawn list holds. Empty when it can be built.
std::string LevelBuildProblem(const LevelSet& set, int level);
