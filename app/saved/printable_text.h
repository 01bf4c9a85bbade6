// Text from the user (an option's value, a script line) as it can stand in
// a one-line message: control bytes shown as '?', and cut short when long.
#pragma once

#include <cstddef>
#include <string>

std::string PrintableText(const std::string& text, size_t longest = 60);
