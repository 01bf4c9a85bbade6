// The setup window as drawn: selections, focus, the check mark and the
// banner show where they belong.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "tests/app/setup/render_setup.h"
#include "tests/support/run_vorna.h"

namespace {

// The match is exact, with no tolerance, so pixels of a blended shade do not count.
bool IsColour(const uint8_t* p, int r, int g, int b)
{
    return p[0] == r && p[1] == g && p[2] == b;
}

// Counts the pixels of one exact colour. The right and bottom edges are not included, and `r` must
// lie inside the picture because At does not check its arguments.
int CountColour(const SetupPicture& pic, const DialogRect& r, int red, int green, int blue)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (IsColour(pic.At(x, y), red, green, blue))
                ++n;
    return n;
}

// Dark means pure black here. Greys, such as those of a shaded border, are left out.
int CountDark(const SetupPicture& pic, const DialogRect& r)
{
    return CountColour(pic, r, 0, 0, 0);
}

// Takes `by` pixels off all four sides, so width and height shrink by twice that: {10, 10, 100,
// 50} by 2 becomes {12, 12, 96, 46}. Used to keep a control's border out of a count.
DialogRect Inner(const DialogRect& r, int by)
{
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

// Red, green and blue of the highlight behind selected text.
constexpr int kNavy[] = {0, 0, 128};

int CountNavy(const SetupPicture& pic, const DialogRect& r)
{
    return CountColour(pic, r, kNavy[0], kNavy[1], kNavy[2]);
}

TEST(SetupRender, TheSelectedItemOfEachListIsHighlighted)
{
    SetupDialogModel model(StartupSettings{1, 2, false});
    const SetupPicture pic = RenderSetupWindow(model);
    // The size is asserted first, since a failed drawing gives an empty picture and reading its
    // pixels would run past the end.
    ASSERT_EQ(pic.width, setup_layout::kClientWidth);
    ASSERT_EQ(pic.height, setup_layout::kClientHeight);
    for (int i = 0; i < 3; ++i) {
        const DialogRect row = setup_layout::ComboListRow(setup_layout::kResolutionCombo, i);
        const bool selected = i == 2;
        // The highlight must cover more than half of the row. The lettering takes some of its
        // pixels, so a full count cannot be expected, and an unselected row must stay below the
        // half.
        EXPECT_EQ(CountNavy(pic, row) > row.w * row.h / 2, selected) << "resolution row " << i;
    }
    for (int i = 0; i < 2; ++i) {
        const DialogRect row = setup_layout::ComboListRow(setup_layout::kRendererCombo, i);
        EXPECT_EQ(CountNavy(pic, row) > row.w * row.h / 2, i == 1) << "renderer row " << i;
    }
}

// The same model is drawn before and after a Tab, and the marks of focus have to leave the list
// and turn up on the button.
TEST(SetupRender, FocusShowsOnTheFocusedControlOnly)
{
    SetupDialogModel model(StartupSettings{});
    // The focused list's edit field shows its text highlighted.
    SetupPicture pic = RenderSetupWindow(model);
    // Both edit fields show a selected item, but only the one in the list with the focus may have
    // any highlight.
    EXPECT_GT(CountNavy(pic, setup_layout::ComboEdit(setup_layout::kRendererCombo)), 0);
    EXPECT_EQ(CountNavy(pic, setup_layout::ComboEdit(setup_layout::kResolutionCombo)), 0);

    model.PressKey(SetupKey::Tab);  // "Start Vorna!"
    pic = RenderSetupWindow(model);
    EXPECT_EQ(CountNavy(pic, setup_layout::ComboEdit(setup_layout::kRendererCombo)), 0);
    // The focused button has a black frame and a dotted one inside.
    const DialogRect start = setup_layout::kStartButton;
    const DialogRect quit = setup_layout::kQuitButton;
    // The corner pixel belongs to the black frame that only the focused button has. The Quit
    // button is the control for comparison.
    EXPECT_TRUE(IsColour(pic.At(start.x, start.y), 0, 0, 0));
    EXPECT_FALSE(IsColour(pic.At(quit.x, quit.y), 0, 0, 0));
    // Four pixels in from the corner lies a dot of the inner frame. It is dotted, so this depends
    // on the exact pixel.
    EXPECT_TRUE(IsColour(pic.At(start.x + 4, start.y + 4), 0, 0, 0));
    EXPECT_FALSE(IsColour(pic.At(quit.x + 4, quit.y + 4), 0, 0, 0));
}

TEST(SetupRender, TheCheckMarkShowsWhenChecked)
{
    // Two pixels are taken off each side so that the dark edge of the square is not counted as
    // part of the mark. Without that the unchecked count could not be 0.
    const DialogRect box = Inner(setup_layout::CheckBoxSquare(setup_layout::kWindowedCheck), 2);
    SetupDialogModel model(StartupSettings{});
    EXPECT_EQ(CountDark(RenderSetupWindow(model), box), 0);
    SetupDialogModel checked(StartupSettings{0, 0, true});
    EXPECT_GT(CountDark(RenderSetupWindow(checked), box), 10);
}

TEST(SetupRender, EveryTextIsLettered)
{
    SetupDialogModel model(StartupSettings{});
    // This moves the focus to the start button, which is not among the texts measured below, so
    // its black frame is not taken for lettering.
    model.PressKey(SetupKey::Tab);
    const SetupPicture pic = RenderSetupWindow(model);
    const DialogRect check = setup_layout::kWindowedCheck;
    // Begins four pixels to the right of the square, so a check mark or border cannot add to the
    // count for the text.
    const DialogRect checkText{check.x + setup_layout::kCheckBoxSize + 4, check.y, check.w - 20, check.h};
    // Five pixels off each side leave out the button's edges, so what is counted is its lettering.
    const DialogRect quit = Inner(setup_layout::kQuitButton, 5);
    const DialogRect texts[] = {setup_layout::kRendererLabel, setup_layout::kResolutionLabel, quit, checkText};
    for (const DialogRect& r : texts)
        EXPECT_GT(CountDark(pic, r), 20) << r.x << "," << r.y;
    // The unselected items are written in black on white.
    EXPECT_GT(CountDark(pic, setup_layout::ComboListRow(setup_layout::kResolutionCombo, 1)), 20);
}

TEST(SetupRender, TheBannerFillsItsFrameAndATitleStandsInForAMissingOne)
{
    const std::string dir = MakeTempDir("banner");
    const std::string path = dir + "/banner.bmp";
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 480, 115, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(green, nullptr);
    // The colour is mapped through the surface's format, so the saved picture is green whatever
    // the byte order of its pixels.
    SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 10, 200, 20));
    ASSERT_EQ(SDL_SaveBMP(green, path.c_str()), 0);
    SDL_FreeSurface(green);

    SetupDialogModel model(StartupSettings{});
    // Three pixels are taken off each side so that the banner's frame is not measured.
    const DialogRect inside = Inner(setup_layout::kBanner, 3);
    const SetupPicture withBanner = RenderSetupWindow(model, path);
    // The product is formed before the division. Written as 9 / 10 first, integer arithmetic would
    // give 0 and nearly any picture would pass.
    EXPECT_GT(CountColour(withBanner, inside, 10, 200, 20), inside.w * inside.h * 9 / 10);

    // A path with no file behind it must not stop the drawing: none of the green may show, and the
    // red title has to be there.
    const SetupPicture without = RenderSetupWindow(model, dir + "/missing.bmp");
    EXPECT_EQ(CountColour(without, inside, 10, 200, 20), 0);
    EXPECT_GT(CountColour(without, inside, 220, 30, 30), 500);  // the red title
    RemoveTree(dir);

    // Runs only when the variable is set. It then draws the window with the game's own banner and
    // saves it as a PNG at the path the variable names, for looking at by eye.
    if (const char* out = std::getenv("VORNA_SETUP_PREVIEW")) {
        EXPECT_TRUE(WriteSetupPng(RenderSetupWindow(model, BuildPath("data/resources/banner.bmp")), out));
    }
}

}  // namespace
