/*
 * Builds a table of glyphs from short path descriptions and measures how far a point lies from a
 * glyph's ink. The path builder flattens lines and arcs into one polyline per stroke, so the
 * distance code meets nothing but points and straight segments. The table is made on the first
 * lookup and stays unchanged afterwards. A caller looks up a glyph, checks for null, and then asks
 * for distances with a stroke radius of its own choice.
 */
#include "tools/texgen/stroke_font.h"

#include <cmath>
#include <map>

namespace {

// Builds one stroke from lines and elliptic arcs (angles in degrees,
// counter-clockwise from +x; an arc runs from `from` to `to` either way).
class Path {
public:
    Path& To(float x, float y)
    {
        stroke_.points.push_back({x, y});
        return *this;
    }
    // Appends the arc as points on the current polyline, so a straight segment joins it to
    // whatever point came before. Steps span about 7.5 degrees, with at least 4 per arc: a
    // half-turn gets 24 steps and 25 points, both ends included. Angles may pass 360 or go below
    // 0, since only their sine and cosine are used.
    Path& Arc(float cx, float cy, float rx, float ry, float from, float to)
    {
        const int steps = std::max(4, static_cast<int>(std::fabs(to - from) / 7.5f));
        for (int i = 0; i <= steps; ++i) {
            const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
            stroke_.points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        return *this;
    }
    // Applies to the whole stroke, wherever in the chain it is called; the last call wins.
    Path& Weight(float w)
    {
        stroke_.weight = w;
        return *this;
    }
    // Lets a finished chain stand directly in a list of strokes; the result is a copy.
    operator Stroke() const { return stroke_; }

private:
    Stroke stroke_;
};

Path P() { return Path(); }

// A path of a single point has no segment, so GlyphDistance measures it as a round dot.
Stroke Dot(float x, float y, float weight)
{
    return P().To(x, y).Weight(weight);
}

// The 180-degree turn of a shape about the centre of the glyph box.
GlyphShape Turned(const GlyphShape& shape)
{
    GlyphShape out = shape;
    for (Stroke& s : out.strokes)
        for (Point& p : s.points)
            p = {kGlyphWidth - p.x, kGlyphHeight - p.y};
    return out;
}

GlyphShape Shape(std::initializer_list<Stroke> strokes)
{
    return GlyphShape{std::vector<Stroke>(strokes)};
}

// The round letters share one "stadium": half-circles of radius 5.5 at
// y = 5.5 and 12.5 joined by straight sides.
Stroke Stadium()
{
    // The last arc ends at (0, 5.5), where the path began, so the outline is closed.
    return P().To(0, 5.5f).To(0, 12.5f).Arc(5.5f, 12.5f, 5.5f, 5.5f, 180, 0).To(11, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 0, -180);
}

// Stem and bowl in one stroke, shared by P and R. The arc ends at 13.25 - 4.75 = 8.5, the height
// at which the line back to the stem runs.
Stroke PBowl()
{
    return P().To(0, 0).To(0, 18).To(6, 18).Arc(6, 13.25f, 4.75f, 4.75f, 90, -90).To(0, 8.5f);
}

std::map<char, GlyphShape> BuildGlyphs()
{
    std::map<char, GlyphShape> g;
    g['A'] = Shape({P().To(0, 0).To(5.5f, 18).To(11, 0), P().To(2.2f, 6).To(8.8f, 6)});
    g['B'] = Shape({P().To(0, 0).To(0, 18).To(5.6f, 18).Arc(5.6f, 13.7f, 4.3f, 4.3f, 90, -90).To(0, 9.4f),
                    P().To(0, 9.4f).To(6.3f, 9.4f).Arc(6.3f, 4.7f, 4.7f, 4.7f, 90, -90).To(0, 0)});
    g['C'] = Shape({P().Arc(5.5f, 12.5f, 5.5f, 5.5f, 35, 180).To(0, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 180, 325)});
    g['D'] = Shape({P().To(0, 0).To(0, 18).To(4.5f, 18).Arc(4.5f, 11.5f, 6.5f, 6.5f, 90, 0).To(11, 6.5f)
                        .Arc(4.5f, 6.5f, 6.5f, 6.5f, 0, -90).To(0, 0)});
    g['E'] = Shape({P().To(11, 18).To(0, 18).To(0, 0).To(11, 0), P().To(0, 9.2f).To(8, 9.2f)});
    g['F'] = Shape({P().To(11, 18).To(0, 18).To(0, 0), P().To(0, 9.2f).To(8, 9.2f)});
    g['G'] = Shape({P().Arc(5.5f, 12.5f, 5.5f, 5.5f, 35, 180).To(0, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 180, 360)
                        .To(11, 8.5f).To(6, 8.5f)});
    g['H'] = Shape({P().To(0, 0).To(0, 18), P().To(11, 0).To(11, 18), P().To(0, 9.2f).To(11, 9.2f)});
    g['I'] = Shape({P().To(5.5f, 0).To(5.5f, 18), P().To(2, 18).To(9, 18), P().To(2, 0).To(9, 0)});
    g['J'] = Shape({P().To(3.5f, 18).To(11, 18).To(11, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 0, -180).To(0, 7)});
    // The lower leg starts on the upper arm: at x = 3.6 the arm has reached y = 6 + 3.6 * 12 / 11,
    // about 9.9.
    g['K'] = Shape({P().To(0, 0).To(0, 18), P().To(11, 18).To(0, 6), P().To(3.6f, 9.9f).To(11, 0)});
    g['L'] = Shape({P().To(0, 18).To(0, 0).To(11, 0)});
    g['M'] = Shape({P().To(0, 0).To(0, 18).To(5.5f, 6.5f).To(11, 18).To(11, 0)});
    g['N'] = Shape({P().To(0, 0).To(0, 18).To(11, 0).To(11, 18)});
    g['O'] = Shape({Stadium()});
    g['P'] = Shape({PBowl()});
    g['Q'] = Shape({Stadium(), P().To(6.8f, 4.2f).To(11, 0)});
    g['R'] = Shape({PBowl(), P().To(5, 8.5f).To(11, 0)});
    // Both arcs touch (5.5, 9): the upper ends there at 13.5 - 4.5, the lower starts there at 4.5
    // + 4.5. Changing one radius or centre alone would put a kink in the spine.
    g['S'] = Shape({P().Arc(5.5f, 13.5f, 5.5f, 4.5f, 25, 270).Arc(5.5f, 4.5f, 5.5f, 4.5f, 90, -155)});
    g['T'] = Shape({P().To(0, 18).To(11, 18), P().To(5.5f, 18).To(5.5f, 0)});
    g['U'] = Shape({P().To(0, 18).To(0, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 180, 360).To(11, 18)});
    g['V'] = Shape({P().To(0, 18).To(5.5f, 0).To(11, 18)});
    g['W'] = Shape({P().To(0, 18).To(2.6f, 0).To(5.5f, 12).To(8.4f, 0).To(11, 18).Weight(0.85f)});
    g['X'] = Shape({P().To(0, 18).To(11, 0), P().To(0, 0).To(11, 18)});
    g['Y'] = Shape({P().To(0, 18).To(5.5f, 9).To(11, 18), P().To(5.5f, 9).To(5.5f, 0)});
    g['Z'] = Shape({P().To(0, 18).To(11, 18).To(0, 0).To(11, 0)});

    g['0'] = Shape({P().To(1, 5).To(1, 13).Arc(5.5f, 13, 4.5f, 5, 180, 0).To(10, 5).Arc(5.5f, 5, 4.5f, 5, 0, -180)});
    g['1'] = Shape({P().To(2.5f, 14.5f).To(6, 18).To(6, 0), P().To(2.5f, 0).To(9.5f, 0)});
    g['2'] = Shape({P().Arc(5.5f, 12.75f, 5.25f, 5.25f, 160, -30).To(0, 0).To(11, 0)});
    g['3'] = Shape({P().Arc(5.5f, 13.75f, 4.75f, 4.25f, 155, -90).Arc(5.5f, 4.75f, 5.5f, 4.75f, 90, -155),
                    P().To(3.2f, 9.5f).To(5.5f, 9.5f)});
    g['4'] = Shape({P().To(8, 0).To(8, 18).To(0, 5.5f).To(11, 5.5f)});
    g['5'] = Shape({P().To(10.5f, 18).To(1, 18).To(0.6f, 10.2f).Arc(5.5f, 5.9f, 5.5f, 5.9f, 125, -155)});
    // The second arc starts at the left side and runs a full turn, 180 to 540, to close the lower
    // loop.
    g['6'] = Shape({P().Arc(5.5f, 12.5f, 5.5f, 5.5f, 50, 180).To(0, 5.5f).Arc(5.5f, 5.5f, 5.5f, 5.5f, 180, 540)});
    g['7'] = Shape({P().To(0, 18).To(11, 18).To(3.5f, 0)});
    g['8'] = Shape({P().Arc(5.5f, 13.75f, 4.6f, 4.25f, 0, 360), P().Arc(5.5f, 4.75f, 5.5f, 4.75f, 0, 360)});
    // Reads the finished 6, so that entry has to be filled in first.
    g['9'] = Turned(g['6']);

    g[':'] = Shape({Dot(5.5f, 3.5f, 1.25f), Dot(5.5f, 12.5f, 1.25f)});
    g['-'] = Shape({P().To(2, 9).To(9, 9)});
    g['.'] = Shape({Dot(5.5f, 1.5f, 1.25f)});
    g['>'] = Shape({P().To(1.5f, 16).To(9.5f, 9).To(1.5f, 2)});
    g['#'] = Shape({P().To(3.3f, 1).To(4.7f, 17).Weight(0.8f), P().To(7.3f, 1).To(8.7f, 17).Weight(0.8f),
                    P().To(0.5f, 11.8f).To(10.8f, 11.8f).Weight(0.8f), P().To(0.2f, 6.2f).To(10.5f, 6.2f).Weight(0.8f)});
    // An inner oval, then one stroke that runs down its right side, hooks round to (11, 6.8),
    // rises to (11, 9) and continues there as the outer ellipse, left open at the lower right.
    g['@'] = Shape({P().Arc(5.9f, 8.6f, 2.3f, 3.0f, 0, 360).Weight(0.75f),
                    P().To(8.2f, 11.6f).To(8.2f, 6.8f).Arc(9.6f, 6.8f, 1.4f, 1.4f, 180, 360).To(11, 9)
                        .Arc(5.5f, 9, 5.5f, 8.5f, 0, 290).Weight(0.75f)});
    return g;
}

}  // namespace

const GlyphShape* FindGlyph(char c)
{
    // Built once, on the first call. Because the map is constant and static, the returned pointers
    // stay valid for later use.
    static const std::map<char, GlyphShape> glyphs = BuildGlyphs();
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    const auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

float GlyphDistance(const GlyphShape& glyph, Point p, float strokeRadius)
{
    // Stays this large for a glyph without strokes, so such a glyph has no ink anywhere.
    float best = 1e9f;
    for (const Stroke& s : glyph.strokes) {
        float d = 1e9f;
        if (s.points.size() == 1) {
            d = std::hypot(p.x - s.points[0].x, p.y - s.points[0].y);
        } else {
            for (size_t i = 1; i < s.points.size(); ++i)
                d = std::min(d, SegmentDistance(p, s.points[i - 1], s.points[i]));
        }
        // The radius comes off before strokes are compared, so a heavy stroke can win over a
        // thinner one whose centre line is nearer. With a radius of 2 and a weight of 1.25, a
        // point 1 unit from a dot gets 1 - 2.5 = -1.5.
        best = std::min(best, d - strokeRadius * s.weight);
    }
    return best;
}
