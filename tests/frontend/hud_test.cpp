// The HUD's texts and panels, read back from the font quads drawn.
#include "app/saved/score_table.h"
#include "frontend/hud_task.h"
#include "scene/screen_rect.h"
#include "tests/game/game_fixture.h"
#include "tests/support/font_text.h"

namespace {

// Plays a small level through the game fixture and checks what the HUD submits for it. A test sets
// the world's values or state directly, calls Draw and compares the texts; the panels can then be
// read from the same `fake.calls`.
class Hud : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Corners are inclusive, so a 640 x 480 picture ends at 639 and 479, and its centre is at
        // 319.5, 239.5, the values of cx and cy.
        SetScreenRect(0.0f, 0.0f, 639.0f, 479.0f);
    }

    // One HUD draw; the texts it drew.
    std::vector<DrawnText> Draw()
    {
        // Old calls go first and recording is on just for this draw, so whatever the world submits
        // in Frame or Roll cannot mix with the HUD's texts. The calls stay in `fake` afterwards
        // for DrawnPanels.
        fake.calls.clear();
        fake.recording = true;
        hud.Update(now);
        hud.Draw();
        fake.recording = false;
        return DrawnTexts(fake.calls);
    }

    // The ASSERT leaves this helper and not the calling test, so one missing text does not hide
    // the checks after it. The trace names the text, since every failure would otherwise point at
    // the same lines.
    void ExpectText(const std::vector<DrawnText>& texts, const std::string& text, float x, float y, float scale,
                    float r, float g, float b)
    {
        SCOPED_TRACE(text);
        const DrawnText* t = FindText(texts, text);
        ASSERT_NE(t, nullptr) << ::testing::PrintToString(TextStrings(texts));
        EXPECT_FLOAT_EQ(t->x, x);
        EXPECT_FLOAT_EQ(t->y, y);
        EXPECT_FLOAT_EQ(t->scale, scale);
        EXPECT_EQ(t->r, r);
        EXPECT_EQ(t->g, g);
        EXPECT_EQ(t->b, b);
    }

    static constexpr float cx = 319.5f;
    static constexpr float cy = 239.5f;
    HudTask hud{kKeptScores};
};

// Start cell at (1, 7), '5' in the far corner, plain tags along row 0 and blue ones along row 14.
// More than 14 blue tags would overwrite the '5' at (14, 14).
Grid WithTags(int count, int blueTags = 0)
{
    Grid g;
    g.Set(1, 7, 'X').Set(14, 14, '5');
    for (int i = 0; i < count; ++i)
        g.Set(i, 0, '1');
    for (int i = 0; i < blueTags; ++i)
        g.Set(i, 14, '3');
    return g;
}

// Two tags in a row beside the start: one roll to the right takes the first, and the second keeps
// the level from being finished.
Grid TagRowForMap()
{
    return Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '1').Set(14, 14, '5');
}

TEST_F(Hud, TheStatusBarShowsClockTagsBallsAndScore)
{
    MakeWorld(LevelFile({WithTags(7)}));
    StartPlaying();
    // The clock drops the fraction and pads the seconds: 65.9 is one minute and five seconds,
    // shown as 1:05.
    world->SetTimeLeft(65.9f);
    world->SetScore(1234);
    const auto texts = Draw();
    ExpectText(texts, "Time: 1:05", 439.0f, 449.0f, 1.0f, 255, 255, 255);
    ExpectText(texts, "Tags: 07", 2.0f, 449.0f, 1.0f, 255, 255, 255);
    ExpectText(texts, "Balls: 2", cx - 80.0f, 449.0f, 1.0f, 255, 255, 255);
    // A full-size character is 20 pixels wide, so four digits take 80, and the number ends 10
    // pixels from the right edge.
    ExpectText(texts, "1234", 639.0f - 10.0f - 80.0f, 20.0f, 1.0f, 255, 255, 0);
    ExpectText(texts, "Score", 529.0f, 50.0f, 1.0f, 255, 255, 0);
    EXPECT_EQ(FindText(texts, "RAGE"), nullptr);
    const auto panels = DrawnPanels(fake.calls);
    ASSERT_FALSE(panels.empty());
    EXPECT_FLOAT_EQ(panels[0].x1, 1.0f);
    EXPECT_FLOAT_EQ(panels[0].y1, 478.0f);
    EXPECT_FLOAT_EQ(panels[0].x2, 638.0f);
    EXPECT_FLOAT_EQ(panels[0].y2, 448.0f);

    world->SetTimeLeft(600.0f);
    ExpectText(Draw(), "Time: 10:00", 439.0f, 449.0f, 1.0f, 255, 255, 255);
    // Cut off, not rounded: 9.99 must not show as 0:10.
    world->SetTimeLeft(9.99f);
    ExpectText(Draw(), "Time: 0:09", 439.0f, 449.0f, 1.0f, 255, 255, 255);
}

