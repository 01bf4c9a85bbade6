// Layout of the main menu, the setup page and the credits, read back from
// the font quads and panels they submit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "environment/text.h"
#include "frontend/credits_task.h"
#include "frontend/input_task.h"
#include "frontend/menu_task.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"
#include "scene/screen_rect.h"
#include "tests/support/fake_renderer.h"
#include "tests/support/font_text.h"

namespace {

// Channels run from 0 to 255, as the font quads are read back.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{192, 192, 192};

// Offsets from the centre instead of pixel positions, so that one list holds for every resolution.
struct Expected {
    std::string text;
    float dx, dy;  // from the screen centre
    float scale;
    Rgb colour;
};

// Wires the menu to real input, sound and camera objects through the registry and reads what it
// submits to the fake renderer. No world, window or frame loop is needed: a test sets the mode and
// the settings, then draws.
class FrontEndScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectRegistry::Reset();
        ObjectRegistry::Set(InputTaskSlot, &input);
        ObjectRegistry::Set(SoundSystemSlot, &sound);
        ObjectRegistry::Set(CameraTaskSlot, &camera);
        UseResolution(640, 480);
    }
    void TearDown() override { ObjectRegistry::Reset(); }

    // The rectangle's corners are inclusive, so 640 pixels end at 639 and the centre is 319.5.
    // Call it before drawing, because the expected positions are worked out from cx and cy.
    void UseResolution(int width, int height)
    {
        SetScreenRect(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
        cx = (width - 1) * 0.5f;
        cy = (height - 1) * 0.5f;
    }

    std::vector<DrawnText> DrawMenu(FrontEndMode mode)
    {
        input.SetMode(mode);
        // Cleared before each draw, so the result is one menu picture. The calls remain for
        // DrawnPanels afterwards.
        renderer.calls.clear();
        menu.Draw();
        return DrawnTexts(renderer.calls);
    }

    // Compares by position, so the order of drawing is part of what is checked. The size is
    // asserted first, as the loop uses the same index for both lists.
    void ExpectTexts(const std::vector<DrawnText>& drawn, const std::vector<Expected>& expected)
    {
        ASSERT_EQ(drawn.size(), expected.size()) << testing::PrintToString(TextStrings(drawn));
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            // Searching a list of one ties the text to its place in the order; a search through
            // all that was drawn would accept it anywhere.
            EXPECT_NE(FindText({drawn[i]}, expected[i].text), nullptr) << drawn[i].text;
            EXPECT_FLOAT_EQ(drawn[i].x, cx + expected[i].dx);
            EXPECT_FLOAT_EQ(drawn[i].y, cy + expected[i].dy);
            EXPECT_FLOAT_EQ(drawn[i].scale, expected[i].scale);
            EXPECT_EQ(drawn[i].r, expected[i].colour.r);
            EXPECT_EQ(drawn[i].g, expected[i].colour.g);
            EXPECT_EQ(drawn[i].b, expected[i].colour.b);
        }
    }

    // Declared first, so it fills `gfx` before the other members are built and empties it after
    // they are gone.
    FakeRenderer renderer;
    InputTask input;
    SoundSystem sound;
    CameraTask camera;
    MenuTask menu;
    float cx = 0.0f;
    float cy = 0.0f;
};

// The colour of a menu line: white for the chosen one, grey for the rest.
Rgb Lit(bool on) { return on ? kWhite : kGrey; }

