/*
 * Turns the best-scores text into a sorted table and back, and ranks a new game in it. Better
 * gives the one order used throughout: ReadScoreTableText sorts by it and EnterScore searches by
 * it, so a table must be in that order before a game is entered. Files and printing are left to
 * the caller, who gets problems as text.
 */
#include "app/saved/score_table.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/saved/printable_text.h"
#include "app/saved/text_lines.h"

namespace {

constexpr const char* kHeader = "# Vorna best scores: score, level reached, date (best first).\n";
// More levels than any level file can hold (its count is read as a number
// of at most 15 characters) would still fit; this only keeps it an int.
constexpr long long kLargestLevel = INT_MAX;
constexpr size_t kMostProblemsShown = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// YYYY-MM-DD with a month 01-12 and a day 01-31.
bool IsDate(std::string_view text)
{
    // The length is tested first, since the fixed positions used below need all ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(text[i]))
            return false;
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool ReadEntry(std::string_view line, ScoreEntry& entry)
{
    const std::vector<std::string_view> words = Words(line);
    long long score = 0;
    long long level = 0;
    // The limits keep both casts below within int, and entry is changed only once all three words
    // have passed.
    if (words.size() != 3 || !ParseCount(words[0], INT_MAX, score) || !ParseCount(words[1], kLargestLevel, level) ||
        level < 1 || !IsDate(words[2]))
        return false;
    entry.score = static_cast<int>(score);
    entry.level = static_cast<int>(level);
    entry.date = std::string(words[2]);
    return true;
}

// Strictly greater, as stable_sort and upper_bound require: equal scores rank as equal, whatever
// their level or date.
bool Better(const ScoreEntry& a, const ScoreEntry& b)
{
    return a.score > b.score;
}

}  // namespace

ScoreTableReading ReadScoreTableText(std::string_view text)
{
    ScoreTableReading reading;
    std::vector<std::string> bad;
    int number = 0;
    for (const std::string_view raw : TextLines(text)) {
        // Comments and blank lines are counted too, so that the number in a problem matches the
        // line in an editor.
        ++number;
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        ScoreEntry entry;
        if (ReadEntry(line, entry))
            reading.entries.push_back(entry);
        else
            bad.push_back("line " + std::to_string(number) + " '" + PrintableText(std::string(line), 40) +
                          "' is not 'SCORE LEVEL YYYY-MM-DD' and was left out");
    }
    // Five bad lines give three messages and then "and 2 more such lines".
    if (bad.size() > kMostProblemsShown) {
        const size_t more = bad.size() - kMostProblemsShown;
        bad.resize(kMostProblemsShown);
        bad.push_back("and " + std::to_string(more) + " more such lines");
    }
    reading.problems = std::move(bad);
    // Sorted before it is cut, so that a file edited into another order still keeps its best
    // games. Equal scores stay in the file's order, which is how an earlier game keeps its place
    // from run to run.
    std::stable_sort(reading.entries.begin(), reading.entries.end(), Better);
    if (reading.entries.size() > static_cast<size_t>(kKeptScores))
        reading.entries.resize(kKeptScores);
    return reading;
}

std::string ScoreTableText(const std::vector<ScoreEntry>& entries)
{
    std::string text = kHeader;
    for (const ScoreEntry& e : entries)
        text += std::to_string(e.score) + " " + std::to_string(e.level) + " " + e.date + "\n";
    return text;
}

int EnterScore(std::vector<ScoreEntry>& table, const ScoreEntry& entry)
{
    // Finds the first entry with a lower score. In 500, 300, 300, 100 a new 300 lands at index 3,
    // rank 4.
    const auto place = std::upper_bound(table.begin(), table.end(), entry, Better);
    const long rank = (place - table.begin()) + 1;
    // In a full table a score equal to the tenth gets rank 11 and is turned away before anything
    // changes.
    if (rank > kKeptScores)
        return 0;
    table.insert(place, entry);
    if (table.size() > static_cast<size_t>(kKeptScores))
        table.resize(kKeptScores);
    return static_cast<int>(rank);
}

std::string ScoreTableReport(const std::vector<ScoreEntry>& entries)
{
    if (entries.empty())
        return "No finished games yet.\n";
    std::string report = "Best scores:\n";
    // Scores and levels of ten digits with a ten-character date make a line of 45 characters;
    // snprintf would cut one too long for the buffer.
    char line[96];
    int rank = 0;
    for (const ScoreEntry& e : entries) {
        std::snprintf(line, sizeof line, "%3d. %10d  level %-4d %s\n", ++rank, e.score, e.level, e.date.c_str());
        report += line;
    }
    return report;
}
