// Reading back the text and panels drawn in a frame from renderer calls
// (the recording plug-in's log or an in-process record of the same form).
//
// A string is one font bracket: GFXUseTexStyle 0 and point sampling, then one
// screen-space quad per byte, then bilinear filtering. The characters are
// recovered from each quad's texture cell, so lower case reads back as
// capitals and every unlisted byte as a space.
#pragma once

#include <string>
#include <vector>

#include "tests/support/call_log.h"

struct DrawnText {
    std::string text;
    float x = 0.0f;  // lower-left corner of the first glyph
    float y = 0.0f;
    float scale = 0.0f;  // 0 for an empty string
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct DrawnPanel {
    float x1 = 0.0f, y1 = 0.0f;  // upper-left corner as given
    float x2 = 0.0f, y2 = 0.0f;  // lower-right corner
};

// The strings drawn, in order.
std::vector<DrawnText> DrawnTexts(const std::vector<RecordedCall>& calls);
// The panels drawn (texture style 21 quads), in order.
std::vector<DrawnPanel> DrawnPanels(const std::vector<RecordedCall>& calls);

// The texts only, in order.
std::vector<std::string> TextStrings(const std::vector<DrawnText>& texts);
// The first drawn text that reads as `text` would be drawn (capitals, a
// space for every byte without a glyph), or null.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text);

// The character a font cell shows: '0'-'9', ':', '-', 'A'-'Z', '>', '@',
// '#', '.', '~', '`', and ' ' for the empty cell; '?' for no cell.
char GlyphCharacter(int cell);
