// The game to continue (progress.txt in the user data folder): the level a
// game was left at and the score it had when that level began, so that the
// menu's "Continue" resumes there after a restart too.
//
//   # Vorna: the game "Continue" resumes (level, score at its start).
//   level 3
//   score 250
//
// No file means nothing to continue: level 1 with no score.
#pragma once

#include <string>
#include <string_view>

struct ContinuePoint {
    int levelNumber = 1;  // from 1
    int score = 0;

    bool operator==(const ContinuePoint&) const = default;
};

struct ProgressReading {
    ContinuePoint point;  // level 1, score 0 when damaged
    std::string problem;  // empty when the text was whole
};

ProgressReading ReadProgressText(std::string_view text);
std::string ProgressText(const ContinuePoint& point);

// The player's file: read (a damaged or unreadable file gives level 1 and
// one line on stderr naming the file), replaced whole, or removed when
// there is nothing to continue. Problems go to stderr; the game goes on.
ContinuePoint LoadProgress(const std::string& path);
void SaveProgress(const std::string& path, const ContinuePoint& point);
