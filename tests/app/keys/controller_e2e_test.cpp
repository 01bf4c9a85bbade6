// A game controller on the real program, through SDL's virtual joystick: the
// d-pad plays the first level's route as the keyboard does, the stick steps
// once per push, and A and B answer the quit question. The controller comes
// and goes while the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "tests/support/player.h"

namespace {

const std::string kRouteScript = std::string(VORNA_TEST_SOURCE_DIR) + "/game/fixtures/level1.script";

// The key script's lines as the controller's: Enter and Space are A, the
// arrows are the d-pad.
std::string ControllerRoute(const std::string& keyScript)
{
    const std::map<std::string, std::string> buttons = {{"Enter", "a"},   {"Space", "a"},    {"Up", "dpup"},
                                                        {"Down", "dpdown"}, {"Left", "dpleft"}, {"Right", "dpright"}};
    std::istringstream in(keyScript);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, key, change;
        if (!(words >> frame >> key >> change) || frame[0] == '#')
            continue;
        EXPECT_TRUE(buttons.count(key)) << "no button for " << key;
        out += frame + " " + buttons.at(key) + " " + change + "\n";
    }
    return out;
}

ProcessResult PlayWithController(const PlayerHome& player, const std::string& controllerScript, long frames,
                                 std::vector<std::string> extraArgs = {})
{
    const std::string file = player.root + "/controller.script";
    WriteTextFile(file, controllerScript);
    // The virtual controller talks to a window that never has the focus.
    return player.Play("", frames, extraArgs,
                       {{"VORNA_VIRTUAL_CONTROLLER", file}, {"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"}});
}

