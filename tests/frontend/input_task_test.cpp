// The input task's transition table: (mode, keys waiting) -> (mode, clicks),
// the volume steps, the camera toggle and the quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "frontend/input_task.h"
#include "game/camera_task.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"

namespace {

// The callbacks carry no state of their own, so the counts live at file level and SetUp must zero
// them for each test.
int clicks = 0;
int quits = 0;

void CountClick() { ++clicks; }
void CountQuit() { ++quits; }

// Letter keys are reported by their capital's character code.
constexpr int N = 'N';
constexpr int Y = 'Y';
constexpr int A = 'A';

// Drives the real input task through the real keyboard state: a test sets a mode, reports keys as
// pressed, runs one Update and looks at the mode, the counters and the keys still waiting.
class InputTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallKeyboardHook();
        // Reset comes before the Set calls, which it would otherwise undo.
        ObjectRegistry::Reset();
        ObjectRegistry::Set(SoundSystemSlot, &sound);
        ObjectRegistry::Set(CameraTaskSlot, &camera);
        ObjectRegistry::Set(InputTaskSlot, &input);
        input.SetClickFunction(CountClick);
        input.SetQuitFunction(CountQuit);
        clicks = 0;
        quits = 0;
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the registry does not keep pointers
        // to a dead sound system, camera or input task.
        ObjectRegistry::Reset();
        RemoveKeyboardHook();
    }

    // Reports key-downs alone, with no key-up. All keys of one call are waiting when the next
    // Update runs, which is how the tests put several keys into one frame.
    static void Press(const std::vector<int>& keys)
    {
        for (int key : keys)
            KeyboardEvent(key, true);
    }

    SoundSystem sound;
    CameraTask camera;
    InputTask input;
};

TEST_F(InputTaskTest, StartsOnStartGameWithUpdateOnly)
{
    EXPECT_EQ(input.mode(), MenuStartGame);
    EXPECT_TRUE(input.IsUpdateEnabled());
    EXPECT_FALSE(input.IsDrawEnabled());
}

// One row of the table: the keys waiting in `from`, and the mode and number of clicks after a
// single Update. `leftWaiting` holds keys the mode has no use for, which must stay for others to
// read.
struct Transition {
    const char* name;
    FrontEndMode from;
    std::vector<int> keys;
    FrontEndMode to;
    int clicks;
    std::vector<int> leftWaiting;  // reports that must still be there
};

