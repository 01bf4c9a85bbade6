// Text from the user or from a damaged file (an option's value, a script
// line, a setting) as it can stand in a one-line message: control bytes
// shown as '?', bytes that are no well-formed UTF-8 as \xNN, and cut short
// after `longest` characters, never inside one.
#pragma once

#include <cstddef>
#include <string>

std::string PrintableText(const std::string& text, size_t longest = 60);