TEST_F(FrontEndScreens, MainMenuLayoutHighlightAndMarkerAtBothResolutions)
{
    const struct {
        FrontEndMode mode;
        int line;  // top to bottom
    } highlights[] = {{MenuStartGame, 0}, {MenuContinue, 1}, {MenuSetup, 2}, {MenuCredits, 3}, {MenuQuit, 4}};
    // Lines are 40 pixels apart and y grows upwards, so the lower lines have the smaller values.
    // The marker takes the y of the highlighted line.
    const float lineDy[] = {40, 0, -40, -80, -120};
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
        UseResolution(w, h);
        for (const auto& hl : highlights) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << hl.mode);
            const std::vector<DrawnText> drawn = DrawMenu(hl.mode);
            // The title is centred by its length: five characters of 20 pixels take 100, half of
            // which is the 50 to the left of the centre. The menu lines share one left edge at
            // -100 whatever their length.
            ExpectTexts(drawn, {
                                   {"Vorna", -50, 110, 1.0f, kRed},
                                   {MenuTask::kByLine, -90, 95, 0.5f, kRed},
                                   {">", -120, lineDy[hl.line], 1.0f, kRed},
                                   {"Start Game", -100, 40, 1.0f, Lit(hl.line == 0)},
                                   {"Continue", -100, 0, 1.0f, Lit(hl.line == 1)},
                                   {"Setup", -100, -40, 1.0f, Lit(hl.line == 2)},
                                   {"Credits", -100, -80, 1.0f, Lit(hl.line == 3)},
                                   {"Quit", -100, -120, 1.0f, Lit(hl.line == 4)},
                               });
            const std::vector<DrawnPanel> panels = DrawnPanels(renderer.calls);
            ASSERT_EQ(panels.size(), 1u);
            EXPECT_FLOAT_EQ(panels[0].x1, cx - 130);
            EXPECT_FLOAT_EQ(panels[0].y1, cy + 145);
            EXPECT_FLOAT_EQ(panels[0].x2, cx + 130);
            EXPECT_FLOAT_EQ(panels[0].y2, cy - 145);
            // The panel lies under the text.
            EXPECT_EQ(renderer.calls.front().name, "GFXUseTexStyle");
            EXPECT_EQ(renderer.calls.front().args, std::vector<std::string>{"21"});
        }
    }
}

TEST_F(FrontEndScreens, PanelCornerAt800x600)
{
    UseResolution(800, 600);
    DrawMenu(MenuSetup);
    const std::vector<DrawnPanel> panels = DrawnPanels(renderer.calls);
    ASSERT_EQ(panels.size(), 1u);
    // The centre is 399.5, 299.5, so the corner is 399.5 - 130 = 269.5 and 299.5 + 145 = 444.5.
    // Halves are exact in a float, which allows a plain comparison.
    EXPECT_EQ(panels[0].x1, 269.5f);
    EXPECT_EQ(panels[0].y1, 444.5f);
}

TEST_F(FrontEndScreens, ByLineIsOneCentredAuthorLine)
{
    const std::string byLine = MenuTask::kByLine;
    EXPECT_EQ(byLine.rfind("By ", 0), 0u);
    // At half size a character takes 10 pixels, so 18 of them take 180, and half of that is the
    // 90. A longer or shorter line needs a new x in the menu as well.
    EXPECT_EQ(byLine.size(), 18u);  // centred by its fixed x of cx - 90 at scale 0.5
}

TEST_F(FrontEndScreens, SetupPageLayoutAndValues)
{
    sound.effectsVolume = 50;
    sound.musicVolume = 30;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
        UseResolution(w, h);
        const struct {
            FrontEndMode mode;
            float markerDy;
        } lines[] = {{SetupSound, 0}, {SetupMusic, -40}, {SetupCamera, -120}};
        for (const auto& l : lines) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << l.mode);
            // Volumes are shown in tens, so 50 reads "Sound 5" and 30 reads "Music 3". "Far" is
            // what a new CameraTask shows, as this test does not set the camera.
            ExpectTexts(DrawMenu(l.mode), {
                                              {"Vorna", -50, 110, 1.0f, kRed},
                                              {MenuTask::kByLine, -90, 95, 0.5f, kRed},
                                              {"Volume", -60, 40, 1.0f, kRed},
                                              {"Camera", -60, -80, 1.0f, kRed},
                                              {">", -120, l.markerDy, 1.0f, kRed},
                                              {"Sound 5", -70, 0, 1.0f, Lit(l.mode == SetupSound)},
                                              {"Music 3", -70, -40, 1.0f, Lit(l.mode == SetupMusic)},
                                              {"Far", -30, -120, 1.0f, Lit(l.mode == SetupCamera)},
                                              {"Press ESC to go back", -100, -140, 0.5f, kWhite},
                                          });
        }
    }
}

