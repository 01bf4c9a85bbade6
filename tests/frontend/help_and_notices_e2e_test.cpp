// The help panel and the notices on the real program: F1 shows the panel
// over the game and pauses it, any key closes it without reaching the game;
// F12 leaves a notice in the picture for a few seconds.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/player.h"
#include "tests/support/png_image.h"

namespace fs = std::filesystem;

namespace {

// A game started, its title shown, the approach begun, and play under way
// from about frame 170 at the default 0.02 s a frame; F1 at 200, Space at
// 260 (closing the panel), nothing after.
constexpr const char* kHelpInPlay =
    "5 Enter down\n6 Enter up\n10 Space down\n11 Space up\n"
    "200 F1 down\n201 F1 up\n260 Space down\n261 Space up\n";
constexpr long kFrames = 320;

std::string TimeText(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (text.rfind("TIME: ", 0) == 0)
            return text;
    return "";
}

TEST(HelpPanel, F1ShowsItOverThePausedGameAndAnyKeyClosesIt)
{
    PlayerHome player;
    const ProcessResult r = player.Play(kHelpInPlay, kFrames);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const FrameTexts frames = TextsByFrame(player.CallLog());

    EXPECT_FALSE(HasText(TextsOf(frames, 199), "HELP"));
    const std::vector<std::string> shown = TextsOf(frames, 205);
    for (const char* line : {"HELP", "KEYS", "ROLL UP: UP OR W", "ROLL RIGHT: RIGHT OR D", "PRESS ANY KEY TO GO ON"})
        EXPECT_TRUE(HasText(shown, line)) << line << " in " << ::testing::PrintToString(shown);
    // Paused: the clock under the panel stands still for the whole minute.
    EXPECT_NE(TimeText(shown), "");
    EXPECT_EQ(TimeText(TextsOf(frames, 259)), TimeText(shown));
    // Closed by Space, which the game does not see; the clock goes on.
    EXPECT_FALSE(HasText(TextsOf(frames, 265), "HELP"));
    EXPECT_NE(TimeText(TextsOf(frames, kFrames)), TimeText(shown));
}

// Through the Glide renderer: the panel changes the picture, and while it
// shows nothing under it moves (the flags, the water, the camera).
TEST(HelpPanel, ThePausedPictureStandsStillUnderThePanel)
{
    PlayerHome player;
    const auto shot = [&](int frame) { return player.root + "/at" + std::to_string(frame) + ".png"; };
    std::vector<std::string> args = {"--renderer", "glide", "--resolution", "640x480"};
    for (const int frame : {199, 205, 255})
        args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" + shot(frame)});
    const ProcessResult r = player.Play(kHelpInPlay, 255, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    RgbImage before, shown, later;
    ASSERT_TRUE(ReadPng(shot(199), before) && ReadPng(shot(205), shown) && ReadPng(shot(255), later));
    EXPECT_NE(before.rgb, shown.rgb);
    EXPECT_EQ(shown.rgb, later.rgb);
}

TEST(Notices, F12LeavesALineInThePictureForAFewSeconds)
{
    PlayerHome player;
    WriteTextFile(player.config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    // At 0.02 s a frame, four seconds are 200 frames.
    const ProcessResult r = player.Play("3 F12 down\n4 F12 up\n", 260);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const FrameTexts frames = TextsByFrame(player.CallLog());
    const auto noticeIn = [&](int frame) {
        for (const std::string& text : TextsOf(frames, frame))
            if (text.rfind("SCREENSHOT SAVED: VORNA-", 0) == 0)
                return true;
        return false;
    };
    EXPECT_FALSE(noticeIn(2));
    EXPECT_TRUE(noticeIn(5)) << ::testing::PrintToString(TextsOf(frames, 5));
    EXPECT_TRUE(noticeIn(150));
    EXPECT_FALSE(noticeIn(250));
}

}  // namespace
