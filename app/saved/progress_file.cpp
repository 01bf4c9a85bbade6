/*
 * Keeps the point from which a game can be continued in a two-line file. LoadProgress passes the
 * file's text to ReadProgressText, and SaveProgress writes what ProgressText makes, so those two
 * must agree on the form. A default ContinuePoint stands for nothing to continue in both
 * directions: loading gives it when there is no usable file, and saving it removes the file.
 */
#include "app/saved/progress_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/saved/printable_text.h"
#include "app/saved/stored_file.h"
#include "app/saved/text_lines.h"

namespace {

constexpr const char* kHeading = "# Vorna: the game \"Continue\" resumes (level, score at its start).\n";
// Far above any level set's length or any score a game can reach.
constexpr long long kLargestLevel = 100000;
constexpr long long kLargestScore = 1000000000;

// "NAME N" with 0 <= N <= largest (the level from 1).
bool ReadValue(std::string_view line, std::string_view name, long long smallest, long long largest, int& value)
{
    const std::vector<std::string_view> w = Words(line);
    long long n = 0;
    // The word count is tested first because w[0] and w[1] need it. The largest value goes to
    // ParseCount and the smallest is tested here, so "level 0" is refused while "score 0" passes.
    // On failure value keeps what it had.
    if (w.size() != 2 || w[0] != name || !ParseCount(w[1], largest, n) || n < smallest)
        return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

ProgressReading ReadProgressText(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::string_view line : TextLines(text))
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    ProgressReading reading;
    // Filled apart from the result, so that a good level followed by a bad score does not come
    // through half read: "level 3" with "score x" gives level 1 and score 0.
    ContinuePoint point;
    if (lines.size() != 2 || !ReadValue(lines[0], "level", 1, kLargestLevel, point.levelNumber) ||
        !ReadValue(lines[1], "score", 0, kLargestScore, point.score)) {
        reading.problem = "it is not 'level N' and 'score N' (the game continues from level 1)";
        return reading;
    }
    reading.point = point;
    return reading;
}

std::string ProgressText(const ContinuePoint& point)
{
    // The heading starts with '#', so ReadProgressText skips it on the way back.
    return std::string(kHeading) + "level " + std::to_string(point.levelNumber) + "\nscore " +
           std::to_string(point.score) + "\n";
}

ContinuePoint LoadProgress(const std::string& path)
{
    if (path.empty())
        return {};
    std::string text;
    std::string error;
    const StoredFileRead read = ReadStoredFile(path, text, error);
    if (read == StoredFileRead::Missing)
        return {};
    if (read == StoredFileRead::Failed) {
        // The path may take 200 characters instead of the usual 60, so that a long one can still
        // be recognised.
        std::fprintf(stderr, "vorna: cannot read the game to continue %s (%s)\n", PrintableText(path, 200).c_str(),
                     error.c_str());
        return {};
    }
    const ProgressReading reading = ReadProgressText(text);
    if (!reading.problem.empty())
        std::fprintf(stderr, "vorna: the game to continue %s: %s\n", PrintableText(path, 200).c_str(),
                     reading.problem.c_str());
    return reading.point;
}

void SaveProgress(const std::string& path, const ContinuePoint& point)
{
    if (path.empty())
        return;
    if (point == ContinuePoint{}) {
        // A file that is already gone is the result wanted, so ENOENT is not reported.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            std::fprintf(stderr, "vorna: cannot remove the finished game %s: %s\n", PrintableText(path, 200).c_str(),
                         std::strerror(errno));
        return;
    }
    std::string error;
    if (!WriteFileAtomically(path, ProgressText(point), error))
        std::fprintf(stderr, "vorna: cannot save the game to continue: %s\n", error.c_str());
}
