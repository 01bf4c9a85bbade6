// The player's keys on the real program: the direction keys of settings.ini
// roll the ball, WASD do by default, and a bad line is said, naming it,
// while the default holds.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "tests/support/player.h"

namespace {

// Runs the real program on a scripted keyboard and finds out from its call log whether the ball
// rolled. Each test gives a player a home and a one-level data folder, writes the settings before
// the program starts, and then looks through the texts drawn in each frame for the one that shows
// the tag was taken.
void WriteSettings(const PlayerHome& player, const std::string& text)
{
    std::filesystem::create_directories(player.config + "/vorna");
    WriteTextFile(player.SettingsFile(), text);
}

// At 0.2 s a frame: the game starts, the approach takes 3 s, then `right`
// is pressed once.
constexpr long kRightAt = 30;
// Leaves ten frames after the press, 2 s at 0.2 s a frame, for the roll and the closing text.
constexpr long kFrames = 40;

// Each script line is a frame, a key and a direction. For "L" the last two are "30 L down" and "31
// L up", so the key is held for a single frame.
std::string StartAndPress(const std::string& right)
{
    return "5 Enter down\n6 Enter up\n8 Space down\n9 Space up\n" + std::to_string(kRightAt) + " " + right +
           " down\n" + std::to_string(kRightAt + 1) + " " + right + " up\n";
}

struct KeysCase {
    const char* what;
    const char* keysSection;  // empty: no settings file
    const char* right;        // the key pressed
    bool rolls;               // the ball takes the tag
};

class OwnKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(OwnKeys, TheKeyRollsTheBallOrNot)
{
    const KeysCase& c = GetParam();
    PlayerHome player;
    const std::string data = MakeDataFolder(player.root, ShortLevels(1));
    if (*c.keysSection)
        WriteSettings(player, std::string("[keys]\n") + c.keysSection);
    const ProcessResult r = player.Play(StartAndPress(c.right), kFrames, {"--data", data, "--fixed-step", "0.2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const FrameTexts frames = TextsByFrame(player.CallLog());
    // A result of 0 means the text never came, so one comparison covers both the keys that roll
    // the ball and the one that must not.
    EXPECT_EQ(FirstFrameWith(frames, "THATS ALL FOLKS...", kRightAt) != 0, c.rolls)
        << ::testing::PrintToString(TextsOf(frames, kFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OwnKeys,
    ::testing::Values(KeysCase{"the arrow", "", "Right", true}, KeysCase{"D by default", "", "D", true},
                      KeysCase{"a key of one's own", "right = Right, L\n", "L", true},
                      KeysCase{"a letter in small", "right = l\n", "L", true},
                      KeysCase{"D given to another action", "right = L\nmap = D\n", "D", false},
                      KeysCase{"the arrow still works", "right = L\n", "Right", true}),
    [](const ::testing::TestParamInfo<KeysCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names: "the arrow"
        // becomes "the_arrow". Names must also stay different from each other after the change.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(OwnKeysFile, ABadLineIsSaidNamingItAndTheDefaultHolds)
{
    PlayerHome player;
    const std::string data = MakeDataFolder(player.root, ShortLevels(1));
    WriteSettings(player, "sound_volume = 40\n[keys]\nright = F12\njump = Space\n");
    // D is pressed rather than the arrow, to show that the second default key survives the bad
    // line as well.
    const ProcessResult r = player.Play(StartAndPress("D"), kFrames, {"--data", data, "--fixed-step", "0.2"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("line 3 of [keys]: 'F12' is no key the game can be given; right stays Right, D"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("line 4 of [keys]: 'jump' is no action"), std::string::npos) << r.output;
    EXPECT_TRUE(FirstFrameWith(TextsByFrame(player.CallLog()), "THATS ALL FOLKS...", kRightAt));
    EXPECT_NE(ReadTextFile(player.SettingsFile()).find("right = F12\n"), std::string::npos)
        << "the player's lines are kept as written";
}

}  // namespace
