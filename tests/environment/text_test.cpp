// DrawString, GlyphCell, DrawPanel and the screen accessors through an
// in-memory renderer table.
#include <gtest/gtest.h>

#include <string>

#include "environment/text.h"
#include "scene/screen_rect.h"
#include "tests/support/fake_renderer.h"
#include "tests/support/font_text.h"

namespace {

// Checks the text and panel drawing by the exact renderer calls it produces, with no real renderer
// behind it. A FakeRenderer is created before each drawing call and collects what is drawn in its
// calls list, although it is never passed to the drawing functions. The tests compare the order of
// the call names first, then use this filter, which keeps submission order, to look at the
// vertices. DrawnTexts and DrawnPanels go the other way and turn the recorded calls back into
// strings and rectangles. The last test needs no renderer: it sets the screen rectangle and reads
// it back.
std::vector<RecordedCall> Polygons(const std::vector<RecordedCall>& calls)
{
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls)
        if (c.name == "GFXDrawPolygon")
            out.push_back(c);
    return out;
}

// Letters of either case start at cell 12, so 'm' gives 12 + 12 = 24, and cell 44 is the blank.
// The blank cases include neighbours of the valid ranges, such as '/' before '0' and '[' after
// 'Z'. Bytes from 0x80 up must be blank as well: 0xC1 is 'A' with the high bit set and must not
// come out as 12.
TEST(GlyphCell, MapsEveryListedCharacterAndBlanksTheRest)
{
    const struct {
        char c;
        int cell;
    } cases[] = {
        {'0', 0},  {'9', 9},  {':', 10}, {'-', 11}, {'A', 12}, {'Z', 37}, {'a', 12}, {'z', 37}, {'m', 24},
        {'>', 38}, {'@', 39}, {'#', 40}, {'.', 41}, {'~', 42}, {'`', 43}, {' ', 44}, {'%', 44}, {'!', 44},
        {',', 44}, {'\'', 44}, {'\n', 44}, {'\0', 44}, {'[', 44}, {'{', 44}, {'/', 44}, {'<', 44},
        {static_cast<char>(0x80), 44}, {static_cast<char>(0xC1), 44}, {static_cast<char>(0xFF), 44},
    };
    // The cast to unsigned char makes a failure print 193 for 0xC1 instead of a negative number
    // where char is signed.
    for (const auto& c : cases)
        EXPECT_EQ(GlyphCell(c.c), c.cell) << "byte " << static_cast<int>(static_cast<unsigned char>(c.c));
}

TEST(DrawString, OneScreenQuadPerByteInsideTheFontBracket)
{
    FakeRenderer r;
    DrawString("A1 z", 10.0f, 20.0f, 0.5f, 255.0f, 128.0f, 0.0f);

    // Point sampling and the switched-off W buffer apply only between these brackets; both are put
    // back after the last glyph, so whatever is drawn next finds them restored.
    const std::vector<std::string> expected = {"GFXUseTexStyle",  "GFXTexFilterPointSample", "GFXWBufferOff",
                                               "GFXDrawPolygon",  "GFXDrawPolygon",          "GFXDrawPolygon",
                                               "GFXDrawPolygon",  "GFXTexFilterBilinear",    "GFXWBufferOn"};
    ASSERT_EQ(CallNames(r.calls), expected);
    EXPECT_EQ(r.calls[0].args, std::vector<std::string>{"0"});

    // Cells: 'A' 12 (column 0, row 1), '1' 1 (column 1, row 0), ' ' 44
    // (column 8, row 3), 'z' 37 (column 1, row 3).
    const struct {
        // The font has 12 cells to a row, each 20 wide and 28 high, with row 0 at the largest v.
        // So u0 is column * 20 and v0 is 98 - 28 * row: 'z' in column 1, row 3 gives 20 and 98 -
        // 84 = 14.
        float u0, v0;
    } cells[] = {{0, 70}, {20, 98}, {160, 14}, {20, 14}};
    const std::vector<RecordedCall> quads = Polygons(r.calls);
    // The call list asserted above holds exactly four polygons, so i stays within cells.
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(quads[i].args, std::vector<std::string>{"-4"});
        ASSERT_EQ(quads[i].vertices.size(), 4u);
        // The pen advances by the scaled cell width, 20 * 0.5 = 10 pixels, for every byte, blanks
        // included.
        const float x = 10.0f + 10.0f * static_cast<float>(i);
        const GfxVertex* v = quads[i].vertices.data();
        // Lower left, upper left, upper right, lower right; 10 x 14 pixels.
        EXPECT_FLOAT_EQ(v[0].x, x);
        EXPECT_FLOAT_EQ(v[0].y, 20.0f);
        EXPECT_FLOAT_EQ(v[1].x, x);
        EXPECT_FLOAT_EQ(v[1].y, 34.0f);
        EXPECT_FLOAT_EQ(v[2].x, x + 10.0f);
        EXPECT_FLOAT_EQ(v[2].y, 34.0f);
        EXPECT_FLOAT_EQ(v[3].x, x + 10.0f);
        EXPECT_FLOAT_EQ(v[3].y, 20.0f);
        // The whole 20 x 28 cell whatever the scale; the upper edge samples the larger v.
        EXPECT_FLOAT_EQ(v[0].u, cells[i].u0);
        EXPECT_FLOAT_EQ(v[0].v, cells[i].v0);
        EXPECT_FLOAT_EQ(v[1].u, cells[i].u0);
        EXPECT_FLOAT_EQ(v[1].v, cells[i].v0 + 28.0f);
        EXPECT_FLOAT_EQ(v[2].u, cells[i].u0 + 20.0f);
        EXPECT_FLOAT_EQ(v[2].v, cells[i].v0 + 28.0f);
        EXPECT_FLOAT_EQ(v[3].u, cells[i].u0 + 20.0f);
        EXPECT_FLOAT_EQ(v[3].v, cells[i].v0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k].q, 0.0f);
            EXPECT_EQ(v[k].r, 255.0f);
            EXPECT_EQ(v[k].g, 128.0f);
            EXPECT_EQ(v[k].b, 0.0f);
            // Alpha is not a parameter of DrawString; it is 128 whatever colour is asked for.
            EXPECT_EQ(v[k].a, 128.0f);
        }
    }
}

