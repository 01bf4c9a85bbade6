// The program's own keys, the path of every other key to the game, and
// what a game controller's buttons and stick stand for.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/keys/game_controller.h"
#include "app/keys/key_router.h"
#include "app/keys/replay_file.h"
#include "app/keys/replay_recorder.h"
#include "app/saved/screenshot_key.h"
#include "kernel/keyboard.h"
#include "kernel/virtual_keys.h"
#include "tests/support/run_vorna.h"

namespace {

// Checks three small lookups (which program key a press means, which key a controller button or
// stick stands for, how a screenshot is named) and the router that puts the first of them to work.
// Route hands a press either to one of two actions, which bump the counters below, or to the
// kernel's keyboard state, which the tests read through KeyDown and KeyPressed. With a recorder
// set, the presses that reach the game are written down too.
constexpr int kF11 = Vk::F1 + 10;
constexpr int kF12 = Vk::F1 + 11;

TEST(ProgramKeys, F11AndAltEnterSwitchFullScreenAndF12TakesAScreenshot)
{
    EXPECT_EQ(ProgramKeyFor(kF11, false), ProgramKey::ToggleFullScreen);
    EXPECT_EQ(ProgramKeyFor(kF11, true), ProgramKey::ToggleFullScreen);
    EXPECT_EQ(ProgramKeyFor(Vk::Enter, true), ProgramKey::ToggleFullScreen);
    EXPECT_EQ(ProgramKeyFor(Vk::Enter, false), ProgramKey::None);
    EXPECT_EQ(ProgramKeyFor(kF12, false), ProgramKey::Screenshot);
    // Alt is held for each of these, so only Enter may gain a meaning from it. Vk::F1 + 9 is F10,
    // the direct neighbour of F11, and would catch a range that starts one key early.
    for (int key : {Vk::Escape, Vk::Space, Vk::Up, Vk::Alt, Vk::F1, Vk::F1 + 9, int('Y')})
        EXPECT_EQ(ProgramKeyFor(key, true), ProgramKey::None) << key;
}

// File-wide because the actions are lambdas without captures, which can reach only variables of
// static storage. The tests share both counters.
int toggles = 0;
int shots = 0;

// GoogleTest builds a new fixture for each test, so no router remembers a press from an earlier
// one. The hook and the counters outlive the fixture and are set up or cleared by hand.
class Router : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallKeyboardHook();
        toggles = 0;
        shots = 0;
        router.SetActions([] { ++toggles; }, [] { ++shots; });
    }
    void TearDown() override { RemoveKeyboardHook(); }

    KeyRouter router;
};

TEST_F(Router, TheProgramsKeysActOnceAndTheGameSeesNeitherPressNorRelease)
{
    // After the key come: pressed or released, Alt held, auto-repeat, and the frame number.
    router.Route(kF11, true, false, false, 1);
    router.Route(kF11, true, false, true, 1);  // auto-repeat: no second switch
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(KeyDown(kF11));
    router.Route(kF11, false, false, false, 1);

    router.Route(Vk::Alt, true, true, false, 2);
    router.Route(Vk::Enter, true, true, false, 2);
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(KeyDown(Vk::Enter)) << "Alt+Enter is not Enter";
    EXPECT_TRUE(KeyDown(Vk::Alt)) << "Alt alone is a key of its own";
    router.Route(Vk::Alt, false, false, false, 2);
    // Judged by itself this is plain Enter, for which ProgramKeyFor gives None, and it would reach
    // the game. The router has to remember that the press was taken.
    router.Route(Vk::Enter, true, false, true, 2);  // a repeat of the Alt+Enter press, Alt now let go
    EXPECT_FALSE(KeyDown(Vk::Enter));
    router.Route(Vk::Enter, false, false, false, 2);

    router.Route(kF12, true, false, false, 3);
    router.Route(kF12, false, false, false, 3);
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(KeyDown(kF12));
}

TEST_F(Router, OtherKeysReachTheGameAndARepeatFollowsItsPress)
{
    router.Route(Vk::Enter, true, false, false, 1);
    EXPECT_TRUE(KeyPressed(Vk::Enter));
    // The reverse case: Enter with Alt would switch the screen, but the game already has the
    // press, so the repeat stays with the game and toggles stays 0.
    router.Route(Vk::Enter, true, true, true, 1);  // Alt went down while Enter was held
    EXPECT_TRUE(KeyDown(Vk::Enter));
    EXPECT_EQ(toggles, 0);
    // Alt is still down at the release. If it were taken for Alt+Enter, the game would never see
    // Enter go up.
    router.Route(Vk::Enter, false, true, false, 1);
    EXPECT_FALSE(KeyDown(Vk::Enter));
}