TEST_F(FrontEndScreens, SetupValuesFollowTheSettings)
{
    sound.effectsVolume = 100;
    sound.musicVolume = 0;
    camera.SetNearCamera(true);
    const std::vector<DrawnText> drawn = DrawMenu(SetupMusic);
    const DrawnText* soundLine = FindText(drawn, "Sound 10");
    const DrawnText* musicLine = FindText(drawn, "Music 0");
    const DrawnText* cameraLine = FindText(drawn, "Near");
    ASSERT_TRUE(soundLine && musicLine && cameraLine) << testing::PrintToString(TextStrings(drawn));
    // "Sound 10" keeps the x of "Sound 5" although it is longer, so the line does not shift while
    // the volume changes. The camera's word is centred instead: "Near" starts at -40 where "Far"
    // starts at -30.
    EXPECT_FLOAT_EQ(soundLine->x, cx - 70);
    EXPECT_FLOAT_EQ(cameraLine->x, cx - 40);
    EXPECT_EQ(FindText(drawn, "Far"), nullptr);

    // Cut down and not rounded: 79 shows 7, not 8.
    sound.effectsVolume = 79;  // shown in whole tens
    EXPECT_NE(FindText(DrawMenu(SetupSound), "Sound 7"), nullptr);
}

TEST_F(FrontEndScreens, MenuDrawsNothingOutsideItsModes)
{
    // Besides the modes that belong to other screens, 0 and 12 are tried as values just outside
    // the known ones. The whole log must be empty, so a panel without text would fail too.
    for (const FrontEndMode mode : {InGame, QuitQuestion, CreditsScreen, static_cast<FrontEndMode>(0),
                                    static_cast<FrontEndMode>(12)}) {
        DrawMenu(mode);
        EXPECT_TRUE(renderer.calls.empty()) << "mode " << mode;
    }
}

TEST_F(FrontEndScreens, MenuShowsAModeChangedEarlierInTheFrame)
{
    EXPECT_TRUE(menu.IsDrawEnabled());
    // The menu has no Update to pick up the mode in; it reads the mode while drawing. A key
    // handled earlier in the frame therefore shows in that same frame, not one later.
    EXPECT_FALSE(menu.IsUpdateEnabled());
    DrawMenu(MenuStartGame);
    input.SetMode(MenuQuit);
    renderer.calls.clear();
    menu.Draw();
    const std::vector<DrawnText> drawn = DrawnTexts(renderer.calls);
    const DrawnText* marker = FindText(drawn, ">");
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->y, cy - 120);
}

// ---- Credits ----

class CreditsScreenTest : public FrontEndScreens {
protected:
    // Frames at 50 per second: `menuFrames` in the menu, then `creditFrames`
    // in the credits; returns what the last frame drew.
    std::vector<DrawnText> Run(int menuFrames, int creditFrames, float step = 0.02f)
    {
        for (int i = 0; i < menuFrames; ++i)
            Frame(MenuCredits, step);
        for (int i = 0; i < creditFrames; ++i)
            Frame(CreditsScreen, step);
        return DrawnTexts(renderer.calls);
    }

    void Frame(FrontEndMode mode, float step)
    {
        input.SetMode(mode);
        // The clock moves before the Update, so the first credits frame already has one step
        // behind it and the title has risen by 1 pixel, not 0.
        now += step;
        // Dropped every frame, which is why Run returns the last frame alone.
        renderer.calls.clear();
        credits.Update(now);
        credits.Draw();
    }

    void ExpectFirstFrame(const std::vector<DrawnText>& drawn);

    CreditsTask credits;
    // Not zero, so a column placed by the clock itself instead of the time since entering would be
    // 150 pixels too high on its first frame.
    float now = 3.0f;
};

