// Frame pacing and render scale from the player's choices and the display.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/plugin/frame_options.h"

namespace {

// A fixed step wins over a cap, and a cap wins over the display's rate. The displayRate flag is 1
// only where the pace comes from the display or its assumed rate: a cap of 500 on a 60 Hz display
// gives 500 with the flag at 0.
TEST(FrameOptions, PacingFollowsTheDisplayUnlessCappedAndNeverWithAFixedStep)
{
    const struct {
        const char* what;
        // An empty value means no cap was asked for, while 0 is a choice of its own that turns
        // pacing off.
        std::optional<int> maxFps;
        bool fixedStep;
        int refreshHz;
        int fps;
        int displayRate;
    } cases[] = {
        {"the display's rate", std::nullopt, false, 144, 144, 1},
        {"no rate reported", std::nullopt, false, 0, kAssumedRefreshHz, 1},
        {"a cap", 30, false, 144, 30, 0},
        {"a cap above the display's", 500, false, 60, 500, 0},
        {"unpaced", 0, false, 60, 0, 0},
        {"fixed step", std::nullopt, true, 60, 0, 0},
        {"fixed step over a cap", 30, true, 60, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameChoices choices;
        choices.maxFps = c.maxFps;
        choices.fixedStep = c.fixedStep;
        // This display would hold the picture twice over, so the scale of 1 expected below also
        // shows that nothing is enlarged unless asked.
        const GfxFrameOptions o = ChooseFrameOptions(choices, DisplayFacts{c.refreshHz, 1920, 1080}, 640, 480);
        EXPECT_EQ(o.framesPerSecond, c.fps);
        EXPECT_EQ(o.displayRate, c.displayRate);
        EXPECT_EQ(o.renderScale, 1);
    }
}

// The tighter of the two directions decides, rounded down and kept within 1 to 4. For 800 x 600 on
// 2560 x 1440, the width allows 3.2 and the height 2.4, so the scale is 2.
TEST(FrameOptions, AutoScaleIsTheLargestWholePictureTheDisplayHolds)
{
    const struct {
        std::optional<int> choice;
        int displayWidth, displayHeight, pictureWidth, pictureHeight;
        int scale;
    } cases[] = {
        {std::nullopt, 3840, 2160, 640, 480, 1},          // not asked: as drawn today
        {3, 800, 600, 640, 480, 3},                       // asked: as asked, fitting or not
        {kRenderScaleAuto, 1920, 1080, 640, 480, 2},      // 1280 x 960
        {kRenderScaleAuto, 1920, 1080, 1024, 768, 1},     // 2048 would not fit
        {kRenderScaleAuto, 2560, 1440, 800, 600, 2},
        {kRenderScaleAuto, 3840, 2160, 640, 480, 4},      // 4 at most, though 4.5 would fit
        {kRenderScaleAuto, 7680, 4320, 1024, 768, 4},
        {kRenderScaleAuto, 320, 240, 640, 480, 1},        // never below 1
        {kRenderScaleAuto, 0, 0, 640, 480, 1},            // display not known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayWidth << "x" << c.displayHeight << " " << c.pictureWidth);
        FrameChoices choices;
        choices.renderScale = c.choice;
        // Only the scale is checked in this test, so the same refresh rate serves every case.
        const DisplayFacts display{60, c.displayWidth, c.displayHeight};
        const GfxFrameOptions o = ChooseFrameOptions(choices, display, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(o.renderScale, c.scale);
    }
}

}  // namespace
