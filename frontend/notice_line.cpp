#include "frontend/notice_line.h"

#include "environment/text.h"

namespace {

constexpr double kNoticeSeconds = 4.0;
constexpr TextColour kNoticeColour = kTextYellow;
constexpr float kScale = 0.5f;
constexpr float kGlyphWidth = 20.0f * kScale;
// Just above the frame-rate text, which stands at the lower left, and short
// of the HUD's score at the lower right (six digits at full size and its
// margin).
constexpr float kNoticeY = 16.0f;
constexpr float kScoreRoom = 150.0f;

std::string notice;
double secondsLeft = 0.0;

}  // namespace

void PostNotice(std::string_view text)
{
    notice = text;
    secondsLeft = kNoticeSeconds;
}

void DrawNotice(double frameSeconds)
{
    if (notice.empty())
        return;
    const size_t fits = static_cast<size_t>((ScreenRight() - ScreenLeft() - kScoreRoom) / kGlyphWidth);
    const std::string shown = notice.size() > fits ? notice.substr(0, fits) : notice;
    DrawString(shown.c_str(), ScreenLeft(), ScreenBottom() + kNoticeY, kScale, kNoticeColour);
    secondsLeft -= frameSeconds;
    if (secondsLeft <= 0.0)
        notice.clear();
}

const std::string& ShownNotice()
{
    return notice;
}
