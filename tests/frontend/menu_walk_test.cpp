// The real executable with the recording plug-in, driven by a key script
// through the menu, the setup page and the credits; the texts of each frame
// are read back from the font quads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/font_text.h"
#include "tests/support/run_vorna.h"

namespace {

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("menu_walk");
        logPath = dir + "/calls.log";
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(const std::string& script, int frames, const std::string& resolution = "640x480")
    {
        WriteTextFile(dir + "/keys.txt", script);
        RunOptions o;
        o.args = {"--no-setup",  "--fixed-step", "0.02", "--seed",  "7",  "--resolution",
                  resolution,    "--plugin",     BuildPath("vorna_recording.so"),
                  "--script",    dir + "/keys.txt", "--frames", std::to_string(frames)};
        o.env = {{"VORNA_RECORD_LOG", logPath}};
        const ProcessResult r = RunVorna(o);
        calls = ReadCallLog(logPath);
        return r;
    }

    std::vector<DrawnText> Texts(int frame) const { return DrawnTexts(FrameCalls(calls, frame)); }

    // The y of the marker in a frame, relative to the centre; 1000 if none.
    float MarkerDy(int frame, float cy) const
    {
        const std::vector<DrawnText> texts = Texts(frame);
        const DrawnText* marker = FindText(texts, ">");
        return marker ? marker->y - cy : 1000.0f;
    }

    static bool IsWhite(const DrawnText* t) { return t && t->r == 255 && t->g == 255 && t->b == 255; }
    static bool IsGrey(const DrawnText* t) { return t && t->r == 192 && t->g == 192 && t->b == 192; }

    std::string dir;
    std::string logPath;
    std::vector<RecordedCall> calls;
};

// Down, Down, Enter into Setup; Right twice on Sound; Esc; Down three times;
// Enter into the credits; a key back to the menu.
constexpr const char* kWalk =
    "2 Down down\n3 Down up\n4 Down down\n5 Down up\n"
    "6 Enter down\n7 Enter up\n"
    "8 Right down\n9 Right up\n10 Right down\n11 Right up\n"
    "12 Esc down\n13 Esc up\n"
    "14 Down down\n15 Down up\n16 Down down\n17 Down up\n18 Down down\n19 Down up\n"
    "20 Enter down\n21 Enter up\n"
    "41 A down\n42 A up\n";

TEST_F(MenuWalk, WalksTheMenuSetupPageAndCredits)
{
    const ProcessResult r = Run(kWalk, 45);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const float cy = 239.5f;

    // Frame 1: the main menu with Start Game highlighted, the frame rate last.
    std::vector<DrawnText> texts = Texts(1);
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(IsWhite(FindText(texts, "Start Game")));
    EXPECT_TRUE(IsGrey(FindText(texts, "Continue")));
    EXPECT_EQ(MarkerDy(1, cy), 40.0f);
    EXPECT_EQ(texts.back().text, "FPS: 1");
    EXPECT_EQ(texts.back().x, 0.0f);
    EXPECT_EQ(texts.back().y, 0.0f);
    EXPECT_EQ(texts.back().scale, 0.5f);
    EXPECT_NE(FindText(Texts(2), "FPS: 50"), nullptr);

    // Down, Down: Continue, then Setup.
    EXPECT_EQ(MarkerDy(2, cy), 0.0f);
    EXPECT_EQ(MarkerDy(3, cy), 0.0f);
    EXPECT_EQ(MarkerDy(4, cy), -40.0f);
    EXPECT_TRUE(IsWhite(FindText(Texts(4), "Setup")));

    // Enter: the setup page with the defaults, Sound highlighted.
    texts = Texts(6);
    EXPECT_EQ(FindText(texts, "Start Game"), nullptr);
    EXPECT_TRUE(IsWhite(FindText(texts, "Sound 5")));
    EXPECT_TRUE(IsGrey(FindText(texts, "Music 3")));
    EXPECT_TRUE(IsGrey(FindText(texts, "Far")));
    EXPECT_NE(FindText(texts, "Press ESC to go back"), nullptr);

    // Right twice: 60, then 70.
    EXPECT_NE(FindText(Texts(8), "Sound 6"), nullptr);
    EXPECT_NE(FindText(Texts(10), "Sound 7"), nullptr);
    EXPECT_NE(FindText(Texts(11), "Sound 7"), nullptr);

    // Esc: back to Start Game, not to Setup.
    EXPECT_EQ(MarkerDy(12, cy), 40.0f);
    EXPECT_EQ(FindText(Texts(12), "Sound 7"), nullptr);

    // Down three times: Credits.
    EXPECT_EQ(MarkerDy(18, cy), -80.0f);
    EXPECT_TRUE(IsWhite(FindText(Texts(18), "Credits")));

    // Enter: the credits' first frame, rows 0 and 1 and the frame rate only.
    texts = Texts(20);
    ASSERT_EQ(texts.size(), 3u) << testing::PrintToString(TextStrings(texts));
    EXPECT_EQ(texts[0].text, "VORNA");
    EXPECT_NEAR(texts[0].y, 1.0f, 1e-3f);
    EXPECT_EQ(texts[0].x, 319.5f - 50.0f);
    EXPECT_NEAR(texts[1].y, -29.0f, 1e-3f);
    EXPECT_TRUE(DrawnPanels(FrameCalls(calls, 20)).empty());

    // Twenty frames later the column has risen 20 pixels more; the credits
    // wait for a key.
    texts = Texts(40);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "VORNA");
    EXPECT_NEAR(texts[0].y, 21.0f, 1e-2f);

    // A key: back to the main menu on Start Game, where the key does nothing more.
    EXPECT_EQ(MarkerDy(41, cy), 40.0f);
    EXPECT_EQ(MarkerDy(45, cy), 40.0f);
    const std::vector<DrawnText> back = Texts(41);
    ASSERT_NE(FindText(back, "VORNA"), nullptr);
    EXPECT_EQ(FindText(back, "VORNA")->y, cy + 110.0f);
}