TEST(GameController, ItsDpadPlaysTheFirstLevelsRoute)
{
    PlayerHome player;
    // Plugged in, pulled out and plugged in again before the route begins.
    const std::string script = "1 attach\n2 detach\n3 attach\n" + ControllerRoute(ReadTextFile(kRouteScript));
    const int frames = 520;  // the bonus panel comes at frame 515
    const ProcessResult r = PlayWithController(player, script, frames, {"--windowed", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("virtual controller"), std::string::npos) << r.output;
    const FrameTexts texts = TextsByFrame(player.CallLog());
    EXPECT_TRUE(HasText(TextsOf(texts, 10), "LEVEL 01")) << ::testing::PrintToString(TextsOf(texts, 10));
    const int tags2 = FirstFrameWith(texts, "TAGS: 02");
    const int tags1 = FirstFrameWith(texts, "TAGS: 01", tags2);
    const int bonus = FirstFrameWith(texts, "TOTAL SCORE", tags1);
    ASSERT_GT(tags2, 0);
    ASSERT_GT(tags1, 0);
    ASSERT_GT(bonus, 0) << "the bonus screen never came";
    EXPECT_EQ(FirstFrameWith(texts, "YOU DIED"), 0);
    EXPECT_TRUE(HasText(TextsOf(texts, bonus), "BLUE TAG BONUS: 0"));
}

TEST(GameController, TheStickStepsOncePerPushPastItsDeadZone)
{
    PlayerHome player;
    const std::string script =
        "1 attach\n"
        "3 lefty 20000\n"      // down one line, held for a while
        "8 lefty 26000\n"
        "10 lefty 0\n"
        "12 lefty 12000\n"     // inside the dead zone: nothing
        "14 lefty 0\n"
        "16 lefty 32767\n"     // down again
        "17 lefty 0\n"
        "19 lefty -32768\n"    // and up
        "20 lefty 0\n";
    ASSERT_EQ(PlayWithController(player, script, 22).exitCode, 0);
    const std::vector<RecordedCall> calls = ReadCallLog(player.CallLog());
    const std::pair<int, const char*> expected[] = {{2, "START GAME"}, {3, "CONTINUE"}, {9, "CONTINUE"},
                                                    {13, "CONTINUE"},  {15, "CONTINUE"}, {16, "SETUP"},
                                                    {18, "SETUP"},     {19, "CONTINUE"}, {22, "CONTINUE"}};
    for (const auto& [frame, line] : expected)
        EXPECT_EQ(HighlightedLine(calls, frame), line) << "frame " << frame;
}

TEST(GameController, StartPausesBResumesAndAQuitsToTheMenu)
{
    PlayerHome player;
    const std::string script =
        "1 attach\n"
        "3 a down\n4 a up\n"            // Start Game
        "8 start down\n9 start up\n"    // the quit question
        "12 b down\n16 b up\n"          // N: on with the game, and not paused again
        "22 start down\n23 start up\n"
        "26 a down\n30 a up\n";         // Y: the menu, where the held A starts nothing
    ASSERT_EQ(PlayWithController(player, script, 36).exitCode, 0);
    const FrameTexts texts = TextsByFrame(player.CallLog());
    EXPECT_TRUE(HasText(TextsOf(texts, 5), "LEVEL 01"));
    EXPECT_TRUE(HasText(TextsOf(texts, 8), "PAUSED"));
    EXPECT_TRUE(HasText(TextsOf(texts, 11), "PAUSED"));
    for (int frame = 12; frame <= 21; ++frame) {
        EXPECT_FALSE(HasText(TextsOf(texts, frame), "PAUSED")) << frame;
        EXPECT_TRUE(HasText(TextsOf(texts, frame), "LEVEL 01")) << frame;
    }
    EXPECT_TRUE(HasText(TextsOf(texts, 22), "PAUSED"));
    for (int frame = 26; frame <= 36; ++frame) {
        EXPECT_TRUE(HasText(TextsOf(texts, frame), "START GAME")) << frame;
        EXPECT_FALSE(HasText(TextsOf(texts, frame), "LEVEL 01")) << frame;
    }
}

// The roles of settings.ini's [controller] section: here Y starts the game
// and A does nothing; plugging the controller in and out is told in the
// picture.
TEST(GameController, ButtonsPlayTheRolesOfTheSettingsAndComingAndGoingIsTold)
{
    PlayerHome player;
    std::filesystem::create_directories(player.config + "/vorna");
    WriteTextFile(player.SettingsFile(), "[controller]\na = none\ny = select\n");
    const std::string script =
        "1 attach\n"
        "3 a down\n4 a up\n"   // nothing
        "8 y down\n9 y up\n"   // Start Game
        "14 detach\n";
    ASSERT_EQ(PlayWithController(player, script, 18).exitCode, 0);
    const FrameTexts texts = TextsByFrame(player.CallLog());
    EXPECT_FALSE(HasText(TextsOf(texts, 7), "LEVEL 01"));
    EXPECT_TRUE(HasText(TextsOf(texts, 11), "LEVEL 01")) << ::testing::PrintToString(TextsOf(texts, 11));
    const auto told = [&](int frame, const std::string& start) {
        for (const std::string& text : TextsOf(texts, frame))
            if (text.rfind(start, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(told(3, "CONTROLLER CONNECTED: ")) << ::testing::PrintToString(TextsOf(texts, 3));
    EXPECT_TRUE(told(16, "CONTROLLER REMOVED"));
}

// Thousands of plugs and pulls in one frame are carried out as what they
// leave at the frame's end: the game goes on with the controller that is
// left.
TEST(GameController, ManyPlugsAndPullsInOneFrameLeaveTheLastState)
{
    PlayerHome player;
    std::string script;
    for (int i = 0; i < 2000; ++i)
        script += "1 attach\n1 detach\n";
    script += "1 attach\n8 a down\n9 a up\n";  // Start Game
    for (int i = 0; i < 2000; ++i)
        script += "12 detach\n12 attach\n";
    script += "12 detach\n";
    const ProcessResult r = PlayWithController(player, script, 18);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("virtual controller"), std::string::npos) << r.output;
    const FrameTexts texts = TextsByFrame(player.CallLog());
    EXPECT_TRUE(HasText(TextsOf(texts, 11), "LEVEL 01")) << ::testing::PrintToString(TextsOf(texts, 11));
    int connected = 0, removed = 0;
    for (const auto& frame : texts)
        for (const std::string& text : frame) {
            connected += text.rfind("CONTROLLER CONNECTED: ", 0) == 0;
            removed += text == "CONTROLLER REMOVED";
        }
    EXPECT_GT(connected, 0);
    EXPECT_GT(removed, 0) << "the controller left at frame 12 is gone";
}

}  // namespace