TEST_F(Hud, TagsOfTwelveNeedNoLeadingZero)
{
    MakeWorld(LevelFile({WithTags(12)}));
    StartPlaying();
    ExpectText(Draw(), "Tags: 12", 2.0f, 449.0f, 1.0f, 255, 255, 255);
}

TEST_F(Hud, RageSecondsAreRightAlignedUnderTheirLabel)
{
    MakeWorld(LevelFile({WithTags(2)}));
    StartPlaying();
    // Unlike the clock, rage is rounded, to two decimals: 8.526 becomes 8.53. Its width then sets
    // x: four characters take 80 pixels, and the five of 10.50 take 100.
    world->SetRage(8.526f);
    const auto texts = Draw();
    ExpectText(texts, "RAGE", 559.0f, 150.0f, 1.0f, 255, 0, 0);
    ExpectText(texts, "8.53", 639.0f - 80.0f, 120.0f, 1.0f, 255, 255, 0);
    world->SetRage(10.5f);
    ExpectText(Draw(), "10.50", 639.0f - 100.0f, 120.0f, 1.0f, 255, 255, 0);
}

TEST_F(Hud, TheBonusPanelShowsBothBonusesAndTheNewScore)
{
    MakeWorld(LevelFile({WithTags(3, 2)}));
    StartPlaying();
    // The state is set by hand, so the panel is checked without playing the level to its end. The
    // sums: 42 whole seconds at 5 points give 210, two blue tags at 100 give 200, and 130 + 210 +
    // 200 = 540.
    world->SetState(LevelComplete);
    world->SetTimeLeft(42.7f);
    world->SetScore(130);
    const auto texts = Draw();
    ExpectText(texts, "Level 1", cx - 70.0f, cy + 110.0f, 1.0f, 255, 255, 255);
    ExpectText(texts, "Time Bonus: 210", cx - 75.0f, cy + 80.0f, 0.5f, 255, 255, 0);
    ExpectText(texts, "Blue Tag Bonus: 200", cx - 95.0f, cy + 60.0f, 0.5f, 255, 255, 0);
    ExpectText(texts, "Total Score", cx - 110.0f, cy + 20.0f, 1.0f, 255, 255, 255);
    ExpectText(texts, "540", cx - 30.0f, cy - 20.0f, 1.0f, 255, 0, 0);
    EXPECT_EQ(FindText(texts, "Score"), nullptr) << "no status bar";
}

TEST_F(Hud, TheTitleCentresTheNameWithItsLineBreak)
{
    std::string file = "2\n" + Record(WithTags(2), 60, "Ten Bytes") + Record(WithTags(2), 0x3C, "X");
    MakeWorld(file);
    input->SetMode(InGame);
    // One frame in the game mode takes the world to the level's title, which the ASSERT below
    // makes sure of before the layout is checked.
    Frame();
    ASSERT_EQ(world->state(), LevelIntro);
    const auto texts = Draw();
    ExpectText(texts, "Level 01", cx - 80.0f, 449.0f, 1.0f, 255, 255, 255);
    // The text starts with the line break itself. Its nine visible characters alone would put x at
    // cx - 90; the expected place is 20 pixels further left.
    ExpectText(texts, "\nTen Bytes", cx - 110.0f, 419.0f, 1.0f, 255, 255, 255);
    ExpectText(texts, "Difficulty: Easy", cx - 80.0f, 404.0f, 0.5f, 255, 0, 0);
    ExpectText(texts, "Time Limit: 60 seconds", cx - 110.0f, 389.0f, 0.5f, 255, 0, 0);
    ExpectText(texts, "Press any key to begin", cx - 115.0f, 359.0f, 0.5f, 255, 255, 255);
    // The index counts from zero, so 9 is shown as level 10. The title pads to two digits, where
    // the bonus panel writes a plain "Level 1".
    world->SetLevelIndex(9);
    ExpectText(Draw(), "Level 10", cx - 80.0f, 449.0f, 1.0f, 255, 255, 255);
}

TEST_F(Hud, ALevelThatCannotBeBuiltSaysWhyOnItsTitle)
{
    // A grid with a tag and a '5' but no 'X', so there is nowhere to put the player.
    MakeWorld(LevelFile({Grid().Set(3, 3, '1').Set(5, 5, '5')}));
    input->SetMode(InGame);
    Frame();
    const auto texts = Draw();
    EXPECT_NE(FindText(texts, "Cannot be played: no start cell X"), nullptr) << ::testing::PrintToString(TextStrings(texts));
    EXPECT_NE(FindText(texts, "Press any key to skip it"), nullptr);
    EXPECT_EQ(FindText(texts, "Press any key to begin"), nullptr);
}

