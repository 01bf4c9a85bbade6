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
#include "tests/support/png_image.h"

// Relative luminance of an 8-bit sRGB colour, 0 to 1.
double RelativeLuminance(double r, double g, double b);
double ContrastRatio(double luminanceA, double luminanceB);

struct TextContrast {
    std::string text;
    float r = 0.0f, g = 0.0f, b = 0.0f;  // the text's colour as drawn
    double background = 0.0;             // luminance of the panel behind it
    double ratio = 0.0;
};

// Every non-empty text of a frame's calls that lies on a panel drawn before
// it, in drawing order, with its contrast against the panel behind it.
// Texts off every panel, texts that a later panel covers and texts with no
// panel pixel around them are left out.
std::vector<TextContrast> PanelTextContrasts(const RgbImage& screenshot, const std::vector<RecordedCall>& frame);
