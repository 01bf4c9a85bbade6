/*
 * Recovers strings and panels from recorded renderer calls by following the selected texture style
 * and filter as small state machines. DrawnTexts opens a string at point sampling under style 0,
 * turns each four-vertex quad into a character through CellOf and GlyphCharacter, and closes it at
 * bilinear filtering. DrawnPanels takes quads under style 21. FindText puts the wanted string
 * through AsDrawn first, so both sides of the comparison have the form the font can show.
 */
#include "tests/support/font_text.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kCellCharacters = "0123456789:-ABCDEFGHIJKLMNOPQRSTUVWXYZ>@#.~` ";

bool IsScreenQuad(const RecordedCall& call)
{
    // A count of -4 marks the screen-space form; a polygon logged with plain 4 is not taken for a
    // glyph or panel.
    return call.name == "GFXDrawPolygon" && !call.args.empty() && call.args[0] == "-4" && call.vertices.size() == 4;
}

bool IsStyle(const RecordedCall& call, int style)
{
    return call.name == "GFXUseTexStyle" && !call.args.empty() && call.args[0] == std::to_string(style);
}

// The cell a glyph quad samples, from its lower-left texture corner.
int CellOf(const GfxVertex& lowerLeft)
{
    // Cells are 20 wide and 28 high, 12 to a row, with v falling from row to row. u = 40, v = 70
    // is column 2, row 1, so cell 14, 'C'. A corner off this grid gives -1, which reads back as
    // '?'.
    const double column = lowerLeft.u / 20.0;
    const double row = (98.0 - lowerLeft.v) / 28.0;
    if (column < 0 || column > 11 || row < 0 || row > 3 || column != std::floor(column) || row != std::floor(row))
        return -1;
    return static_cast<int>(row) * 12 + static_cast<int>(column);
}

// What the font shows for a string: capitals, and a space for every byte
// without a glyph.
std::string AsDrawn(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The unsigned value keeps bytes from 128 up out of isalnum, which must not be given a
        // negative number.
        if (u < 128 && std::isalnum(u))
            c = static_cast<char>(std::toupper(u));
        else if (u >= 128 || !std::strchr(":->@#.~`", c))
            c = ' ';
    }
    return out;
}

}  // namespace

char GlyphCharacter(int cell)
{
    // The fourth row is only partly used: cells 45 to 47 lie on the grid but have no character.
    return cell >= 0 && cell < 45 ? kCellCharacters[cell] : '?';
}

std::vector<DrawnText> DrawnTexts(const std::vector<RecordedCall>& calls)
{
    std::vector<DrawnText> texts;
    bool fontSelected = false;
    bool inside = false;
    for (const RecordedCall& call : calls) {
        if (call.name == "GFXUseTexStyle" || call.name == "GFXUseTexStylePtr") {
            // IsStyle accepts only the indexed call, so a GFXUseTexStylePtr always deselects the
            // font.
            fontSelected = IsStyle(call, 0);
        } else if (call.name == "GFXTexFilterPointSample" && fontSelected && !inside) {
            inside = true;
            // Added before a quad is seen, so a string without glyphs still appears, with scale 0.
            texts.emplace_back();
        } else if (call.name == "GFXTexFilterBilinear") {
            inside = false;
        } else if (inside && IsScreenQuad(call)) {
            DrawnText& t = texts.back();
            const GfxVertex& v0 = call.vertices[0];
            if (t.text.empty()) {
                t.x = v0.x;
                t.y = v0.y;
                // Vertex 3 is the lower-right corner: a glyph 40 wide has scale 2.
                t.scale = (call.vertices[3].x - v0.x) / 20.0f;
                t.r = v0.r;
                t.g = v0.g;
                t.b = v0.b;
            }
            t.text += GlyphCharacter(CellOf(v0));
        }
    }
    return texts;
}

std::vector<DrawnPanel> DrawnPanels(const std::vector<RecordedCall>& calls)
{
    std::vector<DrawnPanel> panels;
    bool panelSelected = false;
    for (const RecordedCall& call : calls) {
        if (call.name == "GFXUseTexStyle" || call.name == "GFXUseTexStylePtr") {
            panelSelected = IsStyle(call, 21);
        } else if (panelSelected && IsScreenQuad(call)) {
            panels.push_back({call.vertices[0].x, call.vertices[0].y, call.vertices[2].x, call.vertices[2].y});
            // One panel per selection: later quads under the same style are not counted until
            // style 21 is selected again.
            panelSelected = false;
        }
    }
    return panels;
}

std::vector<std::string> TextStrings(const std::vector<DrawnText>& texts)
{
    std::vector<std::string> out;
    for (const DrawnText& t : texts)
        out.push_back(t.text);
    return out;
}

const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text)
{
    const std::string wanted = AsDrawn(text);
    for (const DrawnText& t : texts)
        if (t.text == wanted)
            return &t;
    return nullptr;
}