TEST(DrawString, EmptyStringStillSwitchesTheRendererStateBackAndForth)
{
    // The cast gives both list elements the type const char*, which a bare nullptr would not. Null
    // has to behave exactly like an empty string.
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        FakeRenderer r;
        DrawString(text, 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f);
        const std::vector<std::string> expected = {"GFXUseTexStyle", "GFXTexFilterPointSample", "GFXWBufferOff",
                                                   "GFXTexFilterBilinear", "GFXWBufferOn"};
        EXPECT_EQ(CallNames(r.calls), expected);
    }
}

TEST(DrawString, LowerCaseDrawsExactlyLikeCapitals)
{
    FakeRenderer lower;
    DrawString("press any key", 5.0f, 7.0f, 1.0f, 1.0f, 2.0f, 3.0f);
    // Both strings go through the same fake renderer, so the first result is copied before the
    // list is cleared for the second.
    const std::vector<RecordedCall> lowerCalls = lower.calls;
    lower.calls.clear();
    DrawString("PRESS ANY KEY", 5.0f, 7.0f, 1.0f, 1.0f, 2.0f, 3.0f);
    ASSERT_EQ(lowerCalls.size(), lower.calls.size());
    for (size_t i = 0; i < lowerCalls.size(); ++i) {
        ASSERT_EQ(lowerCalls[i].name, lower.calls[i].name);
        ASSERT_EQ(lowerCalls[i].vertices.size(), lower.calls[i].vertices.size());
        for (size_t k = 0; k < lowerCalls[i].vertices.size(); ++k) {
            EXPECT_EQ(lowerCalls[i].vertices[k].u, lower.calls[i].vertices[k].u);
            EXPECT_EQ(lowerCalls[i].vertices[k].v, lower.calls[i].vertices[k].v);
            EXPECT_EQ(lowerCalls[i].vertices[k].x, lower.calls[i].vertices[k].x);
        }
    }
}

TEST(DrawString, TenBytesWithASpaceAreTwoHundredPixelsWide)
{
    FakeRenderer r;
    DrawString("Start Game", 100.0f, 50.0f, 1.0f, 255.0f, 255.0f, 255.0f);
    const std::vector<RecordedCall> quads = Polygons(r.calls);
    ASSERT_EQ(quads.size(), 10u);
    // Ten cells of 20 pixels from x = 100 end at 300, and the upper edge is 50 + 28 = 78.
    EXPECT_FLOAT_EQ(quads.back().vertices[2].x, 300.0f);
    EXPECT_FLOAT_EQ(quads.back().vertices[2].y, 78.0f);
    // The space is a full-width empty cell.
    EXPECT_FLOAT_EQ(quads[5].vertices[0].x, 200.0f);
    EXPECT_FLOAT_EQ(quads[5].vertices[0].u, 160.0f);
    EXPECT_FLOAT_EQ(quads[5].vertices[0].v, 14.0f);

    const std::vector<DrawnText> texts = DrawnTexts(r.calls);
    ASSERT_EQ(texts.size(), 1u);
    // The text reads back in capitals because both cases share one glyph, so the original case is
    // lost in drawing.
    EXPECT_EQ(texts[0].text, "START GAME");
    EXPECT_FLOAT_EQ(texts[0].x, 100.0f);
    EXPECT_FLOAT_EQ(texts[0].y, 50.0f);
    EXPECT_FLOAT_EQ(texts[0].scale, 1.0f);
}

TEST(DrawString, TextPastTheRightEdgeIsStillSubmitted)
{
    FakeRenderer r;
    DrawString("Time: 10:00", 639.0f - 200.0f, 449.0f, 1.0f, 255.0f, 255.0f, 255.0f);
    const std::vector<RecordedCall> quads = Polygons(r.calls);
    ASSERT_EQ(quads.size(), 11u);
    // Eleven cells of 20 pixels from 439 reach 659, beyond the right edge at 639. DrawString
    // neither clips, wraps nor drops the glyphs there.
    EXPECT_FLOAT_EQ(quads.back().vertices[2].x, 659.0f);
}

