/*
 * Keeps the help panel's on/off flag and the key lines handed in, and draws the panel from them.
 * HelpLines joins the key lines with the fixed texts, and DrawHelp calls it for every frame it
 * draws, so newly set key lines appear at the next draw. The panel's height follows from the
 * number of lines, while its width is fixed.
 */
#include "frontend/help_panel.h"

#include <utility>

#include "environment/text.h"

namespace {

// Half-size text: 10 x 14 pixel glyphs, a line every 15 pixels.
constexpr float kScale = 0.5f;
constexpr float kLineHeight = 15.0f;
constexpr float kTitleHeight = 34.0f;
// Nothing here wraps a line: with 16 pixels kept free on both sides, 480 remain, which is 48
// glyphs of 10 pixels.
constexpr float kPanelHalfWidth = 256.0f;
constexpr float kMargin = 16.0f;
// A heading line starts with this mark, which is not drawn.
constexpr char kHeadingMark = '#';

bool shown = false;
std::vector<std::string> keyLines;

// The font has letters, digits, ':', '-' and '.' only: no commas.
const char* const kControllerLines[] = {
    "Controller: the pad or the left stick rolls.",
    "A chooses. B goes back. X is Space.",
    "Back shows the map. Start is Esc.",
};

const char* const kPlayLines[] = {
    "#Play",
    "Roll over every flag before time runs out.",
    "Each tag lets an enemy ball out of its pen.",
    "An enemy touch or a pen costs a ball.",
    "A blue tag starts RAGE for nine seconds:",
    "the enemies flee and you can smash them.",
    "#Score",
    "A tag 10. An enemy smashed 50.",
    "A level won: 5 a second left and 100 a blue",
    "tag left.",
};

}  // namespace

void SetHelpKeyLines(std::vector<std::string> lines)
{
    // Replaces the earlier key lines as a whole; a line given here that starts with '#' would be
    // drawn as a heading.
    keyLines = std::move(lines);
}

void ShowHelp(bool on)
{
    shown = on;
}

bool HelpShown()
{
    return shown;
}

std::vector<std::string> HelpLines()
{
    std::vector<std::string> lines = {"#Keys"};
    lines.insert(lines.end(), keyLines.begin(), keyLines.end());
    lines.insert(lines.end(), std::begin(kControllerLines), std::end(kControllerLines));
    lines.insert(lines.end(), std::begin(kPlayLines), std::end(kPlayLines));
    lines.emplace_back("Press any key to go on");
    return lines;
}

void DrawHelp()
{
    if (!shown)
        return;
    const std::vector<std::string> lines = HelpLines();
    const float cx = ScreenCenterX();
    // With 10 key lines there are 25 lines in all, so the height is 34 + 375 + 16 = 425.
    const float height = kTitleHeight + kLineHeight * static_cast<float>(lines.size()) + kMargin;
    const float top = ScreenCenterY() + height / 2.0f;
    DrawPanel(cx - kPanelHalfWidth, top, cx + kPanelHalfWidth, top - height);
    DrawString("HELP", cx - 40.0f, top - kTitleHeight + 4.0f, 1.0f, kTextWhite);
    // The first baseline is 49 below the top, so its 14 pixel glyphs end just under the title's
    // strip; the last baseline ends up kMargin above the lower edge.
    float y = top - kTitleHeight - kLineHeight;
    const float left = cx - kPanelHalfWidth + kMargin;
    for (const std::string& line : lines) {
        // The test for an empty line must come first, as front() may not be called on an empty
        // string.
        const bool heading = !line.empty() && line.front() == kHeadingMark;
        DrawString(line.c_str() + (heading ? 1 : 0), left, y, kScale, heading ? kTextYellow : kTextWhite);
        y -= kLineHeight;
    }
}
