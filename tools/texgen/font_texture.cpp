// The bitmap font: 256 x 128 texels, cells of 20 x 28, twelve to a row, row 0
// the highest band (its lower edge at v = 98). Glyphs are light so that the
// text colour tints them, set in a wide dark ground of their own (filling
// their counters and joining up between neighbouring strokes) so that the
// strokes meet a dark ground whatever the scene or panel behind shows;
// everything else is pure black, which both renderers leave out.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/texgen/paint.h"
#include "tools/texgen/stroke_font.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr int kCellWidth = 20;
constexpr int kCellHeight = 28;
constexpr int kCellsPerRow = 12;
constexpr int kPlayerMarkerCell = 42;
constexpr int kEnemyMarkerCell = 43;

// Heavy enough to survive half-size text, where every second texel is
// sampled: strokes 3.3 texels wide in a dark ground reaching 3.5 texels
// beyond them, so that light strokes never touch the scene behind, even at
// half size. The ground stops one texel short of the cell's edges, so that
// no sample of a neighbouring cell shows; the glyph box sits in the middle
// of what is left, which gives a full-size glyph two texels of ground on
// every side.
constexpr float kStrokeRadius = 1.65f;
constexpr float kGround = 3.5f;
constexpr int kCellMargin = 1;
constexpr Point kGlyphOrigin{4.5f, 5.0f};  // lower-left corner of the glyph box in its cell

// The characters drawn in cells 0..41, in cell order.
constexpr char kCellCharacters[] = "0123456789:-ABCDEFGHIJKLMNOPQRSTUVWXYZ>@#.";

const Rgb kGroundColour = Hex(0x1A1626);

// Lower-left texel of a cell.
int CellLeft(int cell) { return kCellWidth * (cell % kCellsPerRow); }
int CellBottom(int cell) { return 98 - kCellHeight * (cell / kCellsPerRow); }

void SetTexel(Image& image, int x, int y, Rgb c, float alpha)
{
    image.At(x, y) = c;
    image.AlphaAt(x, y) = alpha;
}

bool InsideMargin(int i, int j)
{
    return i >= kCellMargin && i < kCellWidth - kCellMargin && j >= kCellMargin && j < kCellHeight - kCellMargin;
}

// The texels of a cell (i across, j up) that lie in the glyph's ground: near
// its strokes, or shut in by that ground (the counters of O, A, 8 and the
// like), so that no patch of the scene shows inside a letter.
std::vector<bool> GroundMask(const GlyphShape& glyph)
{
    std::vector<bool> ground(kCellWidth * kCellHeight, false);
    for (int j = 0; j < kCellHeight; ++j)
        for (int i = 0; i < kCellWidth; ++i) {
            const Point p{static_cast<float>(i) + 0.5f - kGlyphOrigin.x, static_cast<float>(j) + 0.5f - kGlyphOrigin.y};
            ground[j * kCellWidth + i] = InsideMargin(i, j) && GlyphDistance(glyph, p, kStrokeRadius) < kGround;
        }
    // Flood the open texels from the cell's edges; whatever is not reached is enclosed.
    std::vector<bool> open(ground.size(), false);
    std::vector<int> todo;
    for (int j = 0; j < kCellHeight; ++j)
        for (int i = 0; i < kCellWidth; ++i)
            if (!InsideMargin(i, j) && !ground[j * kCellWidth + i]) {
                open[j * kCellWidth + i] = true;
                todo.push_back(j * kCellWidth + i);
            }
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        const int i = k % kCellWidth, j = k / kCellWidth;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int ni = i + di, nj = j + dj;
            if (ni < 0 || nj < 0 || ni >= kCellWidth || nj >= kCellHeight)
                continue;
            const int n = nj * kCellWidth + ni;
            if (!ground[n] && !open[n]) {
                open[n] = true;
                todo.push_back(n);
            }
        }
    }
    for (size_t k = 0; k < ground.size(); ++k)
        ground[k] = !open[k];
    return ground;
}

void DrawGlyphCell(Image& image, int cell, const GlyphShape& glyph)
{
    const int left = CellLeft(cell);
    const int bottom = CellBottom(cell);
    const std::vector<bool> ground = GroundMask(glyph);
    for (int j = 0; j < kCellHeight; ++j)
        for (int i = 0; i < kCellWidth; ++i) {
            // The ground is all or nothing: a half-covered texel at the
            // edge of the see-through area would only be a darker speck.
            if (!ground[j * kCellWidth + i])
                continue;
            const Point p{static_cast<float>(i) + 0.5f - kGlyphOrigin.x, static_cast<float>(j) + 0.5f - kGlyphOrigin.y};
            const float d = GlyphDistance(glyph, p, kStrokeRadius);
            // Fill: white at the top of the glyph to a pale cool grey at its foot.
            const float height = Clamp01(p.y / kGlyphHeight);
            const Rgb fill = Mix(Hex(0xD6DEEA), Hex(0xFFFFFF), Smoothstep(0.0f, 0.85f, height));
            const Rgb c = Mix(kGroundColour, fill, Coverage(d + 0.15f));
            SetTexel(image, left + i, bottom + j, c, 1.0f);
        }
}

// A mini-map marker: a round mark of 6 x 6 texels in the lower-left corner of
// its cell, where the map places the cell it stands for.
void DrawMarkerCell(Image& image, int cell, Rgb colour)
{
    const int left = CellLeft(cell);
    const int bottom = CellBottom(cell);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            const float dx = static_cast<float>(i) - 2.5f;
            const float dy = static_cast<float>(j) - 2.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 3.3f)
                continue;  // the corners stay see-through
            Rgb c = r > 2.2f ? kGroundColour : colour;
            if (i <= 2 && j >= 3 && r <= 2.2f)
                c = Mix(colour, Hex(0xFFFFFF), 0.45f);  // a highlight
            SetTexel(image, left + i, bottom + j, c, 1.0f);
        }
}

}  // namespace

Image MakeFontTexture()
{
    Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.AlphaAt(x, y) = 0.0f;
    for (int cell = 0; kCellCharacters[cell] != '\0'; ++cell) {
        const GlyphShape* glyph = FindGlyph(kCellCharacters[cell]);
        if (glyph)
            DrawGlyphCell(image, cell, *glyph);
    }
    DrawMarkerCell(image, kPlayerMarkerCell, Hex(0x48F0FF));
    DrawMarkerCell(image, kEnemyMarkerCell, Hex(0xFF4030));
    return image;
}
