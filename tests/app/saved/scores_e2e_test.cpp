// Best scores on the real program: finished games enter the table in the
// order of their scores and show score and rank under the end message,
// --scores prints the table, and a kill while the table is written leaves
// the old table or the new one, never a mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/saved/score_table.h"
#include "tests/support/player.h"

namespace {

// Frames at 0.2 s: the camera's approach (3 s) fits in kApproach frames, the
// bonus panel takes a key after 3 s, the last level's message stands 3 s.
constexpr const char* kStep = "0.2";
constexpr int kApproach = 20;
constexpr int kBonusWait = 24;
constexpr int kCreditsWait = 24;
constexpr int kDawdle = 50;  // ten seconds less on the clock

// One whole game from the main menu at `frame`, waiting `dawdle` frames
// before taking the first tag; back in the menu at the frame it returns.
int PlayOneGame(std::string& script, int frame, int dawdle)
{
    PressKey(script, frame, "Enter");
    PressKey(script, frame += 3, "Space");  // the title: the approach starts
    PressKey(script, frame += kApproach + dawdle, "Right");
    PressKey(script, frame += kBonusWait, "Space");  // the bonus panel: next level
    PressKey(script, frame += 4, "Space");
    PressKey(script, frame += kApproach, "Right");  // the last tag: "Thats all folks..."
    PressKey(script, frame += kCreditsWait, "Space");  // the credits: back to the menu
    return frame + 5;
}

// The lines drawn under the end messages, each once, in the order shown.
std::vector<std::string> FinalScoreLines(const FrameTexts& frames)
{
    std::vector<std::string> lines;
    for (const auto& texts : frames)
        for (const std::string& t : texts)
            if (t.rfind("FINAL SCORE: ", 0) == 0 && (lines.empty() || lines.back() != t))
                lines.push_back(t);
    return lines;
}

int ScoreOf(const std::string& line)
{
    return std::stoi(line.substr(std::string("FINAL SCORE: ").size()));
}

class BestScores : public ::testing::Test {
protected:
    void SetUp() override { dataFolder = MakeDataFolder(player.root, ShortLevels(2)); }

    ProcessResult PlayGames(const std::vector<int>& dawdles, std::vector<std::pair<std::string, std::string>> env = {})
    {
        std::string script;
        int frame = 3;
        for (int dawdle : dawdles)
            frame = PlayOneGame(script, frame, dawdle);
        return player.Play(script, frame, {"--data", dataFolder, "--fixed-step", kStep}, std::move(env));
    }

    PlayerHome player;
    std::string dataFolder;
};

TEST_F(BestScores, TwoFinishedGamesLandInTheTableInTheOrderOfTheirScores)
{
    const ProcessResult r = PlayGames({kDawdle, 0});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = FinalScoreLines(TextsByFrame(player.CallLog()));
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    const int slow = ScoreOf(lines[0]);
    const int fast = ScoreOf(lines[1]);
    ASSERT_GT(fast, slow);
    EXPECT_EQ(lines[0], "FINAL SCORE: " + std::to_string(slow) + " - RANK 1 OF 10");
    EXPECT_EQ(lines[1], "FINAL SCORE: " + std::to_string(fast) + " - RANK 1 OF 10") << "the better game goes first";

    const ScoreTableReading table = ReadScoreTableText(ReadTextFile(player.ScoresFile()));
    EXPECT_TRUE(table.problems.empty());
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].score, fast);
    EXPECT_EQ(table.entries[1].score, slow);
    for (const ScoreEntry& e : table.entries) {
        EXPECT_EQ(e.level, 2);
        EXPECT_TRUE(std::regex_match(e.date, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]"))) << e.date;
    }

    RunOptions o;
    o.args = {"--scores"};
    const ProcessResult printed = player.Run(o);
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.output, ScoreTableReport(table.entries));
}

TEST_F(BestScores, WithNoFileTheTableIsEmptyADamagedLineIsSaidAndAnUnreadableTableFails)
{
    RunOptions o;
    o.args = {"--scores"};
    ProcessResult r = player.Run(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "No finished games yet.\n");

    std::filesystem::create_directories(player.data + "/vorna");
    WriteTextFile(player.ScoresFile(), "300 2 2024-01-02\nhalf a li");
    r = player.Run(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find(player.ScoresFile() + ": line 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("  1.        300  level 2    2024-01-02\n"), std::string::npos) << r.output;

    // A table that cannot be read is no empty table: an error, no table.
    std::filesystem::remove(player.ScoresFile());
    std::filesystem::create_directories(player.ScoresFile());
    r = player.Run(o);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot read the best scores " + player.ScoresFile() + " (it is not a plain file)"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("No finished games yet."), std::string::npos) << r.output;
}

TEST_F(BestScores, AKillWhileTheTableIsWrittenLeavesTheOldTableOrTheNewOneWhole)
{
    const std::string old = "# kept by hand\n900 5 2024-01-01\n200 3 2024-01-02\n100 1 2024-01-03\n";
    const struct {
        const char* at;
        bool newTable;
    } cases[] = {{"half-written", false}, {"before-rename", false}, {"after-rename", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        std::filesystem::create_directories(player.data + "/vorna");
        WriteTextFile(player.ScoresFile(), old);
        const ProcessResult r = PlayGames({0}, {{"LD_PRELOAD", VORNA_KILL_WHILE_SAVING},
                                                {"VORNA_KILL_FILE", "scores.txt"},
                                                {"VORNA_KILL_AT", c.at},
                                                {"VORNA_RECORD_LOG", ""},
                                                {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
        ASSERT_FALSE(r.timedOut);
        ASSERT_EQ(r.exitCode, -1) << "the program was to be killed while writing the table: " << r.output;
        const std::string now = ReadTextFile(player.ScoresFile());
        if (!c.newTable) {
            EXPECT_EQ(now, old);
            continue;
        }
        const ScoreTableReading table = ReadScoreTableText(now);
        EXPECT_TRUE(table.problems.empty()) << now;
        ASSERT_EQ(table.entries.size(), 4u) << now;
        EXPECT_EQ(table.entries[0].score, 900);
        EXPECT_GT(table.entries[1].score, 200);
        EXPECT_EQ(table.entries[2].score, 200);
        EXPECT_EQ(table.entries[3].score, 100);
    }
}

}  // namespace
