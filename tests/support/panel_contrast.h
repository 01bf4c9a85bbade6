// Contrast of the text drawn on panels, read from a screenshot and the
// texts and panels of the same frame (from the recording plug-in's log).
//
// Contrast is the ratio of relative luminances (L1 + 0.05) / (L2 + 0.05)
// of sRGB colours, lighter over darker: 1 for equal colours, 21 for white
// on black. A text's background is the panel around it: the panel's inside
// within a margin of the text, without the glyph cells of any text. The
// brighter end of those pixels (a high percentile) is taken, so a few bright
// spots of the scene behind the translucent panel count against the text.
#pragma once

#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/font_text.h"
#include "tests/support/png_image.h"

// Relative luminance of an 8-bit sRGB colour, 0 to 1.
double RelativeLuminance(double r, double g, double b);
double ContrastRatio(double luminanceA, double luminanceB);

struct TextContrast {
    std::string text;
    float r = 0.0f, g = 0.0f, b = 0.0f;  // the text's colour as drawn
    double background = 0.0;             // luminance of the panel behind it
    double ratio = 0.0;
    // The same for the ground right behind the strokes (see StrokeGround);
    // measured only for text of a strong colour (red, yellow), -1 otherwise.
    double strokeGround = -1.0;
    double strokeRatio = -1.0;
};

// The ground right behind a text's strokes: within its glyph cells, the
// pixels that are not ink and lie within two pixels (one at half size) of
// an ink pixel; ink is every pixel close to the text's colour at a quarter
// of its brightness or more, so the soft edges of the strokes count as ink.
// Its luminance is the brighter end of those pixels, as for the panel.
// Negative when the text's colour is too weak in hue to tell its ink from a
// grey scene (white, grey) or no such pixel is found.
double StrokeGround(const RgbImage& screenshot, const DrawnText& text);

// Every non-empty text of a frame's calls that lies on a panel drawn before
// it, in drawing order, with its contrast against the panel behind it.
// Texts off every panel, texts that a later panel covers and texts with no
// panel pixel around them are left out.
std::vector<TextContrast> PanelTextContrasts(const RgbImage& screenshot, const std::vector<RecordedCall>& frame);