TEST_F(Router, WhileAReplayPlaysOnlyTheProgramsKeysWork)
{
    // The last argument, left out elsewhere, is false here and keeps the key from the game.
    router.Route(Vk::Up, true, false, false, 1, false);
    EXPECT_FALSE(KeyDown(Vk::Up));
    router.Route(kF12, true, false, false, 1, false);
    EXPECT_EQ(shots, 1);
}

TEST_F(Router, KeysThatReachTheGameAreRecordedWithTheirFrame)
{
    const std::string dir = MakeTempDir("router");
    {
        // The inner block ends the recorder before its folder is removed.
        ReplayRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(dir + "/r.txt", error)) << error;
        router.SetRecorder(&recorder);
        router.Route(Vk::Left, true, false, false, 4);
        // This pair must leave no line: the file goes from frame 4 straight to frame 6.
        router.Route(kF11, true, false, false, 5);
        router.Route(kF11, false, false, false, 5);
        router.Route(Vk::Left, false, false, false, 6);
        // Written at once: readable before the recorder goes.
        EXPECT_EQ(ReadTextFile(dir + "/r.txt"), ReplayKeyLine(4, Vk::Left, true) + ReplayKeyLine(6, Vk::Left, false));
        // The router belongs to the fixture and outlives the recorder, so it must let go of the
        // pointer first.
        router.SetRecorder(nullptr);
    }
    RemoveTree(dir);
}

TEST(ControllerKeys, ButtonsStandForKeysAndOnTheQuitQuestionAnswerIt)
{
    // A key of -1 means that the button stands for nothing on that screen.
    const struct {
        int button;
        int key;
        int onQuitQuestion;
        int onSetupWindow;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Vk::Up, Vk::Up, Vk::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Vk::Down, Vk::Down, Vk::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Vk::Left, Vk::Left, Vk::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Vk::Right, Vk::Right, Vk::Right},
        {SDL_CONTROLLER_BUTTON_A, Vk::Enter, 'Y', Vk::Enter},
        {SDL_CONTROLLER_BUTTON_B, Vk::Escape, 'N', Vk::Escape},
        {SDL_CONTROLLER_BUTTON_X, Vk::Space, Vk::Space, Vk::Space},
        {SDL_CONTROLLER_BUTTON_BACK, Vk::Tab, Vk::Tab, Vk::Tab},
        {SDL_CONTROLLER_BUTTON_START, Vk::Escape, Vk::Escape, Vk::Enter},  // Start never quits the setup window
        {SDL_CONTROLLER_BUTTON_Y, -1, -1, -1},
        {SDL_CONTROLLER_BUTTON_GUIDE, -1, -1, -1},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControllerButtonKey(c.button, ControllerScreen::Game), c.key) << c.button;
        EXPECT_EQ(ControllerButtonKey(c.button, ControllerScreen::QuitQuestion), c.onQuitQuestion) << c.button;
        EXPECT_EQ(ControllerButtonKey(c.button, ControllerScreen::SetupWindow), c.onSetupWindow) << c.button;
    }
}

TEST(ControllerKeys, TheStickStepsOncePerPushPastItsDeadZone)
{
    // A slow push to the end and back, with a tremble near the threshold.
    const int travel[] = {0, 4000, 12000, 16000, 16384, 15000, 9000, 16500, 30000, 8500, 8192, 6000, 100, -20000,
                          -32768, 0};
    // A push starts between 16000 and 16384 but ends only between 8500 and 8192. So 12000 gives 0
    // on the way out, while 9000 still gives 1 on the way back, and a tremble around the threshold
    // makes no second step.
    const int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, 0};
    int held = 0;
    for (size_t i = 0; i < std::size(travel); ++i) {
        // Each answer is fed back as the direction held, which is what tells the two thresholds
        // apart.
        held = StickDirection(travel[i], held);
        EXPECT_EQ(held, expected[i]) << "at " << travel[i];
    }
    EXPECT_EQ(StickDirection(-32768, 1), -1) << "straight across to the other side";
}

TEST(ScreenshotKey, NamesCarryTheTimeAndASuffixWhenTaken)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 4 appears as 05 in the name.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(ScreenshotFileName(t, 1), "vorna-20240507-090503.png");
    // The number is the attempt: the first adds nothing, the second adds -2.
    EXPECT_EQ(ScreenshotFileName(t, 2), "vorna-20240507-090503-2.png");
}

}  // namespace
