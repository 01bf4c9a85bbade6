// The small bitmap font of the setup window: 5 x 9 glyphs (7 rows above
// the baseline, 2 below for descenders) on a 6-pixel advance.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;
constexpr int kGlyphAscent = 7;
constexpr int kGlyphAdvance = 6;

// Row bits of one glyph, top row first; bit 4 is the leftmost column.
struct DialogGlyph {
    char character;
    uint8_t rows[kGlyphHeight];
};

// The glyph of `c`; characters without one draw as '?'.
const DialogGlyph& FindDialogGlyph(char c);
bool GlyphPixel(const DialogGlyph& glyph, int column, int row);

// Width in pixels of `text` at `scale` (no spacing after the last glyph).
int DialogTextWidth(std::string_view text, int scale = 1);