TEST_F(MenuWalk, QuitOnTheMenuEndsTheProgramAfterItsFrame)
{
    const ProcessResult r = Run("2 Up down\n3 Up up\n4 Up down\n5 Up up\n"  // no wrap from Start Game
                                "6 Down down\n7 Down up\n8 Down down\n9 Down up\n10 Down down\n11 Down up\n"
                                "12 Down down\n13 Down up\n14 Enter down\n",
                                200, "800x600");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> names = CallNames(calls);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GFXSwapBuffer"), 14);
    EXPECT_EQ(names.back(), "GFXShutdown");
    EXPECT_EQ(MarkerDy(5, 299.5f), 40.0f);
    EXPECT_EQ(MarkerDy(12, 299.5f), -120.0f);
    const std::vector<DrawnPanel> panels = DrawnPanels(FrameCalls(calls, 12));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].x1, 269.5f);
    EXPECT_EQ(panels[0].y1, 444.5f);
}

TEST_F(MenuWalk, QuitQuestionAndContinueLeadBackIntoTheGame)
{
    const ProcessResult r = Run("2 Enter down\n3 Enter up\n"      // Start Game
                                "10 Esc down\n11 Esc up\n"        // the quit question
                                "12 N down\n13 N up\n"            // back to the game
                                "14 Esc down\n15 Esc up\n16 Y down\n17 Y up\n"  // to the menu
                                "18 Down down\n19 Down up\n20 Enter down\n21 Enter up\n",  // Continue
                                30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto has = [this](int frame, const char* text) { return FindText(Texts(frame), text) != nullptr; };

    EXPECT_TRUE(has(1, "Start Game"));
    EXPECT_FALSE(has(5, "Start Game"));
    EXPECT_TRUE(has(5, "Level 01"));
    EXPECT_TRUE(has(10, "PAUSED"));
    EXPECT_FALSE(has(12, "PAUSED"));
    EXPECT_TRUE(has(14, "PAUSED"));
    EXPECT_TRUE(has(16, "Start Game"));
    EXPECT_FALSE(has(16, "PAUSED"));
    EXPECT_EQ(MarkerDy(18, 239.5f), 0.0f);  // Continue highlighted
    // Continue resumes at the level where the game ended: the first.
    EXPECT_FALSE(has(25, "Continue"));
    EXPECT_TRUE(has(25, "Level 01"));
}

// The game engineer's solver script wins the first level; the game is then
// left on the second level's title and resumed from the menu.
TEST_F(MenuWalk, ContinueResumesAtTheLevelWhereTheLastGameWasLeft)
{
    const std::string winFirstLevel = ReadTextFile(std::string(VORNA_TEST_SOURCE_DIR) + "/game/fixtures/level1.script");
    ASSERT_FALSE(winFirstLevel.empty());
    const ProcessResult r = Run(winFirstLevel +
                                    "700 Space down\n701 Space up\n"                    // leave the bonus screen
                                    "720 Esc down\n721 Esc up\n722 Y down\n723 Y up\n"  // quit to the menu
                                    "724 Down down\n725 Down up\n726 Enter down\n727 Enter up\n"  // Continue
                                    "740 Space down\n741 Space up\n"                    // begin the level
                                    "895 Esc down\n896 Esc up\n897 Y down\n898 Y up\n"  // quit again
                                    "899 Enter down\n900 Enter up\n",                   // Start Game
                                910);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto has = [this](int frame, const char* text) { return FindText(Texts(frame), text) != nullptr; };

    ASSERT_TRUE(has(710, "Level 02")) << testing::PrintToString(TextStrings(Texts(710)));
    EXPECT_TRUE(has(722, "Continue"));
    EXPECT_TRUE(has(730, "Level 02")) << testing::PrintToString(TextStrings(Texts(730)));
    // In play again with two spare balls and the score the second level
    // began with.
    const std::vector<DrawnText> playing = Texts(894);
    EXPECT_NE(FindText(playing, "Balls: 2"), nullptr) << testing::PrintToString(TextStrings(playing));
    EXPECT_NE(FindText(playing, "220"), nullptr);
    // Start Game still starts at the first level.
    EXPECT_TRUE(has(905, "Level 01")) << testing::PrintToString(TextStrings(Texts(905)));
}

}  // namespace
