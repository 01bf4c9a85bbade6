/*
 * Enters finished games into the best-scores file and prints the table. A game goes from
 * FinishedGameRank to KeepFinishedGame, which reads, ranks and rewrites the whole file under one
 * lock. The variables below, set by RecordFinishedGamesIn and ReplayFinishedGames, decide whether
 * a rank comes from the file or from a recording, so those two have to be called before the first
 * game ends.
 */
#include "app/saved/best_scores.h"

#include <cstdio>
#include <ctime>

#include "app/keys/replay_recorder.h"
#include "app/saved/score_table.h"
#include "app/saved/stored_file.h"
#include "app/saved/user_folders.h"

namespace {

ReplayRecorder* recorder = nullptr;
// Not owned: the vector must stay alive for as long as games are replayed from it. Null means that
// ranks come from the file.
const std::vector<int>* replayedRanks = nullptr;
size_t nextReplayedRank = 0;

// The table in the file; false when the file exists but cannot be read
// (then it must not be written over either).
bool ReadTable(const std::string& path, std::vector<ScoreEntry>& table)
{
    std::string text;
    std::string error;
    const StoredFileRead read = ReadStoredFile(path, text, error);
    // Only Failed stops here. A missing file passes, so that the first finished game can create
    // it.
    if (read == StoredFileRead::Failed) {
        std::fprintf(stderr, "vorna: cannot read the best scores %s (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    const ScoreTableReading reading = ReadScoreTableText(text);
    for (const std::string& problem : reading.problems)
        std::fprintf(stderr, "vorna: best scores %s: %s\n", path.c_str(), problem.c_str());
    table = reading.entries;
    return true;
}

}  // namespace

int KeepFinishedGame(const std::string& path, int score, int level, const std::string& date)
{
    if (path.empty()) {
        std::fprintf(stderr, "vorna: the score is not kept: no home folder is known\n");
        return 0;
    }
    // Games that end at once in several processes take their turns, each
    // reading the table the one before it wrote.
    const StoredFileLock lock(path);
    // The lock lives until the function returns, so it covers the write as well as the read.
    if (!lock.IsHeld()) {
        std::fprintf(stderr, "vorna: the score is not kept: %s\n", lock.error().c_str());
        return 0;
    }
    std::vector<ScoreEntry> table;
    if (!ReadTable(path, table)) {
        std::fprintf(stderr, "vorna: the score is not kept\n");
        return 0;
    }
    const int rank = EnterScore(table, ScoreEntry{score, level, date});
    if (rank == 0)
        return 0;
    std::string error;
    if (!WriteFileAtomically(path, ScoreTableText(table), error)) {
        std::fprintf(stderr, "vorna: cannot save the best scores: %s\n", error.c_str());
        return 0;
    }
    return rank;
}

std::string TodaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

bool PrintBestScores(const std::string& path)
{
    std::vector<ScoreEntry> table;
    // An empty path skips the read and prints the report of an empty table.
    if (!path.empty() && !ReadTable(path, table))
        return false;
    std::fputs(ScoreTableReport(table).c_str(), stdout);
    return true;
}

void RecordFinishedGamesIn(ReplayRecorder* replayRecorder)
{
    recorder = replayRecorder;
}

void ReplayFinishedGames(const std::vector<int>* ranks)
{
    replayedRanks = ranks;
    nextReplayedRank = 0;
}

int FinishedGameRank(int score, int level)
{
    // Tested first, so that a replay touches neither the file nor the recorder. With recorded
    // ranks 3 and 0, the games get 3, then 0, then 0 for each further one.
    if (replayedRanks) {
        if (nextReplayedRank < replayedRanks->size())
            return (*replayedRanks)[nextReplayedRank++];
        return 0;
    }
    const int rank = KeepFinishedGame(ScoresFilePath(), score, level, TodaysDate());
    if (recorder)
        recorder->Rank(rank);
    return rank;
}
