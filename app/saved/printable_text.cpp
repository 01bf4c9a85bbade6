/*
 * Turns arbitrary bytes into text for a one-line message. PrintableText asks CharacterLength at
 * each byte above ASCII whether a whole UTF-8 character starts there: whole ones are copied, other
 * bytes are escaped singly.
 */
#include "app/saved/printable_text.h"

#include <cstdio>

namespace {

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The length of the well-formed UTF-8 character at text[at], 0 when the
// bytes there are none (a stray, overlong, surrogate or cut sequence).
size_t CharacterLength(const std::string& text, size_t at)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // fails the range tests below.
    const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char lowest = 0x80, highest = 0xBF;  // of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong, so E0 80 80 is refused; after ED one
        // above 9F would make a surrogate.
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < lowest || byte(1) > highest)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(i)))
            return 0;
    return length;
}

}  // namespace

std::string PrintableText(const std::string& text, size_t longest)
{
    std::string shown;
    size_t characters = 0;
    size_t at = 0;
    // An escaped byte counts as one character though it adds four to the output.
    for (; at < text.size() && characters < longest; ++characters) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            shown.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
            ++at;
        } else if (const size_t length = CharacterLength(text, at)) {
            shown.append(text, at, length);
            at += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
            // Only one byte is skipped, so a whole character right after a bad byte is still
            // found.
            ++at;
        }
    }
    if (at < text.size())
        shown += "...";
    return shown;
}
