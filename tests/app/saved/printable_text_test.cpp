// Text shown in messages: whole characters or escapes, never raw bytes of a
// damaged file, and a cut that never splits a character.
#include <gtest/gtest.h>

#include "app/saved/printable_text.h"

namespace {

TEST(PrintableText, DamagedBytesAreEscapedAndTheCutKeepsCharactersWhole)
{
    const struct {
        std::string text;
        size_t longest;
        std::string shown;
    } cases[] = {
        {"plain", 60, "plain"},
        {"tab\there\x7f", 60, "tab?here?"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", 60, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
        {"\x80\xff\xfe", 60, "\\x80\\xFF\\xFE"},
        {"\xc3", 60, "\\xC3"},                      // cut in a character
        {"\xc0\xaf", 60, "\\xC0\\xAF"},              // overlong
        {"\xed\xa0\x80", 60, "\\xED\\xA0\\x80"},     // a surrogate
        {"\xf4\x90\x80\x80", 60, "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"abc\xc3\xa9xyz", 4, "abc\xc3\xa9..."},    // the cut counts characters
        {"abc\xc3\xa9", 4, "abc\xc3\xa9"},
        {"ab\xff", 2, "ab..."},
        {"\xff\xff\xff", 2, "\\xFF\\xFF..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.text, c.longest), c.shown) << c.text;
}

}  // namespace
