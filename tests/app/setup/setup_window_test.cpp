// RunSetupDialog with a real SDL window (dummy video driver) and events
// queued as a user would make them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "app/setup/setup_dialog.h"
#include "app/setup/setup_dialog_model.h"

namespace {

// Queues keyboard, mouse and window events first and only then calls RunSetupDialog, which works
// through the queue until one of them closes it, so a test needs no second thread. The return
// value tells how it ended: 1 for start, 0 for quit, -1 when there is no video. The choices come
// back in the StartupSettings passed in. SDL is started and shut down around each fixture test, so
// no queued event reaches the next one.
class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A value inherited from the caller's environment would drive the dialog alongside the
        // queued events.
        unsetenv("VORNA_SETUP_KEYS");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    static void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        // The same event is reused for the release, so key and modifiers match the press.
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    static void Click(const DialogRect& r)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = r.x + r.w / 2;
        e.button.y = r.y + r.h / 2;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

TEST_F(SetupWindow, StartUntouchedReturnsOneWithTheDefaults)
{
    Key(SDLK_RETURN);
    StartupSettings settings;
    EXPECT_EQ(RunSetupDialog(settings), 1);
    EXPECT_EQ(settings.rendererIndex, 0);
    EXPECT_EQ(settings.resolutionIndex, 0);
    EXPECT_FALSE(settings.windowed);
}

// Three Tabs reach the resolution list, and two Downs move it from 0 to 2. Tab and Space tick the
// window box, then Shift+Tab and Up bring the list back to 1.
TEST_F(SetupWindow, KeysChooseTheResolutionAndTheWindow)
{
    for (int i = 0; i < 3; ++i)
        Key(SDLK_TAB);
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    Key(SDLK_TAB);
    Key(SDLK_SPACE);
    Key(SDLK_TAB, KMOD_LSHIFT);  // back to the list: one up
    Key(SDLK_UP);
    Key(SDLK_KP_ENTER);
    StartupSettings settings;
    EXPECT_EQ(RunSetupDialog(settings), 1);
    EXPECT_EQ(settings.resolutionIndex, 1);
    EXPECT_TRUE(settings.windowed);
}

TEST_F(SetupWindow, MouseChoosesAndStarts)
{
    Click(setup_layout::ComboListRow(setup_layout::kResolutionCombo, 2));
    Click(setup_layout::kStartButton);
    StartupSettings settings;
    EXPECT_EQ(RunSetupDialog(settings), 1);
    EXPECT_EQ(settings.resolutionIndex, 2);
}

TEST_F(SetupWindow, QuitEscAndTheCloseBoxReturnZeroAndLeaveTheSettings)
{
    const auto closeBox = [] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
    };
    const auto quitEvent = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    const std::function<void()> ways[] = {
        [] { Click(setup_layout::kQuitButton); },
        [] { Key(SDLK_ESCAPE); },
        closeBox,
        quitEvent,
    };
    for (const auto& way : ways) {
        // Row 2 is picked before leaving, so the 1 expected below proves that the pick was dropped
        // and not merely never made.
        Click(setup_layout::ComboListRow(setup_layout::kResolutionCombo, 2));
        way();
        StartupSettings settings{0, 1, false};
        EXPECT_EQ(RunSetupDialog(settings), 0);
        EXPECT_EQ(settings.resolutionIndex, 1);
        // Nothing typed in the window is left for the game.
        SDL_Event left;
        // The range spans key, text, mouse motion, button and wheel events. SDL_QUIT lies below it
        // and needs its own look.
        EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL), 0);
        EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
    }
}

TEST_F(SetupWindow, CommandLineChoicesArePreFilled)
{
    Key(SDLK_RETURN);
    StartupSettings settings{0, 2, true};
    EXPECT_EQ(RunSetupDialog(settings), 1);
    EXPECT_EQ(settings.resolutionIndex, 2);
    EXPECT_TRUE(settings.windowed);
}

TEST_F(SetupWindow, ScriptedKeysFromTheEnvironmentDriveIt)
{
    setenv("VORNA_SETUP_KEYS", "Tab Tab Tab End Shift+Tab Enter", 1);
    StartupSettings settings;
    // Enter on "Quit".
    EXPECT_EQ(RunSetupDialog(settings), 0);
    // Down picks renderer 1 and four Tabs reach the window box. Bogus is passed over, since the
    // Enter after it still starts.
    setenv("VORNA_SETUP_KEYS", "Down Tab Tab Tab Tab Space Bogus Enter", 1);
    EXPECT_EQ(RunSetupDialog(settings), 1);
    EXPECT_EQ(settings.rendererIndex, 1);
    EXPECT_TRUE(settings.windowed);
    unsetenv("VORNA_SETUP_KEYS");
}

// A plain TEST, because the fixture would select the dummy driver. The settings differ from the
// defaults, so a reset would show.
TEST(SetupWindowFailure, NoVideoGivesMinusOneAndLeavesTheSettings)
{
    setenv("SDL_VIDEODRIVER", "nonexistent", 1);
    StartupSettings settings{1, 2, true};
    EXPECT_EQ(RunSetupDialog(settings), -1);
    EXPECT_EQ(settings.rendererIndex, 1);
    EXPECT_EQ(settings.resolutionIndex, 2);
    EXPECT_TRUE(settings.windowed);
    SDL_Quit();
}

}  // namespace
