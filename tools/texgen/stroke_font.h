// The game's letter forms: a rounded sans-serif drawn as strokes (polylines
// with round ends and joints) in a box 11 units wide and 18 tall, origin at
// the lower left. Both the font texture and the banner's title are drawn
// from these shapes at their own scale.
#pragma once

#include <vector>

#include "tools/texgen/paint.h"

struct Stroke {
    std::vector<Point> points;  // one point draws a dot
    float weight = 1.0f;        // multiplies the stroke radius
};

struct GlyphShape {
    std::vector<Stroke> strokes;
};

constexpr float kGlyphWidth = 11.0f;
constexpr float kGlyphHeight = 18.0f;

// The shape of a character, or null for one the font does not draw. Lower-case
// letters have the capitals' shapes.
const GlyphShape* FindGlyph(char c);

// Distance from p (glyph units) to the inked area of strokes of the given
// radius: negative inside the ink.
float GlyphDistance(const GlyphShape& glyph, Point p, float strokeRadius);
