// Screen-space text and panels, drawn through the renderer plug-in.
//
// Positions are pixels with the origin at the lower-left corner and y up.
// Text uses the bitmap font of texture style 0: 45 cells of 20 x 28 texels,
// 12 to a row, on a 256 x 128 texture. Every byte is one quad 20 * scale
// wide and 28 * scale tall; the pen advances by the full width, spaces and
// unknown bytes included (they show the empty cell).
#pragma once

#include <cstdint>

// Cell of the font for one byte: digits 0-9, ':' 10, '-' 11, letters of
// either case 12-37, '>' 38, '@' 39, '#' 40, '.' 41, '~' 42, '`' 43; every
// other byte (space, bytes above 127 included) the empty cell 44.
uint8_t GlyphCell(char c);

// Number of cells in the font and the empty one.
constexpr int kGlyphCellCount = 45;
constexpr uint8_t kEmptyGlyphCell = 44;

// Draws a NUL-terminated byte string with its first glyph's lower-left corner
// at (x, y). scale 1 gives 20 x 28 pixel glyphs; r, g, b are 0..255, alpha is
// 128. Selects the font and point sampling, draws with the W-buffer off, and
// leaves bilinear filtering and the W-buffer on. A null text draws like an
// empty one.
void DrawString(const char* text, float x, float y, float scale, float r, float g, float b);

// A text colour, each part 0..255, and DrawString in that colour.
struct TextColour {
    float r, g, b;
};
inline void DrawString(const char* text, float x, float y, float scale, TextColour c)
{
    DrawString(text, x, y, scale, c.r, c.g, c.b);
}

// The colours the game's texts are drawn in.
constexpr TextColour kTextWhite{255.0f, 255.0f, 255.0f};
constexpr TextColour kTextRed{255.0f, 0.0f, 0.0f};
constexpr TextColour kTextYellow{255.0f, 255.0f, 0.0f};
constexpr TextColour kTextGrey{192.0f, 192.0f, 192.0f};

// A translucent grey box with a bevelled edge (upper and left white, lower
// and right black), given by its upper-left (x1, y1) and lower-right (x2, y2)
// corners. Uses texture style 21; leaves the W-buffer on.
void DrawPanel(float x1, float y1, float x2, float y2);

// The screen rectangle set at start-up: left 0, bottom 0, right W - 1,
// top H - 1 and its centre.
float ScreenLeft();
float ScreenBottom();
float ScreenRight();
float ScreenTop();
float ScreenCenterX();
float ScreenCenterY();