TEST(DrawString, EveryGlyphReadsBackAsItsCharacter)
{
    FakeRenderer r;
    // The characters stand in cell order, 0 to 44, so each cell of the font is drawn once.
    const std::string all = "0123456789:-ABCDEFGHIJKLMNOPQRSTUVWXYZ>@#.~` ";
    DrawString(all.c_str(), 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f);
    DrawString("fps: 50", 0.0f, 0.0f, 0.5f, 255.0f, 255.0f, 255.0f);
    const std::vector<DrawnText> texts = DrawnTexts(r.calls);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, all);
    EXPECT_NE(FindText(texts, "FPS: 50"), nullptr);
    EXPECT_FLOAT_EQ(FindText(texts, "fps: 50")->scale, 0.5f);
}

TEST(DrawPanel, TranslucentBodyThenShadowedAndLitEdges)
{
    FakeRenderer r;
    DrawPanel(190.0f, 384.0f, 450.0f, 94.0f);
    // Unlike DrawString, the panel leaves the texture filter alone and brackets only the W buffer.
    const std::vector<std::string> expected = {"GFXUseTexStyle", "GFXWBufferOff", "GFXDrawPolygon", "GFXDrawLine",
                                               "GFXDrawLine",    "GFXDrawLine",   "GFXDrawLine",    "GFXWBufferOn"};
    ASSERT_EQ(CallNames(r.calls), expected);
    EXPECT_EQ(r.calls[0].args, std::vector<std::string>{"21"});
    EXPECT_EQ(r.calls[2].args, std::vector<std::string>{"-4"});

    const GfxVertex* v = r.calls[2].vertices.data();
    // The corners run upper left, lower left, lower right, upper right, since y grows upwards and
    // 94 is the lower edge. DrawString starts its quads at the lower left instead.
    const float corners[4][2] = {{190, 384}, {190, 94}, {450, 94}, {450, 384}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, corners[k][0]);
        EXPECT_EQ(v[k].y, corners[k][1]);
        EXPECT_EQ(v[k].u, corners[k][0]);  // texture follows the screen
        EXPECT_EQ(v[k].v, corners[k][1]);
        EXPECT_EQ(v[k].q, 0.0f);
        EXPECT_EQ(v[k].r, 128.0f);
        EXPECT_EQ(v[k].g, 128.0f);
        EXPECT_EQ(v[k].b, 128.0f);
        EXPECT_EQ(v[k].a, 128.0f);
    }

    // Lower edge (2 to 1) and right edge (2 to 3) black; left (0 to 1) and
    // upper (0 to 3) white; alpha stays 128.
    const struct {
        int from, to;
        float grey;
    } lines[] = {{2, 1, 0.0f}, {2, 3, 0.0f}, {0, 1, 255.0f}, {0, 3, 255.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Calls 0 to 2 are the style, the W buffer switch and the body, so the four edge lines are
        // calls 3 to 6.
        const RecordedCall& line = r.calls[3 + i];
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_EQ(line.vertices[0].x, corners[lines[i].from][0]);
        EXPECT_EQ(line.vertices[0].y, corners[lines[i].from][1]);
        EXPECT_EQ(line.vertices[1].x, corners[lines[i].to][0]);
        EXPECT_EQ(line.vertices[1].y, corners[lines[i].to][1]);
        for (const GfxVertex& e : line.vertices) {
            EXPECT_EQ(e.r, lines[i].grey);
            EXPECT_EQ(e.g, lines[i].grey);
            EXPECT_EQ(e.b, lines[i].grey);
            EXPECT_EQ(e.a, 128.0f);
        }
    }

    const std::vector<DrawnPanel> panels = DrawnPanels(r.calls);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].x1, 190.0f);
    EXPECT_EQ(panels[0].y2, 94.0f);
}

TEST(ScreenAccessors, ReadTheScreenRectangle)
{
    const struct {
        // right and top are the last pixel coordinates, one less than the screen size, so the
        // centre of a 640-pixel width is 639 / 2 = 319.5. Halves are exact in a float, which
        // allows plain equality.
        float right, top, cx, cy;
    } cases[] = {{639, 479, 319.5f, 239.5f}, {799, 599, 399.5f, 299.5f}, {1023, 767, 511.5f, 383.5f}};
    for (const auto& c : cases) {
        // The rectangle is given as left, bottom, right, top and must be set before the accessors
        // are read.
        SetScreenRect(0.0f, 0.0f, c.right, c.top);
        EXPECT_EQ(ScreenLeft(), 0.0f);
        EXPECT_EQ(ScreenBottom(), 0.0f);
        EXPECT_EQ(ScreenRight(), c.right);
        EXPECT_EQ(ScreenTop(), c.top);
        EXPECT_EQ(ScreenCenterX(), c.cx);
        EXPECT_EQ(ScreenCenterY(), c.cy);
    }
}

}  // namespace
