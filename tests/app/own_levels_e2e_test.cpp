// A player's own level set and files named relative to where the game was
// started: --levels plays another level file with the game's own data, and
// a --plugin path with a folder is read from the start folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/player.h"

namespace fs = std::filesystem;

namespace {

// The menu's Enter, then the level's title panel.
const char* const kStartAGame = "5 Enter down\n6 Enter up\n";
// The script lets go of Enter on frame 6, so a run of 12 frames leaves six more for the title
// panel to be drawn. The same number picks the frame whose texts are printed when the check fails.
constexpr long kTitleFrame = 12;

TEST(OwnLevels, LevelsPlaysAnotherLevelFileWithTheGamesData)
{
    PlayerHome player;
    const std::string levels = player.root + "/mine.txt";
    WriteTextFile(levels, ShortLevels(1, "My Own Field", "Hard"));

    // The path is absolute here, so the start folder plays no part; the next test covers a
    // relative one.
    const ProcessResult r = player.Play(kStartAGame, kTitleFrame, {"--levels", levels});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const FrameTexts frames = TextsByFrame(player.CallLog());
    // The file holds "My Own Field" and "Hard", but the panel's texts are matched in capitals.
    EXPECT_TRUE(FirstFrameWith(frames, " MY OWN FIELD")) << ::testing::PrintToString(TextsOf(frames, kTitleFrame));
    EXPECT_TRUE(FirstFrameWith(frames, "DIFFICULTY: HARD"));
}

TEST(OwnLevels, LevelsRelativeToTheStartFolder)
{
    PlayerHome player;
    fs::create_directories(player.root + "/sets");
    WriteTextFile(player.root + "/sets/mine.txt", ShortLevels(1, "My Own Field", "Hard"));
    RunOptions o;
    // Only the level path is relative. The script is named by its full path, so a failure to find
    // the level file cannot be mistaken for a failure to find the script.
    o.args = {"--no-setup", "--fixed-step", "0.02", "--frames", std::to_string(kTitleFrame), "--levels",
              "sets/mine.txt", "--script", player.root + "/start.script"};
    WriteTextFile(player.root + "/start.script", kStartAGame);
    o.workingDir = player.root;
    const ProcessResult r = player.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(FirstFrameWith(TextsByFrame(player.CallLog()), " MY OWN FIELD"));
}

TEST(OwnLevels, ALevelFileThatIsNoFileIsRefusedAtOnce)
{
    PlayerHome player;
    fs::create_directories(player.root + "/folder");
    // One path names nothing and the other names a folder that exists, so a check for mere
    // existence would let the second through.
    for (const std::string& levels : {player.root + "/missing.txt", player.root + "/folder"}) {
        RunOptions o;
        o.args = {"--no-setup", "--frames", "1", "--levels", levels};
        const ProcessResult r = player.Run(o);
        EXPECT_EQ(r.exitCode, 2) << levels << "\n" << r.output;
        EXPECT_NE(r.output.find("--levels: '" + levels + "' is not a file"), std::string::npos) << r.output;
    }
}

TEST(OwnLevels, APluginPathWithAFolderIsReadFromTheStartFolder)
{
    PlayerHome player;
    fs::create_directories(player.root + "/mine");
    // The copy gets another name and sits in a subfolder of the start folder, so
    // "mine/renderer.so" resolves only from there.
    fs::copy_file(BuildPath("vorna_recording.so"), player.root + "/mine/renderer.so");
    RunOptions o;
    o.args = {"--no-setup", "--fixed-step", "0.02", "--frames", "3", "--plugin", "mine/renderer.so"};
    // The recording plug-in writes its calls to this file, which the last check looks for.
    o.env.emplace_back("VORNA_RECORD_LOG", player.CallLog());
    o.workingDir = player.root;
    const ProcessResult r = player.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(player.CallLog())) << r.output;
}

}  // namespace
