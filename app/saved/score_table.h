// The text of scores.txt: the ten best finished games, best first, one a
// line as "SCORE LEVEL DATE" (the level reached, the day the game ended):
//
//   # Vorna best scores: score, level reached, date (best first).
//   1320 4 2024-05-01
//
// Reading never fails: a damaged line is left out and said so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScoreEntry {
    int score = 0;
    int level = 1;
    std::string date;  // YYYY-MM-DD

    bool operator==(const ScoreEntry&) const = default;
};

constexpr int kKeptScores = 10;

struct ScoreTableReading {
    std::vector<ScoreEntry> entries;  // best first, at most kKeptScores
    std::vector<std::string> problems;
};

ScoreTableReading ReadScoreTableText(std::string_view text);
std::string ScoreTableText(const std::vector<ScoreEntry>& entries);

// Enters a finished game into a table held best first: after every game of
// the same score or better, so an earlier game keeps its place. Returns its
// rank from 1, or 0 when it is not among the ten best (the table is then
// unchanged).
int EnterScore(std::vector<ScoreEntry>& table, const ScoreEntry& entry);

// The table as printed by --scores: a heading, then one line a game.
std::string ScoreTableReport(const std::vector<ScoreEntry>& entries);
