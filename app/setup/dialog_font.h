// The small bitmap font of the setup window: glyphs of up to 5 x 9 pixels
// (7 rows above the baseline, 2 below for descenders), set proportionally
// with one blank column between them.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;
constexpr int kGlyphAscent = 7;
constexpr int kGlyphSpacing = 1;
constexpr int kSpaceWidth = 2;

// Row bits of one glyph, top row first; bit 4 is the leftmost column. The
// inked columns run from `left` for `width` columns.
struct DialogGlyph {
    char character;
    uint8_t rows[kGlyphHeight];
    int left;
    int width;
};

// The glyph of `c`; characters without one draw as '?'.
const DialogGlyph& FindDialogGlyph(char c);
bool GlyphPixel(const DialogGlyph& glyph, int column, int row);

// Pixels from one glyph's start to the next one's.
int GlyphAdvance(const DialogGlyph& glyph);
// Width in pixels of `text` at `scale` (no spacing after the last glyph).
int DialogTextWidth(std::string_view text, int scale = 1);
