// vorna-levels, the level checker, run as players run it.
#include <gtest/gtest.h>

#include <string>

#include "tests/levels/level_text.h"
#include "tests/support/run_vorna.h"

namespace {

// Runs the checker as a separate process on a file in a fresh folder, so the tests see only its
// exit code and output. The code is 0 when every level can be played, 1 when a level cannot or the
// set is empty, and 2 when the file is missing or refused.
class LevelChecker : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("checker"); }
    void TearDown() override { RemoveTree(dir); }

    // Writes to the same path each time, so a second call in one test replaces the first file.
    ProcessResult Check(const std::string& text)
    {
        const std::string path = dir + "/levels.txt";
        WriteTextFile(path, text);
        return CheckFile(path);
    }
    ProcessResult CheckFile(const std::string& path)
    {
        RunOptions o;
        o.args = {path};
        return RunProcess(BuildPath("vorna-levels"), o);
    }

    std::string dir;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(LevelChecker, AcceptsTheShippedLevels)
{
    const ProcessResult r = CheckFile(BuildPath("data/ldata.txt"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(Contains(r.output, "cannot be played")) << r.output;
    EXPECT_FALSE(Contains(r.output, "warning")) << r.output;
    EXPECT_TRUE(Contains(r.output, "14 levels")) << r.output;
}

TEST_F(LevelChecker, CountsAndShortestTourOfAPlayableLevel)
{
    TestGrid g;
    // Start at (0, 0); tags at (4, 0) and (0, 3); the direct way to (0, 3)
    // is walled, so the tour is 4 out + 4 back + 3 up = 11, not 4 + 7.
    g.Set(0, 0, 'X').Set(4, 0, '1').Set(0, 3, '1').Set(14, 14, '5').Set(14, 13, '5').Set(9, 9, '3');
    // These two walls push the way up to x = 2, so (0, 3) is 7 steps from the start instead of 3,
    // and visiting it first would cost 7 + 7 = 14. The blue tag at (9, 9) is counted but is no
    // part of the tour: reaching it alone takes 18 steps.
    g.Set(0, 1, '0').Set(1, 1, '0');
    const ProcessResult r = Check("1\n" + LevelRecord("60", "Tour", g.Lines()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "\"Tour\": 2 tags, 1 blue tag, 2 pens, 60 s: ok, shortest tour 11 cells"))
        << r.output;
}

TEST_F(LevelChecker, PensAreNoWayForThePlayer)
{
    TestGrid g;
    // The start is in a corner with a pen on one side and a wall on the other. If pens could be
    // walked through, the tag would be two steps away.
    g.Set(0, 0, 'X').Set(2, 0, '1').Set(1, 0, '5').Set(0, 1, '0');
    const ProcessResult r = Check("1\n" + LevelRecord("60", "Penned", g.Lines()));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "cannot be played: the tag at (2, 0) cannot be reached")) << r.output;
}

TEST_F(LevelChecker, BadLevelsGetTheirReason)
{
    TestGrid seventeen = PlayableGrid();
    for (int x = 0; x < 15; ++x)
        seventeen.Set(x, 14, '5');
    // Fifteen pens in row 14, this one and the one PlayableGrid brings make 17, one above the
    // limit.
    seventeen.Set(0, 13, '5');
    // One good level and four bad ones share a file: each must get its own verdict, and the good
    // one does not save the exit code. Clearing (10, 7) removes the only tag of PlayableGrid.
    const ProcessResult r = Check("5\n" + LevelRecord("60", "Fine", PlayableGrid().Lines()) +
                                  LevelRecord("60", "NoStart", TestGrid().Set(0, 0, '5').Set(3, 3, '1').Lines()) +
                                  LevelRecord("60", "TwoStarts", PlayableGrid().Set(2, 2, 'X').Lines()) +
                                  LevelRecord("60", "Crowded", seventeen.Lines()) +
                                  LevelRecord("60", "NoTags", PlayableGrid().Set(10, 7, '.').Lines()));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "\"Fine\": 1 tag, 0 blue tags, 1 pen, 60 s: ok")) << r.output;
    EXPECT_TRUE(Contains(r.output, "\"NoStart\": 1 tag, 0 blue tags, 1 pen, 60 s: cannot be played: no start cell X"))
        << r.output;
    EXPECT_TRUE(Contains(r.output, "\"TwoStarts\"")) << r.output;
    EXPECT_TRUE(Contains(r.output, "cannot be played: 2 start cells X")) << r.output;
    EXPECT_TRUE(Contains(r.output, "\"Crowded\": 1 tag, 0 blue tags, 17 pens, 60 s: cannot be played: 17 enemy pens, at most 16"))
        << r.output;
    EXPECT_TRUE(Contains(r.output, "\"NoTags\": 0 tags, 0 blue tags, 1 pen, 60 s: cannot be played: no tag to take"))
        << r.output;
}

TEST_F(LevelChecker, ATruncatedFileWarnsAndFailsItsMissingLevels)
{
    const std::string whole = LevelRecord("60", "Whole", PlayableGrid().Lines());
    // The count promises two levels, but the second record stops halfway. Its name comes before
    // the cut and is still reported, while its start cell is lost, so the level gets both a
    // warning and a verdict. Level 1 is unaffected.
    const ProcessResult r = Check("2\n" + whole + whole.substr(0, whole.size() / 2));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "warning: level 2 is damaged")) << r.output;
    EXPECT_TRUE(Contains(r.output, " 1 \"Whole\": 1 tag, 0 blue tags, 1 pen, 60 s: ok")) << r.output;
    EXPECT_TRUE(Contains(r.output, " 2 \"Whole\"")) << r.output;
    EXPECT_TRUE(Contains(r.output, "cannot be played: no start cell X")) << r.output;
}

TEST_F(LevelChecker, AnUnreadableFileExitsWithTwo)
{
    EXPECT_EQ(CheckFile(dir + "/missing.txt").exitCode, 2);
    // A count of five million is refused as a whole, with 2, rather than reported as damaged
    // levels with 1.
    EXPECT_EQ(Check("5000000\n").exitCode, 2);
}

TEST_F(LevelChecker, AnEmptySetHasNothingToPlay)
{
    // The file itself is readable, hence 1 and not 2.
    const ProcessResult r = Check("0\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "no levels")) << r.output;
}

}  // namespace
