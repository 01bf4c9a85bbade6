// scores.txt, the best-scores table read by --scores and after each game.
#include "app/saved/score_table.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

// The order of the checks matters: EnterScore() changes the table in place, so it comes after the
// round trip.
void fuzz_entry::scores(const uint8_t* data, size_t size)
{
    ScoreTableReading reading = ReadScoreTableText(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzRequire(reading.entries.size() <= static_cast<size_t>(kKeptScores), "at most the kept scores are read");
    // Starting at 1 lets empty and one-line tables pass; equal scores are allowed.
    for (size_t i = 1; i < reading.entries.size(); ++i)
        FuzzRequire(reading.entries[i - 1].score >= reading.entries[i].score, "the table is best first");
    const ScoreTableReading again = ReadScoreTableText(ScoreTableText(reading.entries));
    FuzzRequire(again.problems.empty() && again.entries == reading.entries, "a table written back reads the same");
    // The report's result is dropped: the call only has to get through any table without crashing.
    ScoreTableReport(reading.entries);
    const int rank = EnterScore(reading.entries, ScoreEntry{1000, 3, "2026-01-01"});
    FuzzRequire(rank >= 0 && rank <= kKeptScores && reading.entries.size() <= static_cast<size_t>(kKeptScores),
                "a game enters the table at a kept rank or not at all");
}
