#include "tests/support/panel_contrast.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/support/font_text.h"

namespace {

// Share of the background pixels that may be brighter than the figure taken.
constexpr double kBrightShare = 0.05;
// Around a text at scale 1, in pixels: how far the panel counts as its background.
constexpr float kMarginX = 12.0f;
constexpr float kMarginY = 8.0f;
// Pixels of a panel's bevelled edge lines, left out of its inside.
constexpr float kEdge = 2.0f;
// Ink of a text: pixels within this distance (8-bit RGB) of its colour
// scaled by some factor from kLeastInk up, and the ring of ground round it
// at scale 1, in pixels. A colour counts as strong when its channels span
// at least kStrongHue.
constexpr double kInkTolerance = 40.0;
constexpr double kLeastInk = 0.25;
constexpr double kMostInk = 1.1;
constexpr float kGroundRing = 2.0f;
constexpr float kStrongHue = 128.0f;
// A glyph cell at scale 1, and the texture style of the panels.
constexpr float kCellWidth = 20.0f;
constexpr float kCellHeight = 28.0f;
constexpr int kPanelStyle = 21;

double Linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A box in screen pixels, y upward, [x0, x1) x [y0, y1).
struct Area {
    float x0, y0, x1, y1;
    bool Holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Area Grown(float dx, float dy) const { return {x0 - dx, y0 - dy, x1 + dx, y1 + dy}; }
};

Area Inside(const DrawnPanel& p)
{
    return {std::min(p.x1, p.x2) + kEdge, std::min(p.y1, p.y2) + kEdge, std::max(p.x1, p.x2) - kEdge,
            std::max(p.y1, p.y2) - kEdge};
}

Area TextArea(const DrawnText& t)
{
    return {t.x, t.y, t.x + kCellWidth * t.scale * static_cast<float>(t.text.size()), t.y + kCellHeight * t.scale};
}

// The cells of the visible glyphs of every text, one pixel wider all round.
std::vector<Area> GlyphCells(const std::vector<DrawnText>& texts)
{
    std::vector<Area> cells;
    for (const DrawnText& t : texts)
        for (size_t i = 0; i < t.text.size(); ++i) {
            if (t.text[i] == ' ')
                continue;
            const float x = t.x + kCellWidth * t.scale * static_cast<float>(i);
            cells.push_back(Area{x, t.y, x + kCellWidth * t.scale, t.y + kCellHeight * t.scale}.Grown(1.0f, 1.0f));
        }
    return cells;
}

bool Covers(const DrawnPanel& p, const DrawnText& t)
{
    const Area a = TextArea(t);
    return Inside(p).Grown(kEdge, kEdge).Holds((a.x0 + a.x1) / 2.0f, (a.y0 + a.y1) / 2.0f);
}

// The frame cut before every switch to the panel's style, so that each
// piece starts with the panel drawn in it, if any, and the texts of a piece
// are drawn after the panels of every piece up to it.
std::vector<std::vector<RecordedCall>> PiecesAtPanels(const std::vector<RecordedCall>& frame)
{
    std::vector<std::vector<RecordedCall>> pieces(1);
    for (const RecordedCall& call : frame) {
        if ((call.name == "GFXUseTexStyle" || call.name == "GFXUseTexStylePtr") && !call.args.empty() &&
            call.args[0] == std::to_string(kPanelStyle))
            pieces.emplace_back();
        pieces.back().push_back(call);
    }
    return pieces;
}

// A text with the panels drawn before and after it.
struct PlacedText {
    DrawnText text;
    std::vector<DrawnPanel> below;
    std::vector<DrawnPanel> above;
};

std::vector<PlacedText> PlaceTexts(const std::vector<RecordedCall>& frame)
{
    const std::vector<std::vector<RecordedCall>> pieces = PiecesAtPanels(frame);
    std::vector<std::vector<DrawnPanel>> panels;
    for (const std::vector<RecordedCall>& piece : pieces)
        panels.push_back(DrawnPanels(piece));
    std::vector<PlacedText> placed;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (const DrawnText& t : DrawnTexts(pieces[i])) {
            PlacedText p{t, {}, {}};
            for (size_t j = 0; j < panels.size(); ++j) {
                std::vector<DrawnPanel>& side = j <= i ? p.below : p.above;
                side.insert(side.end(), panels[j].begin(), panels[j].end());
            }
            placed.push_back(p);
        }
    return placed;
}

// Luminances of the panel pixels around a text, outside every glyph cell.
std::vector<double> Background(const RgbImage& image, const Area& panel, const Area& around,
                               const std::vector<Area>& cells)
{
    std::vector<double> values;
    const int x0 = static_cast<int>(std::ceil(std::max(panel.x0, around.x0)));
    const int x1 = static_cast<int>(std::floor(std::min(panel.x1, around.x1)));
    const int y0 = static_cast<int>(std::ceil(std::max(panel.y0, around.y0)));
    const int y1 = static_cast<int>(std::floor(std::min(panel.y1, around.y1)));
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            if (std::any_of(cells.begin(), cells.end(), [&](const Area& c) { return c.Holds(px, py); }))
                continue;
            const uint8_t* p = image.At(x, image.height - 1 - y);
            values.push_back(RelativeLuminance(p[0], p[1], p[2]));
        }
    return values;
}

