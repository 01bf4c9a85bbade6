/*
 * Draws 2D text and panels as quads straight through the renderer table, without camera or
 * clipping. Text goes character by character through GlyphCell, whose cell number picks a
 * rectangle of the font texture. Both draw functions turn the W-buffer off while they work and
 * leave it on, whatever it was before.
 */
#include "environment/text.h"

#include "plugins/common/texture_catalogue_table.h"
#include "scene/renderer_functions.h"

namespace {

constexpr int kCellsPerRow = 12;
constexpr float kCellWidth = 20.0f;
constexpr float kCellHeight = 28.0f;
// v of the lower edge of the top row of cells; each row lies 28 texels lower.
constexpr float kTopRowBottomV = 98.0f;
constexpr float kTextAlpha = 128.0f;

void SetColour(GfxVertex (&quad)[4], float r, float g, float b)
{
    // Leaves alpha alone, so a quad can be recoloured without losing its translucency.
    for (GfxVertex& v : quad) {
        v.r = r;
        v.g = g;
        v.b = b;
    }
}

void SetCorner(GfxVertex& v, float x, float y, float u, float tv)
{
    v.x = x;
    v.y = y;
    v.u = u;
    v.v = tv;
}

}  // namespace

// Cells 0 to 11 fill the first row, so letters start at 12, and both cases share the same cells.
// Unlisted characters, the space among them, get the empty cell.
uint8_t GlyphCell(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(12 + (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(12 + (c - 'a'));
    switch (c) {
    case ':': return 10;
    case '-': return 11;
    case '>': return 38;
    case '@': return 39;
    case '#': return 40;
    case '.': return 41;
    case '~': return 42;
    case '`': return 43;
    default: return kEmptyGlyphCell;
    }
}

// (x, y) is the lower left corner of the first character. A null or empty text draws nothing but
// still changes the renderer state.
void DrawString(const char* text, float x, float y, float scale, float r, float g, float b)
{
    gfx.GFXUseTexStyle(kStyleFont);
    gfx.GFXTexFilterPointSample();
    GfxVertex quad[4] = {};
    SetColour(quad, r, g, b);
    for (GfxVertex& v : quad)
        v.a = kTextAlpha;
    gfx.GFXWBufferOff();

    const float top = y + kCellHeight * scale;
    const float advance = kCellWidth * scale;
    for (const char* p = text; p && *p; ++p) {
        const int cell = GlyphCell(*p);
        // For 'N' the cell is 25, column 1 of row 2, which gives u0 = 20 and v0 = 98 - 56 = 42.
        const float u0 = kCellWidth * static_cast<float>(cell % kCellsPerRow);
        const float v0 = kTopRowBottomV - kCellHeight * static_cast<float>(cell / kCellsPerRow);
        SetCorner(quad[0], x, y, u0, v0);
        SetCorner(quad[1], x, top, u0, v0 + kCellHeight);
        SetCorner(quad[2], x + advance, top, u0 + kCellWidth, v0 + kCellHeight);
        SetCorner(quad[3], x + advance, y, u0 + kCellWidth, v0);
        gfx.GFXDrawPolygon(quad, -4);
        // Empty cells advance too, which is how spaces get their width; at scale 0.5 the step is
        // 10.
        x += advance;
    }

    gfx.GFXTexFilterBilinear();
    gfx.GFXWBufferOn();
}

void DrawPanel(float x1, float y1, float x2, float y2)
{
    gfx.GFXUseTexStyle(kStyleTranslucentFlat);
    GfxVertex quad[4] = {};
    // Texture coordinates follow the screen position: the flat texture tiles.
    SetCorner(quad[0], x1, y1, x1, y1);
    SetCorner(quad[1], x1, y2, x1, y2);
    SetCorner(quad[2], x2, y2, x2, y2);
    SetCorner(quad[3], x2, y1, x2, y1);
    SetColour(quad, 128.0f, 128.0f, 128.0f);
    for (GfxVertex& v : quad)
        v.a = 128.0f;

    gfx.GFXWBufferOff();
    gfx.GFXDrawPolygon(quad, -4);

    SetColour(quad, 0.0f, 0.0f, 0.0f);  // lower and right edges in shadow
    // The lines reuse the panel's corners and their alpha. Black goes on the y2 and x2 edges and
    // white on the y1 and x1 edges, so swapping the two corners turns the raised look into a
    // sunken one.
    gfx.GFXDrawLine(&quad[2], &quad[1]);
    gfx.GFXDrawLine(&quad[2], &quad[3]);
    SetColour(quad, 255.0f, 255.0f, 255.0f);  // upper and left edges lit
    gfx.GFXDrawLine(&quad[0], &quad[1]);
    gfx.GFXDrawLine(&quad[0], &quad[3]);
    gfx.GFXWBufferOn();
}
