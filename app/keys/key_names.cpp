/*
 * Turns key names into key codes and back, so that the name VirtualKeyName gives for a code from 0
 * to 255 reads back as the same code. Both directions share namedKeys and use the same ranges for
 * letters, digits and function keys, so a change on one side must be matched on the other.
 */
#include "app/keys/key_names.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/virtual_keys.h"

namespace {

struct NamedKey {
    const char* name;
    int code;
};

const NamedKey namedKeys[] = {
    {"Up", Vk::Up},       {"Down", Vk::Down},   {"Left", Vk::Left},   {"Right", Vk::Right},
    {"Enter", Vk::Enter}, {"Esc", Vk::Escape},  {"Tab", Vk::Tab},     {"Space", Vk::Space},
};

bool IsDecimal(const std::string& s)
{
    // Three digits at most keep atoi far from overflow.
    if (s.empty() || s.size() > 3)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

int VirtualKeyFromName(const char* name)
{
    if (!name)
        return -1;
    const std::string s = name;
    for (const NamedKey& k : namedKeys)
        if (s == k.name)
            return k.code;
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z')
        return s[0];
    // Single digits must be tested before decimal codes: '5' is the digit key, code 53, while '05'
    // is code 5.
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9')
        return s[0];
    if (s.size() >= 2 && s[0] == 'F' && IsDecimal(s.substr(1))) {
        const int n = std::atoi(s.c_str() + 1);
        if (n >= 1 && n <= 12)
            return Vk::F1 + n - 1;
        return -1;
    }
    if (IsDecimal(s)) {
        const int code = std::atoi(s.c_str());
        return code <= 255 ? code : -1;
    }
    return -1;
}

std::string VirtualKeyName(int code)
{
    for (const NamedKey& k : namedKeys)
        if (k.code == code)
            return k.name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    if (code >= Vk::F1 && code < Vk::F1 + 12)
        return "F" + std::to_string(code - Vk::F1 + 1);
    return (code >= 0 && code < 10 ? "0" : "") + std::to_string(code);
}
