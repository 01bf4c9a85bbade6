// The best-scores file (scores.txt in the user data folder) and what
// becomes of a finished game.
#pragma once

#include <string>
#include <vector>

class ReplayRecorder;

// Reads the table at `path`, enters the game and writes the table back.
// Returns the game's rank, or 0 when it is not among the best or the table
// could not be written. Problems go to stderr, naming the file.
int KeepFinishedGame(const std::string& path, int score, int level, const std::string& date);

// Today's local date as YYYY-MM-DD.
std::string TodaysDate();

// --scores: the table on stdout, problems with the file on stderr. False,
// printing no table, when the file exists but cannot be read.
bool PrintBestScores(const std::string& path);

// What the game world's finished-game function does in this run: normally
// KeepFinishedGame with the user's file, the rank also going to `recorder`
// when one is given; in a replay the ranks of the recording, in turn, and
// the file is left alone.
void RecordFinishedGamesIn(ReplayRecorder* recorder);
void ReplayFinishedGames(const std::vector<int>* ranks);
// The game world's finished-game function.
int FinishedGameRank(int score, int level);