TEST_F(Hud, MessagesOfTheEndOfABallOrAGame)
{
    MakeWorld(LevelFile({WithTags(2)}));
    StartPlaying();
    world->SetScore(70);
    const struct {
        GameState state;
        const char* text;
        float x;
        bool endsTheGame;  // the final score's line stands under the message
    } cases[] = {
        {Died, "You Died", cx - 80.0f, false},
        {GameOver, "Game Over", cx - 90.0f, true},
        {OutOfTime, "Out of Time", cx - 110.0f, false},
        {AllLevelsDone, "Thats all folks...", cx - 180.0f, true},
    };
    for (const auto& c : cases) {
        world->SetState(c.state);
        const auto texts = Draw();
        // The exact count also proves that no status bar is drawn in these states.
        ASSERT_EQ(texts.size(), c.endsTheGame ? 2u : 1u) << c.text;
        ExpectText(texts, c.text, c.x, cy, 1.0f, 255, 255, 255);
        if (c.endsTheGame)
            ExpectText(texts, "Final Score: 70", cx - 5.0f * 15, cy - 40.0f, 0.5f, 255, 255, 255);
    }
}

// Stands in for the best score table: whatever it is given, the game took rank 7.
int RankSeven(int, int)
{
    return 7;
}

TEST_F(Hud, AGameThatMakesTheBestScoresShowsItsRankWithItsScore)
{
    // The one tag is next to the start and this is the file's one level, so a single roll ends the
    // whole game with 10 points.
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(14, 14, '5')}));
    world->SetFinishedFunction(RankSeven);
    StartPlaying();
    Roll(Vk::Right);
    Frame();
    ASSERT_EQ(world->state(), AllLevelsDone);
    const auto texts = Draw();
    const std::string line = "Final Score: 10 - Rank 7 of 10";
    ExpectText(texts, line, cx - 5.0f * static_cast<float>(line.size()), cy - 40.0f, 0.5f, 255, 255, 255);
}

TEST_F(Hud, WithoutLevelsAGameShowsOnlyTheErrorAndTheQuitQuestionStillShows)
{
    MakeWorld("0\n");
    input->SetMode(InGame);
    Frame();
    auto texts = Draw();
    ASSERT_EQ(texts.size(), 1u);
    ExpectText(texts, "ERROR... NO LEVEL DATA", cx - 220.0f, cy, 1.0f, 255, 0, 0);
    input->SetMode(QuitQuestion);
    texts = Draw();
    ExpectText(texts, "PAUSED", cx - 60.0f, cy, 1.0f, 255, 255, 255);
    ExpectText(texts, "Press Y to quit. Press N to continue play.", cx - 205.0f, cy - 30.0f, 0.5f, 255, 255, 255);
    input->SetMode(MenuStartGame);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(Hud, InTheMenuNothingOfTheLevelIsDrawn)
{
    MakeWorld(LevelFile({WithTags(2)}));
    StartPlaying();
    // A draw in play comes first to show that the polygon counter does move; without it, an
    // unchanged count in the menu would prove nothing.
    Draw();
    EXPECT_GT(fake.polygons, 0);
    input->SetMode(MenuStartGame);
    const int before = fake.polygons;
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(fake.polygons, before);
}

TEST_F(Hud, TheMiniMapMarksThePlayerAndTheEnemiesInItsFrame)
{
    MakeWorld(LevelFile({TagRowForMap()}));
    StartPlaying();
    Roll(Vk::Right);  // the first tag lets an enemy out at (14, 14)
    ASSERT_EQ(EnemyCount(), 1);
    EXPECT_TRUE(FindText(Draw(), "~") == nullptr) << "hidden until Tab";
    Press(Vk::Tab);
    // The frame between press and release lets the game see Tab held down before it goes up.
    Frame();
    Release(Vk::Tab);
    const auto texts = Draw();
    // Read from the world, because the enemy may have left (14, 14) during the frames since it
    // came out.
    const int ex = world->enemyList()[0]->cellX();
    const int ey = world->enemyList()[0]->cellY();
    // Map cells are 6 pixels apart. The player at (2, 7) gets x = 12 + 5 = 17 and y = 446 - (93 -
    // 42) = 395, inside the frame that runs from 446 down to 353.
    ExpectText(texts, "~", 6.0f * 2 + 5.0f, 479.0f - 33.0f - (93.0f - 6.0f * 7), 1.0f, 255, 255, 255);
    ExpectText(texts, "`", 6.0f * ex + 5.0f, 479.0f - 33.0f - (93.0f - 6.0f * ey), 1.0f, 255, 255, 255);
    const auto panels = DrawnPanels(fake.calls);
    ASSERT_FALSE(panels.empty());
    EXPECT_FLOAT_EQ(panels[0].x1, 2.0f);
    EXPECT_FLOAT_EQ(panels[0].y1, 446.0f);
    EXPECT_FLOAT_EQ(panels[0].x2, 98.0f);
    EXPECT_FLOAT_EQ(panels[0].y2, 353.0f);
}

}  // namespace
