// The game to continue on the real program: a game left on its second level
// is resumed there, with the score that level began with, after the program
// has been started again; a game played to its end leaves nothing to
// continue.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/support/player.h"

namespace fs = std::filesystem;

namespace {

// Frames at 0.2 s: the camera's approach (3 s) fits in kApproach frames, the
// bonus panel takes a key after 3 s, the last level's message stands 3 s.
constexpr const char* kStep = "0.2";
constexpr int kApproach = 20;
constexpr int kBonusWait = 24;
constexpr int kRunFrames = 90;

class Progress : public ::testing::Test {
protected:
    void SetUp() override { dataFolder = MakeDataFolder(player.root, ShortLevels(2)); }

    ProcessResult Play(const std::string& script) const
    {
        return player.Play(script, kRunFrames, {"--data", dataFolder, "--fixed-step", kStep});
    }
    std::string ProgressFile() const { return player.data + "/vorna/progress.txt"; }

    PlayerHome player;
    std::string dataFolder;
};

TEST_F(Progress, AGameLeftUnfinishedIsContinuedAfterARestartAndClearedOnceItEnds)
{
    // The first level won, the second one's title shown, then quit with Y.
    std::string leave;
    PressKey(leave, 5, "Enter");
    PressKey(leave, 8, "Space");
    PressKey(leave, 8 + kApproach, "Right");
    PressKey(leave, 8 + kApproach + kBonusWait, "Space");
    PressKey(leave, 70, "Esc");
    PressKey(leave, 73, "Y");
    ProcessResult r = Play(leave);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string kept = ReadTextFile(ProgressFile());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(kept, m, std::regex("\nlevel 2\nscore ([0-9]+)\n"))) << kept;
    const std::string score = m[1];
    EXPECT_GT(std::stoi(score), 10) << "a tag and the first level's time bonus";

    // Started again: Continue shows the second level's title, then play
    // with that score; winning it ends the game.
    std::string resume;
    PressKey(resume, 5, "Down");
    PressKey(resume, 8, "Enter");
    PressKey(resume, 14, "Space");
    PressKey(resume, 14 + kApproach, "Right");
    r = Play(resume);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const FrameTexts frames = TextsByFrame(player.CallLog());
    EXPECT_TRUE(HasText(TextsOf(frames, 12), "LEVEL 02")) << ::testing::PrintToString(TextsOf(frames, 12));
    EXPECT_TRUE(HasText(TextsOf(frames, 12 + kApproach), score))
        << ::testing::PrintToString(TextsOf(frames, 12 + kApproach));
    EXPECT_FALSE(fs::exists(ProgressFile())) << ReadTextFile(ProgressFile());
}

TEST_F(Progress, ClosingTheProgramDuringAGameKeepsItAndADamagedFileIsSaid)
{
    // The run ends (as when the window is closed) on the second level.
    std::string play;
    PressKey(play, 5, "Enter");
    PressKey(play, 8, "Space");
    PressKey(play, 8 + kApproach, "Right");
    PressKey(play, 8 + kApproach + kBonusWait, "Space");
    ProcessResult r = Play(play);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(ReadTextFile(ProgressFile()).find("\nlevel 2\n"), std::string::npos) << ReadTextFile(ProgressFile());

    WriteTextFile(ProgressFile(), "level two\n");
    r = Play("");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the game to continue " + ProgressFile() + ": it is not"), std::string::npos)
        << r.output;
}

}  // namespace
