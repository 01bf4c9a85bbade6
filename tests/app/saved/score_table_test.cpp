// scores.txt as text, and how a finished game finds its place.
#include <gtest/gtest.h>

#include "app/saved/score_table.h"

namespace {

// Keeps the scores in the order given, so callers pass them best first. Level 1 and one shared
// date set these entries apart from the level 4 game the test enters.
std::vector<ScoreEntry> Table(std::initializer_list<int> scores)
{
    std::vector<ScoreEntry> table;
    for (int s : scores)
        table.push_back({s, 1, "2024-01-01"});
    return table;
}

TEST(ScoreTable, AGameTakesItsPlaceAfterEqualOrBetterGames)
{
    const struct {
        std::vector<ScoreEntry> table;
        int score;
        // Counts from 1; 0 means the game found no place in the table.
        int rank;
    } cases[] = {
        {{}, 0, 1},
        {Table({500, 300, 100}), 400, 2},
        {Table({500, 300, 100}), 300, 3},   // an equal score goes after the older game
        {Table({500, 300, 100}), 50, 4},
        {Table({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), 11, 1},
        {Table({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), 1, 0},  // the tenth place is taken by an equal score
        {Table({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // EnterScore changes the table it is given, so it works on a copy and c.table stays as the
        // state to compare with.
        std::vector<ScoreEntry> table = c.table;
        const ScoreEntry entry{c.score, 4, "2024-05-06"};
        EXPECT_EQ(EnterScore(table, entry), c.rank);
        EXPECT_LE(table.size(), 10u);
        if (c.rank > 0) {
            EXPECT_EQ(table[static_cast<size_t>(c.rank - 1)], entry);
            // Three entries grow to four, while a full table stays at ten: 11 entered above 10 to
            // 1 takes rank 1 and pushes the last entry out.
            EXPECT_EQ(table.size(), std::min<size_t>(c.table.size() + 1, 10));
        } else {
            EXPECT_EQ(table, c.table);
        }
    }
}

TEST(ScoreTable, WhatIsWrittenReadsBackTheSame)
{
    // Already sorted best first, since reading sorts. It holds the largest 32-bit score, a leap
    // day and a score of 0, all of which must be accepted.
    const std::vector<ScoreEntry> table = {{2147483647, 99, "2030-12-31"}, {40, 2, "2024-02-29"}, {0, 1, "2024-01-01"}};
    const std::string text = ScoreTableText(table);
    EXPECT_EQ(text.rfind("# ", 0), 0u);
    const ScoreTableReading r = ReadScoreTableText(text);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.entries, table);
}

TEST(ScoreTable, DamagedLinesAreLeftOutAndTheRestIsSortedAndCut)
{
    std::string text = "# table\n300 2 2024-01-02\nnonsense\n-5 1 2024-01-01\n7 0 2024-01-01\n9 1 2024-13-01\n"
                       "99999999999 1 2024-01-01\n500 3 2024-01-03\n";
    // With 300 and 500 these make fourteen good lines. The ten best are 500, 300 and 11 down to 4,
    // so 3 to 0 are cut.
    for (int i = 0; i < 12; ++i)
        text += std::to_string(i) + " 1 2024-03-01\n";
    const ScoreTableReading r = ReadScoreTableText(text);
    ASSERT_EQ(r.entries.size(), 10u);
    EXPECT_EQ(r.entries[0].score, 500);
    EXPECT_EQ(r.entries[1].score, 300);
    EXPECT_EQ(r.entries[2].score, 11);
    EXPECT_EQ(r.entries[9].score, 4);
    // Five damaged lines: three named, then a count of the rest.
    ASSERT_EQ(r.problems.size(), 4u);
    EXPECT_NE(r.problems[0].find("line 3"), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[3].find("2 more"), std::string::npos) << r.problems[3];
}

TEST(ScoreTable, TheReportListsRankScoreLevelAndDate)
{
    EXPECT_EQ(ScoreTableReport({}), "No finished games yet.\n");
    const std::string report = ScoreTableReport({{1320, 4, "2024-05-01"}, {80, 1, "2024-05-02"}});
    EXPECT_NE(report.find("  1.       1320  level 4    2024-05-01\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  2.         80  level 1    2024-05-02\n"), std::string::npos) << report;
}

}  // namespace