double BrightEnd(std::vector<double> values)
{
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(std::floor((1.0 - kBrightShare) * values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
    return values[k];
}

bool IsInk(const uint8_t* p, const DrawnText& t)
{
    const double c[3] = {t.r, t.g, t.b};
    const double q[3] = {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
    const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    if (cc <= 0.0)
        return false;
    const double k = (q[0] * c[0] + q[1] * c[1] + q[2] * c[2]) / cc;
    if (k < kLeastInk || k > kMostInk)
        return false;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
        d2 += (q[i] - k * c[i]) * (q[i] - k * c[i]);
    return d2 <= kInkTolerance * kInkTolerance;
}

bool HasStrongHue(const DrawnText& t)
{
    return std::max({t.r, t.g, t.b}) - std::min({t.r, t.g, t.b}) >= kStrongHue;
}

// Pixels (x, y upward) whose centres lie in the visible glyph cells of a text.
std::vector<std::pair<int, int>> GlyphPixels(const RgbImage& image, const DrawnText& t)
{
    std::vector<std::pair<int, int>> pixels;
    const float w = kCellWidth * t.scale, h = kCellHeight * t.scale;
    for (size_t i = 0; i < t.text.size(); ++i) {
        if (t.text[i] == ' ')
            continue;
        const Area cell{t.x + w * static_cast<float>(i), t.y, t.x + w * static_cast<float>(i + 1), t.y + h};
        for (int y = std::max(0, static_cast<int>(cell.y0)); y < std::min(image.height, static_cast<int>(cell.y1) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(cell.x0)); x < std::min(image.width, static_cast<int>(cell.x1) + 1); ++x)
                if (cell.Holds(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                    pixels.emplace_back(x, y);
    }
    return pixels;
}

}  // namespace

double StrokeGround(const RgbImage& image, const DrawnText& t)
{
    if (!HasStrongHue(t))
        return -1.0;
    const std::vector<std::pair<int, int>> pixels = GlyphPixels(image, t);
    const auto at = [&](int x, int y) { return image.At(x, image.height - 1 - y); };
    std::vector<bool> ink(static_cast<size_t>(image.width) * image.height, false);
    for (const auto& [x, y] : pixels)
        ink[static_cast<size_t>(y) * image.width + x] = IsInk(at(x, y), t);
    const int ring = std::max(1, static_cast<int>(std::lround(kGroundRing * t.scale)));
    const auto nearInk = [&](int x, int y) {
        for (int j = std::max(0, y - ring); j <= std::min(image.height - 1, y + ring); ++j)
            for (int i = std::max(0, x - ring); i <= std::min(image.width - 1, x + ring); ++i)
                if ((i - x) * (i - x) + (j - y) * (j - y) <= ring * ring && ink[static_cast<size_t>(j) * image.width + i])
                    return true;
        return false;
    };
    std::vector<double> ground;
    for (const auto& [x, y] : pixels)
        if (!ink[static_cast<size_t>(y) * image.width + x] && nearInk(x, y)) {
            const uint8_t* p = at(x, y);
            ground.push_back(RelativeLuminance(p[0], p[1], p[2]));
        }
    return ground.empty() ? -1.0 : BrightEnd(ground);
}

double RelativeLuminance(double r, double g, double b)
{
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<TextContrast> PanelTextContrasts(const RgbImage& screenshot, const std::vector<RecordedCall>& frame)
{
    const std::vector<PlacedText> placed = PlaceTexts(frame);
    std::vector<DrawnText> texts;
    for (const PlacedText& p : placed)
        texts.push_back(p.text);
    const std::vector<Area> cells = GlyphCells(texts);
    std::vector<TextContrast> result;
    for (const PlacedText& p : placed) {
        const DrawnText& t = p.text;
        if (t.scale <= 0.0f || t.text.find_first_not_of(' ') == std::string::npos)
            continue;
        const auto covers = [&](const DrawnPanel& panel) { return Covers(panel, t); };
        if (std::any_of(p.above.begin(), p.above.end(), covers))
            continue;
        const auto panel = std::find_if(p.below.rbegin(), p.below.rend(), covers);
        if (panel == p.below.rend())
            continue;
        const Area around = TextArea(t).Grown(kMarginX * t.scale, kMarginY * t.scale);
        const std::vector<double> background = Background(screenshot, Inside(*panel), around, cells);
        if (background.empty())
            continue;
        TextContrast c{t.text, t.r, t.g, t.b, BrightEnd(background), 0.0};
        c.ratio = ContrastRatio(RelativeLuminance(t.r, t.g, t.b), c.background);
        c.strokeGround = StrokeGround(screenshot, t);
        if (c.strokeGround >= 0.0)
            c.strokeRatio = ContrastRatio(RelativeLuminance(t.r, t.g, t.b), c.strokeGround);
        result.push_back(c);
    }
    return result;
}
