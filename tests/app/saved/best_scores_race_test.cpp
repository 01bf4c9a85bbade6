// Games that finish at the same moment in several processes: each keeps its
// score and is told its own rank.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "app/saved/best_scores.h"
#include "app/saved/score_table.h"
#include "tests/support/run_vorna.h"

namespace {

constexpr int kGames = 8;
constexpr int kScore = 500;

// Each child waits until the pipe is closed, so that all of them enter the
// table at once, then tells its rank through its exit code.
TEST(BestScoresRace, GamesFinishingAtOnceAreAllKeptWithTheirOwnRanks)
{
    const std::string dir = MakeTempDir("scores-race");
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int game = 1; game <= kGames; ++game) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) > 0) {
            }
            // Equal scores, told apart by their level: a later game goes
            // after an equal one, so the ranks are 1 to kGames.
            _exit(FinishedGameRank(kScore, game));
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate for all of them

    std::vector<int> rankOfLevel(kGames + 1, -1);
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        ASSERT_TRUE(WIFEXITED(status));
        rankOfLevel[i + 1] = WEXITSTATUS(status);
    }
    unsetenv("XDG_DATA_HOME");

    const ScoreTableReading table = ReadScoreTableText(ReadTextFile(dir + "/vorna/scores.txt"));
    EXPECT_TRUE(table.problems.empty());
    ASSERT_EQ(table.entries.size(), static_cast<size_t>(kGames)) << "every finished game is kept";
    std::set<int> ranks;
    for (size_t place = 0; place < table.entries.size(); ++place) {
        const ScoreEntry& e = table.entries[place];
        EXPECT_EQ(e.score, kScore);
        ASSERT_GE(e.level, 1);
        ASSERT_LE(e.level, kGames);
        EXPECT_EQ(rankOfLevel[e.level], static_cast<int>(place) + 1) << "the game of level " << e.level;
        ranks.insert(rankOfLevel[e.level]);
    }
    EXPECT_EQ(ranks.size(), static_cast<size_t>(kGames)) << "no two games are told the same rank";
    RemoveTree(dir);
}

}  // namespace