TEST_F(CreditsScreenTest, RowsKeepTheirStylesAndFixedTexts)
{
    // One character for each row: '%', '^' and '&' are the row's own first byte, and '*' stands
    // here for a first byte that is none of these. The first byte is never part of the text, which
    // is why the tests read from kRows[i] + 1.
    const std::string styles = "%&***%%^***%**^^^^^^^^^^^^^*&&&***********&";
    ASSERT_EQ(styles.size(), static_cast<size_t>(CreditsTask::kRowCount));
    for (int i = 0; i < CreditsTask::kRowCount; ++i) {
        SCOPED_TRACE(i);
        const char* row = CreditsTask::kRows[i];
        if (styles[i] == '*')
            EXPECT_TRUE(row[0] != '%' && row[0] != '^' && row[0] != '&');
        else
            EXPECT_EQ(row[0], styles[i]);
        // Every byte has a glyph (spaces aside) and the line fits a 640 x 480 screen.
        for (const char* p = row + 1; *p; ++p)
            EXPECT_TRUE(*p == ' ' || GlyphCell(*p) != kEmptyGlyphCell) << "row " << i << " byte '" << *p << "'";
        // Rows marked '&' are half size. At 20 pixels a character a full-size row may hold 32
        // characters and a half-size row 64.
        const float scale = row[0] == '&' ? 0.5f : 1.0f;
        EXPECT_LE(20.0f * scale * static_cast<float>(std::strlen(row + 1)), 640.0f);
        // Strictly less, which leaves room for the closing zero byte.
        EXPECT_LT(std::strlen(row), static_cast<size_t>(CreditsTask::kRowSize));
    }
    EXPECT_STREQ(CreditsTask::kRows[0], "%Vorna");
    EXPECT_STREQ(CreditsTask::kRows[5], "%Design Coding Music");
    EXPECT_STREQ(CreditsTask::kRows[6], "%and Graphics");
    EXPECT_STREQ(CreditsTask::kRows[11], "%Thanks And Greets To");
    EXPECT_STREQ(CreditsTask::kRows[29], "&and all the regulars at");
    EXPECT_STREQ(CreditsTask::kRows[42], "&Press any key to return to the menu");
}

TEST_F(CreditsScreenTest, FirstFrameDrawsRowsZeroAndOneOnly)
{
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        UseResolution(w, h);
        // On the second pass the clock and the column have moved on, so the same result also
        // depends on the three menu frames starting the credits afresh.
        ExpectFirstFrame(Run(3, 1));
    }
}

void CreditsScreenTest::ExpectFirstFrame(const std::vector<DrawnText>& drawn)
{
    // Just two rows fit so early. The title is at 1, the notice 30 below at -29, and the next row,
    // 15 below that half-size one, would be at -44, under the band's lower end of -30.
    ASSERT_EQ(drawn.size(), 2u) << testing::PrintToString(TextStrings(drawn));
    const std::string title = CreditsTask::kRows[0] + 1;
    const std::string notice = CreditsTask::kRows[1] + 1;
    EXPECT_NE(FindText({drawn[0]}, title), nullptr);
    EXPECT_NEAR(drawn[0].y, 1.0f, 1e-3f);  // one frame of 0.02 s at 50 pixels a second
    // Half the width of a full-size character is 10 pixels and of a half-size one 5, so the text's
    // length times that is its distance left of the centre.
    EXPECT_FLOAT_EQ(drawn[0].x, cx - 10.0f * static_cast<float>(title.size()));
    EXPECT_EQ(drawn[0].scale, 1.0f);
    EXPECT_EQ(drawn[0].r, 255.0f);
    EXPECT_EQ(drawn[0].g, 0.0f);
    EXPECT_NE(FindText({drawn[1]}, notice), nullptr);
    EXPECT_NEAR(drawn[1].y, -29.0f, 1e-3f);  // below the screen, inside the band
    EXPECT_FLOAT_EQ(drawn[1].x, cx - 5.0f * static_cast<float>(notice.size()));
    EXPECT_EQ(drawn[1].scale, 0.5f);
    EXPECT_EQ(drawn[1].b, 255.0f);
}

