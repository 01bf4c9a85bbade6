// Small helpers for the line-based text files the program reads.
#pragma once

#include <string_view>
#include <vector>

// The lines of `text`, without their line breaks (a "\r\n" ending counts as
// one). A last line without a break counts as a line; an empty text has none.
std::vector<std::string_view> TextLines(std::string_view text);

// `text` without blanks and tabs at either end.
std::string_view Trimmed(std::string_view text);

// The words of `line`, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);

// A whole number of decimal digits only (no sign), at most `largest`.
bool ParseCount(std::string_view word, long long largest, long long& value);
