#include "tests/support/panel_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Share of the background pixels that may be brighter than the figure taken.
constexpr double kBrightShare = 0.05;
// Around a text at scale 1, in pixels: how far the panel counts as its background.
constexpr float kMarginX = 12.0f;
constexpr float kMarginY = 8.0f;
// Pixels of a panel's bevelled edge lines, left out of its inside.
constexpr float kEdge = 2.0f;
constexpr float kCellWidth = 20.0f;
constexpr float kCellHeight = 28.0f;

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

const DrawnPanel* PanelUnder(const std::vector<DrawnPanel>& panels, const DrawnText& t)
{
    const Area a = TextArea(t);
    const float cx = (a.x0 + a.x1) / 2.0f, cy = (a.y0 + a.y1) / 2.0f;
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (Inside(*it).Grown(kEdge, kEdge).Holds(cx, cy))
            return &*it;
    return nullptr;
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

}  // namespace

double RelativeLuminance(double r, double g, double b)
{
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<TextContrast> PanelTextContrasts(const RgbImage& screenshot, const std::vector<DrawnPanel>& panels,
                                             const std::vector<DrawnText>& texts)
{
    const std::vector<Area> cells = GlyphCells(texts);
    std::vector<TextContrast> result;
    for (const DrawnText& t : texts) {
        const DrawnPanel* panel = t.scale > 0.0f ? PanelUnder(panels, t) : nullptr;
        if (!panel || t.text.find_first_not_of(' ') == std::string::npos)
            continue;
        const Area around = TextArea(t).Grown(kMarginX * t.scale, kMarginY * t.scale);
        const std::vector<double> background = Background(screenshot, Inside(*panel), around, cells);
        if (background.empty())
            continue;
        TextContrast c{t.text, t.r, t.g, t.b, BrightEnd(background), 0.0};
        c.ratio = ContrastRatio(RelativeLuminance(t.r, t.g, t.b), c.background);
        result.push_back(c);
    }
    return result;
}