TEST_F(InputTaskTest, TransitionTable)
{
    // Rows with several keys pin how one Update treats them: each is judged by the mode the frame
    // began with, each clicks, and the last one handled decides the mode. Down and Enter on Setup
    // open the setup page with two clicks; Enter does not act on Credits, where Down alone would
    // have led. The order is the task's own, not that of the list.
    const Transition table[] = {
        {"start down", MenuStartGame, {Vk::Down}, MenuContinue, 1, {}},
        {"start enter", MenuStartGame, {Vk::Enter}, InGame, 1, {}},
        {"start down and enter", MenuStartGame, {Vk::Down, Vk::Enter}, InGame, 2, {}},
        {"start up: no wrap", MenuStartGame, {Vk::Up}, MenuStartGame, 0, {Vk::Up}},
        {"start esc", MenuStartGame, {Vk::Escape}, MenuStartGame, 0, {Vk::Escape}},
        {"continue down", MenuContinue, {Vk::Down}, MenuSetup, 1, {}},
        {"continue up", MenuContinue, {Vk::Up}, MenuStartGame, 1, {}},
        {"continue down and up", MenuContinue, {Vk::Down, Vk::Up}, MenuStartGame, 2, {}},
        {"setup down", MenuSetup, {Vk::Down}, MenuCredits, 1, {}},
        {"setup up", MenuSetup, {Vk::Up}, MenuContinue, 1, {}},
        {"setup enter", MenuSetup, {Vk::Enter}, SetupSound, 1, {}},
        {"setup down and enter", MenuSetup, {Vk::Down, Vk::Enter}, SetupSound, 2, {}},
        {"credits up", MenuCredits, {Vk::Up}, MenuSetup, 1, {}},
        {"credits down", MenuCredits, {Vk::Down}, MenuQuit, 1, {}},
        {"credits enter", MenuCredits, {Vk::Enter}, CreditsScreen, 1, {}},
        {"credits up, down and enter", MenuCredits, {Vk::Up, Vk::Down, Vk::Enter}, CreditsScreen, 3, {}},
        {"quit up", MenuQuit, {Vk::Up}, MenuCredits, 1, {}},
        {"quit down: no wrap", MenuQuit, {Vk::Down}, MenuQuit, 0, {Vk::Down}},
        {"in game esc", InGame, {Vk::Escape}, QuitQuestion, 1, {}},
        {"in game arrows wait for the game", InGame, {Vk::Up, Vk::Enter, Y}, InGame, 0, {Vk::Up, Vk::Enter, Y}},
        {"question n", QuitQuestion, {N}, InGame, 1, {}},
        {"question y", QuitQuestion, {Y}, MenuStartGame, 1, {}},
        {"question n and y", QuitQuestion, {N, Y}, MenuStartGame, 2, {}},
        {"question esc", QuitQuestion, {Vk::Escape}, QuitQuestion, 0, {Vk::Escape}},
        {"credits screen one key", CreditsScreen, {A}, MenuStartGame, 1, {}},
        {"credits screen three keys", CreditsScreen, {Vk::Enter, A, Vk::Space}, MenuStartGame, 3, {}},
        {"credits screen highest code", CreditsScreen, {254}, MenuStartGame, 1, {}},
        {"credits screen code 255 ignored", CreditsScreen, {255}, CreditsScreen, 0, {255}},
        {"sound down", SetupSound, {Vk::Down}, SetupMusic, 1, {}},
        {"sound up: no wrap", SetupSound, {Vk::Up}, SetupSound, 0, {Vk::Up}},
        {"sound esc", SetupSound, {Vk::Escape}, MenuStartGame, 1, {}},
        {"sound enter waits", SetupSound, {Vk::Enter}, SetupSound, 0, {Vk::Enter}},
        {"music up", SetupMusic, {Vk::Up}, SetupSound, 1, {}},
        {"music down", SetupMusic, {Vk::Down}, SetupCamera, 1, {}},
        {"music esc", SetupMusic, {Vk::Escape}, MenuStartGame, 1, {}},
        {"music esc then down", SetupMusic, {Vk::Escape, Vk::Down}, SetupCamera, 2, {}},
        {"camera up", SetupCamera, {Vk::Up}, SetupMusic, 1, {}},
        {"camera esc", SetupCamera, {Vk::Escape}, MenuStartGame, 1, {}},
        {"camera down: no wrap", SetupCamera, {Vk::Down}, SetupCamera, 0, {Vk::Down}},
    };
    for (const Transition& t : table) {
        SCOPED_TRACE(t.name);
        // Rows that leave keys waiting would otherwise pass them on to the next row.
        ResetKeyState();
        clicks = 0;
        input.SetMode(t.from);
        Press(t.keys);
        input.Update(1.0f);
        EXPECT_EQ(input.mode(), t.to);
        EXPECT_EQ(clicks, t.clicks);
        for (int key : t.leftWaiting)
            EXPECT_TRUE(KeyDown(key)) << "key " << key;
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(InputTaskTest, NoKeysChangeNothingInAnyMode)
{
    // The values 1 to 11 lie just below 12, which the next test uses as a mode outside the table.
    for (int m = 1; m <= 11; ++m) {
        input.SetMode(static_cast<FrontEndMode>(m));
        input.Update(0.5f);
        EXPECT_EQ(input.mode(), m);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(camera.IsNearCamera());
}

TEST_F(InputTaskTest, ModesOutsideTheTableIgnoreKeys)
{
    input.SetMode(static_cast<FrontEndMode>(12));
    // Enter, Escape and a letter each act in some known mode, so a fallback to one of those would
    // show as a click or a changed mode.
    Press({Vk::Enter, Vk::Escape, A});
    input.Update(0.0f);
    EXPECT_EQ(input.mode(), 12);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(KeyDown(Vk::Enter));
}

TEST_F(InputTaskTest, EnterOnQuitEndsTheProgramWithoutAClick)
{
    input.SetMode(MenuQuit);
    Press({Vk::Enter});
    input.Update(0.0f);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clicks, 0);
    // The key is used up, so the next frame does not ask to quit a second time.
    EXPECT_FALSE(KeyDown(Vk::Enter));

    // Up and Enter together: back to Credits, and the quit still follows.
    input.SetMode(MenuQuit);
    Press({Vk::Up, Vk::Enter});
    input.Update(0.0f);
    // Both counters run on from the first half: the second quit, and a first click that belongs to
    // Up, as the quit itself makes none.
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTaskTest, EnteringTheCreditsConsumesEnterSoTheyStayUp)
{
    input.SetMode(MenuCredits);
    Press({Vk::Enter});
    input.Update(0.0f);
    ASSERT_EQ(input.mode(), CreditsScreen);
    // An Update with no new key. Had Enter stayed waiting after opening the credits, it would
    // count here as the key that closes them.
    input.Update(0.02f);
    EXPECT_EQ(input.mode(), CreditsScreen);
    // The key's auto-repeat is a new report: back to the menu.
    Press({Vk::Enter});
    input.Update(0.04f);
    EXPECT_EQ(input.mode(), MenuStartGame);
}

TEST_F(InputTaskTest, TheKeyThatLeavesTheCreditsDoesNotActOnTheMenu)
{
    input.SetMode(CreditsScreen);
    // Both keys mean something in the menu: left waiting, Enter would start a game on the next
    // frame and Down would move to Continue. Leaving the credits therefore has to use up all
    // waiting keys, with one click for each.
    Press({Vk::Enter, Vk::Down});
    input.Update(0.0f);
    ASSERT_EQ(input.mode(), MenuStartGame);
    EXPECT_FALSE(KeyDown(Vk::Enter));
    EXPECT_FALSE(KeyDown(Vk::Down));
    input.Update(0.02f);
    EXPECT_EQ(input.mode(), MenuStartGame);
    EXPECT_EQ(clicks, 2);
}

// `line` is the setup line that has the highlight, and `before` and `after` are the volume that
// belongs to it.
struct VolumeStep {
    FrontEndMode line;
    int before;
    std::vector<int> keys;
    int after;
    int clicks;
};

TEST_F(InputTaskTest, VolumeStepsOfTenWithinZeroToHundred)
{
    // A step that would pass the limit stops at it, so 95 goes to 100 and not 105. A step at the
    // limit changes nothing but still clicks. Right and Left together go 50, 60, 50 and click
    // twice.
    const VolumeStep steps[] = {
        {SetupSound, 50, {Vk::Right}, 60, 1},  {SetupSound, 50, {Vk::Left}, 40, 1},
        {SetupSound, 100, {Vk::Right}, 100, 1}, {SetupSound, 0, {Vk::Left}, 0, 1},
        {SetupSound, 90, {Vk::Right}, 100, 1}, {SetupSound, 50, {Vk::Right, Vk::Left}, 50, 2},
        {SetupSound, 95, {Vk::Right}, 100, 1}, {SetupMusic, 30, {Vk::Right}, 40, 1},
        {SetupMusic, 30, {Vk::Left}, 20, 1},   {SetupMusic, 100, {Vk::Right}, 100, 1},
        {SetupMusic, 0, {Vk::Left}, 0, 1},
    };
    for (const VolumeStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "line " << s.line << " from " << s.before);
        ResetKeyState();
        clicks = 0;
        sound.effectsVolume = 50;
        sound.musicVolume = 30;
        // `changed` is a reference, so it follows what Update does to the volume under test.
        // `other` is a copy taken before, against which the second volume is compared to show that
        // it was left alone.
        int& changed = s.line == SetupSound ? sound.effectsVolume : sound.musicVolume;
        const int other = s.line == SetupSound ? sound.musicVolume : sound.effectsVolume;
        changed = s.before;
        input.SetMode(s.line);
        Press(s.keys);
        input.Update(0.0f);
        EXPECT_EQ(changed, s.after);
        EXPECT_EQ(s.line == SetupSound ? sound.musicVolume : sound.effectsVolume, other);
        EXPECT_EQ(clicks, s.clicks);
        EXPECT_EQ(input.mode(), s.line);
    }
}

// The volume keys also go by the line the frame began with: Right changes the sound although Down
// has already moved the highlight to the music. The test sets no volumes, so it relies on a new
// SoundSystem starting at 50 and 30.
TEST_F(InputTaskTest, DownAndRightOnSoundStepsTheSoundVolumeAndMovesOn)
{
    input.SetMode(SetupSound);
    Press({Vk::Down, Vk::Right});
    input.Update(0.0f);
    EXPECT_EQ(input.mode(), SetupMusic);
    EXPECT_EQ(sound.effectsVolume, 60);
    EXPECT_EQ(sound.musicVolume, 30);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputTaskTest, CameraLineTogglesOnceAFrame)
{
    input.SetMode(SetupCamera);
    // Keys are not reset between the turns, so this also relies on each key being used up. One
    // left waiting would toggle again on the next turn.
    for (int key : {Vk::Enter, Vk::Left, Vk::Right}) {
        const bool before = camera.IsNearCamera();
        Press({key});
        input.Update(0.0f);
        EXPECT_NE(camera.IsNearCamera(), before) << "key " << key;
    }
    EXPECT_EQ(clicks, 3);

    // Enter and Right together: one toggle now, Right still waiting, one more next frame.
    clicks = 0;
    // The three toggles above leave the camera near if it began far, so the second half sets its
    // own start.
    camera.SetNearCamera(false);
    Press({Vk::Enter, Vk::Right});
    input.Update(0.0f);
    EXPECT_TRUE(camera.IsNearCamera());
    // The second key is put off, not dropped. Two toggles in one frame would cancel out and look
    // as if nothing had happened.
    EXPECT_TRUE(KeyDown(Vk::Right));
    input.Update(0.02f);
    EXPECT_FALSE(camera.IsNearCamera());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(input.mode(), SetupCamera);
}

TEST_F(InputTaskTest, EnterOnContinueResumesTheLastGameInGame)
{
    // The named file does not exist, so the world has no levels, and the test depends just on the
    // counters it sets.
    GameWorld world("no such level file");
    ObjectRegistry::Set(GameWorldSlot, &world);
    // Values unlike those of a fresh start, so the checks below can pass only if Enter on Continue
    // really prepared the world.
    world.SetLevelIndex(4);
    world.SetScore(120);
    world.SetBallsLeft(0);
    input.SetMode(MenuContinue);
    Press({Vk::Enter});
    input.Update(0.0f);
    EXPECT_EQ(input.mode(), InGame);
    EXPECT_EQ(clicks, 1);
    // Prepared to continue: no game was played, so the first level, two
    // spare balls, no points.
    EXPECT_EQ(world.levelNumber(), world.continueLevelNumber());
    EXPECT_EQ(world.levelNumber(), 1);
    EXPECT_EQ(world.score(), 0);
    EXPECT_EQ(world.ballsLeft(), 2);
}

TEST_F(InputTaskTest, ContinueWithoutAGameWorldStillEntersTheGame)
{
    input.SetMode(MenuContinue);
    // Up moves to Start Game, yet Enter still belongs to Continue, the line the frame began with.
    // With no world registered there is nothing to prepare, and the mode changes all the same.
    Press({Vk::Up, Vk::Enter});
    input.Update(0.0f);
    EXPECT_EQ(input.mode(), InGame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputTaskTest, RunsWithoutSoundOrCameraInTheRegistry)
{
    // Empty slots take away the volume and the camera but not the keys: each press still clicks
    // once and leaves the mode as it was.
    ObjectRegistry::Set(SoundSystemSlot, nullptr);
    ObjectRegistry::Set(CameraTaskSlot, nullptr);
    input.SetMode(SetupSound);
    Press({Vk::Right});
    input.Update(0.0f);
    input.SetMode(SetupCamera);
    Press({Vk::Enter});
    input.Update(0.0f);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(input.mode(), SetupCamera);
}

}  // namespace
