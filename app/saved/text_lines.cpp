/*
 * Cuts a text into lines and a line into words, and reads decimal counts. The pieces are views
 * into the caller's characters, so that text must outlive them.
 */
#include "app/saved/text_lines.h"

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // An empty line is kept: "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a",
        // because nothing is left after its break.
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    for (;;) {
        const size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos)
            return words;
        line.remove_prefix(first);
        const size_t end = line.find_first_of(kBlanks);
        words.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return words;
        line.remove_prefix(end);
    }
}

bool ParseCount(std::string_view word, long long largest, long long& value)
{
    // Eighteen digits reach at most 999999999999999999, which fits a long long, so the sum below
    // cannot overflow. Leading zeros count towards the eighteen.
    if (word.empty() || word.size() > 18)
        return false;
    long long v = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > largest)
        return false;
    // Set on success alone; a refused word leaves the caller's value as it was.
    value = v;
    return true;
}
