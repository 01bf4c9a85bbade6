// The font texture: 45 cells of 20 x 28 texels, twelve to a row, row 0 at
// the top band (v 98..126). Cells 0..41 hold glyphs, 42 and 43 the
// mini-map's markers, 44 is the empty cell drawn for every other byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/data_textures/generated_texture.h"

namespace {

constexpr int kCellWidth = 20;
constexpr int kCellHeight = 28;
constexpr int kCells = 45;
constexpr int kEmptyCell = 44;

struct Box {
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;  // inclusive, cell texels
    int count = 0;
    bool Empty() const { return count == 0; }
};

class FontTexture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadGeneratedTexture("font", font));
        ASSERT_EQ(font.width, 256);
        ASSERT_EQ(font.height, 128);
    }

    static int CellLeft(int cell) { return kCellWidth * (cell % 12); }
    static int CellBottom(int cell) { return 98 - kCellHeight * (cell / 12); }

    bool Opaque(int x, int y) const { return TexelAt(font, 0, x, y).opaque; }

    // The box of the opaque texels of a cell, in texels from its lower-left corner.
    Box InkOf(int cell) const
    {
        Box box;
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i)
                if (Opaque(CellLeft(cell) + i, CellBottom(cell) + j)) {
                    box.left = std::min(box.left, i);
                    box.right = std::max(box.right, i);
                    box.bottom = std::min(box.bottom, j);
                    box.top = std::max(box.top, j);
                    ++box.count;
                }
        return box;
    }

    std::vector<uint16_t> CellTexels(int cell) const
    {
        std::vector<uint16_t> texels;
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i)
                texels.push_back(font.texels[static_cast<size_t>(CellBottom(cell) + j) * font.width + CellLeft(cell) + i]);
        return texels;
    }

    // Opaque texels of a cell in its lower and upper quarter.
    std::pair<int, int> LowerAndUpperInk(int cell) const
    {
        const Box box = InkOf(cell);
        const int quarter = (box.top - box.bottom + 1) / 4;
        int lower = 0, upper = 0;
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i)
                if (Opaque(CellLeft(cell) + i, CellBottom(cell) + j)) {
                    lower += j < box.bottom + quarter;
                    upper += j > box.top - quarter;
                }
        return {lower, upper};
    }

    MipImage font;
};

TEST_F(FontTexture, EveryUsedCellHoldsAShapeAndTheLastCellIsEmpty)
{
    for (int cell = 0; cell < kEmptyCell; ++cell)
        EXPECT_FALSE(InkOf(cell).Empty()) << "cell " << cell;
    EXPECT_TRUE(InkOf(kEmptyCell).Empty());
}

TEST_F(FontTexture, NothingIsDrawnOutsideTheCells)
{
    std::vector<bool> inCell(static_cast<size_t>(font.width) * font.height, false);
    for (int cell = 0; cell < kCells; ++cell)
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i)
                inCell[static_cast<size_t>(CellBottom(cell) + j) * font.width + CellLeft(cell) + i] = true;
    int strays = 0;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
            strays += Opaque(x, y) && !inCell[static_cast<size_t>(y) * font.width + x];
    EXPECT_EQ(strays, 0);
}

TEST_F(FontTexture, GlyphsKeepClearOfTheirCellsEdges)
{
    for (int cell = 0; cell < 42; ++cell) {
        const Box box = InkOf(cell);
        EXPECT_GE(box.left, 1) << "cell " << cell;
        EXPECT_GE(box.bottom, 1) << "cell " << cell;
        EXPECT_LE(box.right, kCellWidth - 2) << "cell " << cell;
        EXPECT_LE(box.top, kCellHeight - 2) << "cell " << cell;
        // A glyph, not a speck: capitals and digits fill most of the height.
        if (cell < 10 || (cell >= 12 && cell < 38)) {
            EXPECT_GE(box.top - box.bottom + 1, 18) << "cell " << cell;
        }
    }
}

TEST_F(FontTexture, MapMarkersAreSmallMarksInTheLowerLeftCorner)
{
    for (int cell : {42, 43}) {
        const Box box = InkOf(cell);
        EXPECT_EQ(box.left, 0) << "cell " << cell;
        EXPECT_EQ(box.bottom, 0) << "cell " << cell;
        EXPECT_GE(box.right, 3) << "cell " << cell;
        EXPECT_LE(box.right, 7) << "cell " << cell;
        EXPECT_GE(box.top, 3) << "cell " << cell;
        EXPECT_LE(box.top, 7) << "cell " << cell;
    }
    // The player's and the enemies' marks differ.
    EXPECT_NE(CellTexels(42), CellTexels(43));
}

TEST_F(FontTexture, NoTwoCellsAreAlike)
{
    std::set<std::vector<uint16_t>> seen;
    for (int cell = 0; cell < kEmptyCell; ++cell)
        EXPECT_TRUE(seen.insert(CellTexels(cell)).second) << "cell " << cell << " repeats an earlier one";
}

TEST_F(FontTexture, GlyphsAreLightWithADarkOutline)
{
    for (int cell = 0; cell < 42; ++cell) {
        int light = 0, dark = 0;
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i) {
                const Texel5 t = TexelAt(font, 0, CellLeft(cell) + i, CellBottom(cell) + j);
                if (!t.opaque)
                    continue;
                const int sum = t.r + t.g + t.b;
                light += sum >= 60;
                dark += sum <= 24;
                // Every channel lit, so text of any colour keeps the texel off black.
                EXPECT_TRUE(t.r > 0 && t.g > 0 && t.b > 0) << "cell " << cell;
            }
        EXPECT_GT(light, 0) << "cell " << cell;
        EXPECT_GT(dark, 0) << "cell " << cell;
    }
}

// Every light texel of a glyph has dark ground, never see-through texels,
// within three texels all round (short of the cell's one-texel margin, which
// stays clear), so that a stroke meets its own dark ground whatever is drawn
// behind the text, at full size and at half size, and no scene shows inside
// a letter.
TEST_F(FontTexture, StrokesSitInADarkGround)
{
    constexpr int kGroundWidth = 3;
    for (int cell = 0; cell < 42; ++cell) {
        int open = 0;
        const auto light = [&](int i, int j) {
            const Texel5 t = TexelAt(font, 0, CellLeft(cell) + i, CellBottom(cell) + j);
            return t.opaque && t.r + t.g + t.b >= 60;
        };
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < kCellWidth; ++i) {
                if (!light(i, j))
                    continue;
                for (int dj = -kGroundWidth; dj <= kGroundWidth; ++dj)
                    for (int di = -kGroundWidth; di <= kGroundWidth; ++di) {
                        const int x = i + di, y = j + dj;
                        if (di * di + dj * dj <= kGroundWidth * kGroundWidth && x >= 1 && y >= 1 && x < kCellWidth - 1 &&
                            y < kCellHeight - 1)
                            open += !Opaque(CellLeft(cell) + x, CellBottom(cell) + y);
                    }
            }
        EXPECT_EQ(open, 0) << "cell " << cell << ": see-through texels near its strokes";
    }
}

TEST_F(FontTexture, GlyphsStandUpright)
{
    // Stored bottom row first: a "7" has its bar at the top, an "L" at the
    // foot, a "V" its point at the foot.
    const auto seven = LowerAndUpperInk(7);
    EXPECT_GT(seven.second, seven.first);
    const auto l = LowerAndUpperInk(12 + ('L' - 'A'));
    EXPECT_GT(l.first, l.second);
    const auto v = LowerAndUpperInk(12 + ('V' - 'A'));
    EXPECT_GT(v.second, v.first);
}

}  // namespace