TEST_F(CreditsScreenTest, NothingIsDrawnOutsideTheCredits)
{
    // The menu frames do run the credits' Update and Draw; it is the mode that keeps them silent.
    EXPECT_TRUE(Run(5, 0).empty());
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(CreditsScreenTest, ColumnRisesAtFiftyPixelsASecondWithinTheBand)
{
    // After 12 s (600 frames) row 0 is at y 600, past the band at 640 x 480
    // (top 479 + 30), and rows follow 30 or 15 pixels apart.
    const std::vector<DrawnText> drawn = Run(1, 600);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(FindText(drawn, CreditsTask::kRows[0] + 1), nullptr);
    const DrawnText* heading = FindText(drawn, "Design Coding Music");  // row 5: 600 - 15 - 4 * 30
    ASSERT_NE(heading, nullptr);
    // The distance below a row depends on that row's size. From row 0 to row 5 there is one
    // half-size row, so 4 * 30 + 15 = 135 and y is 465. Six more full-size steps give 285 for row
    // 11. The tolerance covers the rounding of 600 additions of 0.02.
    EXPECT_NEAR(heading->y, 465.0f, 0.2f);
    const DrawnText* thanks = FindText(drawn, "Thanks And Greets To");  // row 11
    ASSERT_NE(thanks, nullptr);
    EXPECT_NEAR(thanks->y, 285.0f, 0.2f);
    for (const DrawnText& t : drawn) {
        EXPECT_GE(t.y, -30.0f - 0.2f);
        EXPECT_LE(t.y, 509.0f + 0.2f);
    }
}

TEST_F(CreditsScreenTest, LastLineReachesTheBottomAfter24SecondsAndLeavesAfter34)
{
    const std::string last = CreditsTask::kRows[42] + 1;
    // Step 0.25 s keeps the float clock exact.
    std::vector<DrawnText> drawn = Run(1, 96, 0.25f);  // 24 s
    const DrawnText* line = FindText(drawn, last);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->y, 0.0f);
    EXPECT_FLOAT_EQ(line->x, cx - 5.0f * static_cast<float>(last.size()));
    // No menu frame in between, so the column goes on rising. The row above is 30 pixels higher,
    // at 530, and has passed the top of the band at 509, which leaves one line.
    drawn = Run(0, 40, 0.25f);  // 34 s: y 500, still inside
    EXPECT_EQ(drawn.size(), 1u);
    drawn = Run(0, 1, 0.25f);  // 34.25 s: y 512.5
    EXPECT_TRUE(drawn.empty());
    // It neither repeats nor leaves by itself.
    EXPECT_TRUE(Run(0, 40, 0.25f).empty());
}

TEST_F(CreditsScreenTest, EnteringAgainStartsFromTheBottom)
{
    // After 300 frames the column is 300 pixels up, so starting again cannot be mistaken for
    // carrying on. Two frames in the menu are enough to reset it.
    Run(1, 300);
    const std::vector<DrawnText> drawn = Run(2, 1);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].y, 1.0f, 1e-3f);
}

TEST_F(CreditsScreenTest, TitleCentredAt1024x768)
{
    UseResolution(1024, 768);
    const std::vector<DrawnText> drawn = Run(1, 1);
    ASSERT_FALSE(drawn.empty());
    // Half of 1023 is 511.5, and the title's five characters reach 50 pixels to each side of it.
    EXPECT_FLOAT_EQ(drawn[0].x, 511.5f - 50.0f);
    // The taller screen keeps the last line in the band longer: at 34.26 s
    // (y 513) it still shows, below the top 767 + 30.
    const std::vector<DrawnText> later = Run(0, 1712);
    EXPECT_NE(FindText(later, CreditsTask::kRows[42] + 1), nullptr);
}

}  // namespace
