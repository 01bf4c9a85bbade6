// The level file reader: token rules, grids, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/level_file.h"
#include "tests/levels/level_text.h"
#include "tests/support/run_vorna.h"

namespace {

// Fixture that gives each test its own temporary directory, one LevelSet and one problem string. A
// test that calls Load several times overwrites the same file and reads into the same set, so its
// later checks also show that a load replaces what the one before left behind.
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("levels"); }
    void TearDown() override { RemoveTree(dir); }

    // Writes `text` and loads it; returns LoadLevels' result.
    bool Load(const std::string& text)
    {
        const std::string path = dir + "/ldata.txt";
        WriteTextFile(path, text);
        return set.LoadLevels(path.c_str(), &problem);
    }

    std::string dir;
    LevelSet set;
    std::string problem;
};

// `written` goes into the file exactly as it stands, and `value` is the time limit that must come
// out.
struct NumberCase {
    const char* written;
    int value;
};

TEST_F(LevelFile, TimeLimitsFollowTheNumberRules)
{
    // The prefix chooses the base, as in C: "060" is octal, 6 * 8 = 48, "0x3C" is 3 * 16 + 12 = 60
    // and "0777" is 7 * 64 + 7 * 8 + 7 = 511. Blanks, tabs and line breaks before a number are
    // skipped.
    const NumberCase cases[] = {
        {"60", 60},   {"060", 48},    {"0x3C", 60}, {"0X3c", 60}, {"+75", 75},
        {"-5", -5},   {"  \t\n 12", 12}, {"0", 0},  {"0777", 511},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(Load("1\n" + LevelRecord(c.written, "Name", PlayableGrid().Lines())));
        // The checks below index level 0, so a wrong count has to end the test here.
        ASSERT_EQ(set.levelCount, 1);
        EXPECT_EQ(set.timeLimits[0], c.value);
        // Reading a number stops right after its last digit, so the line break that LevelRecord
        // puts there becomes the first character of the name.
        EXPECT_STREQ(set.levelNames[0].data(), "\nName");
        EXPECT_EQ(set.skySets[0], 0);
        // The length is given because a grid is compared as 225 cells (15 x 15), not as a
        // terminated string.
        EXPECT_EQ(std::string(set.Grid(0), 225), PlayableGrid().cells);
        EXPECT_EQ(problem, "");
    }
}

TEST_F(LevelFile, AnOctalNumberEndsAtItsFirstEightOrNine)
{
    // "018" is octal 01, then "8" opens the name.
    ASSERT_TRUE(Load("1\n018Name*3 0Easy*" + PlayableGrid().Lines()));
    // The digit that ends the number is not swallowed: it is still there for the name.
    EXPECT_EQ(set.timeLimits[0], 1);
    EXPECT_STREQ(set.levelNames[0].data(), "8Name");
}

TEST_F(LevelFile, ANumberTakesAtMostFifteenCharacters)
{
    // Fifteen characters "000000000000001" make the number; the 16th opens the name.
    ASSERT_TRUE(Load("1\n0000000000000017Name*3 0Easy*" + PlayableGrid().Lines()));
    // Without the length limit the 7 would join the number, and octal 17 would give 15 instead of
    // 1.
    EXPECT_EQ(set.timeLimits[0], 1);
    EXPECT_STREQ(set.levelNames[0].data(), "7Name");
    EXPECT_EQ(std::string(set.Grid(0), 225), PlayableGrid().cells);
}

TEST_F(LevelFile, TextsKeepWhatFollowsTheNumberAndStopAtTheStar)
{
    // Blanks on both sides of the name belong to it, and so does the line break before "Hard".
    // Only the numbers 1 and 2 have the space before them skipped.
    ASSERT_TRUE(Load("1\n60 Spaced  Name *1 2\nHard*" + PlayableGrid().Lines()));
    EXPECT_STREQ(set.levelNames[0].data(), " Spaced  Name ");
    EXPECT_EQ(set.groundTypes[0], 1);
    EXPECT_EQ(set.skySets[0], 2);
    EXPECT_STREQ(set.difficultyNames[0].data(), "\nHard");
}

TEST_F(LevelFile, AThirtyOneCharacterNameIsKeptWholeAndItsStarConsumed)
{
    // Thirty-one characters is the longest name kept whole. The fields after it prove that the
    // star was taken too: left behind, it would stand where the ground type is read.
    const std::string name(31, 'n');
    ASSERT_TRUE(Load("1\n60" + name + "*2 1Easy*" + PlayableGrid().Lines()));
    EXPECT_EQ(std::string(set.levelNames[0].data()), name);
    EXPECT_EQ(set.groundTypes[0], 2);
    EXPECT_EQ(set.skySets[0], 1);
    EXPECT_STREQ(set.difficultyNames[0].data(), "Easy");
    EXPECT_EQ(std::string(set.Grid(0), 225), PlayableGrid().cells);
    EXPECT_EQ(problem, "");
}

TEST_F(LevelFile, ALongerNameKeepsThirtyOneCharactersAndDamagesTheRest)
{
    const std::string name(31, 'a');
    // The name has 34 characters, so three are left over where the ground type should start. The
    // load still returns true, because damage inside a level is reported through `problem` and
    // does not reject the file.
    ASSERT_TRUE(Load("1\n60" + name + "bcd*2 1Easy*" + PlayableGrid().Lines()));
    EXPECT_EQ(std::string(set.levelNames[0].data()), name);
    // "bcd" is no number: the reads fail from here and the level is open floor.
    EXPECT_EQ(set.groundTypes[0], 0);
    // The record says 2 and 1, so the zeros can only come from failed reads.
    EXPECT_EQ(set.skySets[0], 0);
    EXPECT_STREQ(set.difficultyNames[0].data(), "");
    // The file does hold a playable grid here, but nothing after the failed number is used.
    EXPECT_EQ(std::string(set.Grid(0), 225), std::string(225, '.'));
    EXPECT_NE(problem.find("level 1"), std::string::npos) << problem;
}

TEST_F(LevelFile, OneLineAndSpacedGridsEqualTheFifteenLineGrid)
{
    const TestGrid grid = PlayableGrid();
    std::string spaced;
    for (char c : grid.cells)
        spaced += std::string(" ") + c + "\t";
    // Four layouts of the same 225 cells: fifteen lines, one line, each cell between a space and a
    // tab, and line breaks ahead of one line. White space between cells must not count as a cell.
    const std::string layouts[] = {grid.Lines(), grid.cells + "\n", spaced, "\n\n" + grid.cells};
    for (const std::string& layout : layouts) {
        ASSERT_TRUE(Load("1\n" + LevelRecord("60", "Grid", layout)));
        EXPECT_EQ(std::string(set.Grid(0), 225), grid.cells);
    }
}

TEST_F(LevelFile, LinesEndedWithCarriageReturnsReadAsPlainLineBreaks)
{
    TestGrid second = PlayableGrid();
    // One differing cell keeps the two grids apart, so a level read from the wrong place would
    // show.
    second.Set(3, 3, '3');
    const std::string text = "2\n" + LevelRecord("060", "First", PlayableGrid().Lines()) +
                             LevelRecord("0x3C", "Second", second.Lines(), "Hard");
    std::string crlf;
    // Every line break becomes a pair, including those after the numbers, where the names below
    // must begin with "\n" alone and no "\r".
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(Load(crlf));
    EXPECT_EQ(problem, "");
    ASSERT_EQ(set.levelCount, 2);
    EXPECT_EQ(set.timeLimits[0], 48);
    EXPECT_EQ(set.timeLimits[1], 60);
    EXPECT_STREQ(set.levelNames[0].data(), "\nFirst");
    EXPECT_STREQ(set.levelNames[1].data(), "\nSecond");
    EXPECT_STREQ(set.difficultyNames[1].data(), "Hard");
    EXPECT_EQ(std::string(set.Grid(0), 225), PlayableGrid().cells);
    EXPECT_EQ(std::string(set.Grid(1), 225), second.cells);
    // A carriage return on its own is an ordinary character of a text.
    ASSERT_TRUE(Load("1\n60\rName*3 0Easy*" + PlayableGrid().Lines()));
    EXPECT_STREQ(set.levelNames[0].data(), "\rName");
}

TEST_F(LevelFile, LevelsFollowOneAnotherAndCellsAreAddressedByColumnAndRow)
{
    TestGrid second = PlayableGrid();
    // Column 3, row 12 is cell 12 * 15 + 3 = 183. With column and row swapped it would be 57, so
    // an exchange of the two cannot go unnoticed.
    second.Set(3, 12, '3').Set(14, 0, '0');
    ASSERT_TRUE(Load("2\n" + LevelRecord("30", "One", PlayableGrid().Lines()) +
                     LevelRecord("0x40", "Two", second.Lines(), "Hard")));
    ASSERT_EQ(set.levelCount, 2);
    EXPECT_EQ(set.timeLimits[1], 64);
    EXPECT_STREQ(set.levelNames[1].data(), "\nTwo");
    EXPECT_STREQ(set.difficultyNames[1].data(), "Hard");
    EXPECT_EQ(set.CellAt(1, 3, 12), '3');
    EXPECT_EQ(set.CellAt(1, 14, 0), '0');
    // The same cell of the first level is still floor: each level has its own grid.
    EXPECT_EQ(set.CellAt(0, 3, 12), '.');
    EXPECT_EQ(set.CellAt(0, 7, 7), 'X');
    // Outside the grid every cell is a wall.
    EXPECT_EQ(set.CellAt(0, -1, 7), '0');
    // Each axis needs its own bounds check. Column 15 of row 7 would be cell 120, which exists but
    // is column 0 of row 8.
    EXPECT_EQ(set.CellAt(0, 15, 7), '0');
    EXPECT_EQ(set.CellAt(0, 7, -1), '0');
    EXPECT_EQ(set.CellAt(0, 7, 15), '0');
    // A level index past the last one reads as wall too; the set has only levels 0 and 1.
    EXPECT_EQ(set.CellAt(2, 7, 7), '0');
}

TEST_F(LevelFile, ReadingAgainRestoresEveryGrid)
{
    ASSERT_TRUE(Load("1\n" + LevelRecord("60", "Name", PlayableGrid().Lines())));
    // Cell 7 * 15 + 10 is (10, 7), the tag in PlayableGrid. Grid gives writable access to the
    // set's own cells, so this changes the loaded level.
    set.Grid(0)[7 * 15 + 10] = '2';
    // Reads the file Load wrote, this time without a problem string, which is optional.
    ASSERT_TRUE(set.LoadLevels((dir + "/ldata.txt").c_str()));
    EXPECT_EQ(set.CellAt(0, 10, 7), '1');
}

TEST_F(LevelFile, AMissingFileLeavesNoLevels)
{
    // A good load comes first, so that the count of 0 below shows the failed load emptied the set.
    ASSERT_TRUE(Load("1\n" + LevelRecord("60", "Name", PlayableGrid().Lines())));
    EXPECT_FALSE(set.LoadLevels((dir + "/missing.txt").c_str(), &problem));
    EXPECT_EQ(set.levelCount, 0);
    EXPECT_NE(problem.find("cannot open"), std::string::npos);
}

TEST_F(LevelFile, CountsOfZeroOrBelowGiveAnEmptySet)
{
    for (const char* count : {"0", "-3", "-2147483647"}) {
        SCOPED_TRACE(count);
        // Such a count is a success, not an error, and the record behind it is ignored.
        EXPECT_TRUE(Load(std::string(count) + "\n" + LevelRecord("60", "Name", PlayableGrid().Lines())));
        EXPECT_EQ(set.levelCount, 0);
    }
}

TEST_F(LevelFile, AHugeOrUnreadableCountRejectsTheFile)
{
    // The largest int can still be read as a number, so it is the limit on levels that turns it
    // down.
    EXPECT_FALSE(Load("2147483647\n" + LevelRecord("60", "Name", PlayableGrid().Lines())));
    EXPECT_EQ(set.levelCount, 0);
    EXPECT_NE(problem.find("above the limit"), std::string::npos) << problem;
    EXPECT_FALSE(Load("1001\n"));
    EXPECT_EQ(set.levelCount, 0);
    // An unreadable count is no count: an empty set.
    EXPECT_TRUE(Load("levels\n"));
    EXPECT_EQ(set.levelCount, 0);
    EXPECT_TRUE(Load(""));
    EXPECT_EQ(set.levelCount, 0);
    // Fourteen digits fit the length of a number but not an int. The count is therefore
    // unreadable, which gives an empty set and true, unlike the readable but too large counts
    // above.
    EXPECT_TRUE(Load("99999999999999\n"));
    EXPECT_EQ(set.levelCount, 0);
}

TEST_F(LevelFile, AFileShorterThanItsCountIsFilledWithOpenFloor)
{
    const std::string whole = LevelRecord("60", "Name", PlayableGrid().Lines());
    // Each line of the grid takes 16 characters with its break, so 100 characters are six full
    // rows and four cells: 6 * 15 + 4 = 94 cells.
    ASSERT_TRUE(Load("3\n" + whole + LevelRecord("45", "Cut", PlayableGrid().Lines().substr(0, 100))));
    ASSERT_EQ(set.levelCount, 3);
    EXPECT_EQ(std::string(set.Grid(0), 225), PlayableGrid().cells);
    EXPECT_EQ(set.timeLimits[1], 45);
    EXPECT_STREQ(set.levelNames[1].data(), "\nCut");
    // The cut grid keeps what was there and is open floor after it.
    const std::string cut = PlayableGrid().cells.substr(0, 94);
    EXPECT_EQ(std::string(set.Grid(1), 94), cut);
    EXPECT_EQ(std::string(set.Grid(1) + 94, 225 - 94), std::string(225 - 94, '.'));
    // Nothing is left for the third level, yet it counts and gets zero, empty texts and open
    // floor.
    EXPECT_EQ(set.timeLimits[2], 0);
    EXPECT_STREQ(set.levelNames[2].data(), "");
    EXPECT_EQ(std::string(set.Grid(2), 225), std::string(225, '.'));
    EXPECT_NE(problem.find("level 2"), std::string::npos) << problem;
}

TEST_F(LevelFile, MalformedNumbersFailTheRestOfTheFile)
{
    // No digits at all, a prefix or sign without digits after it, and a value too large for an
    // int.
    const char* bad[] = {"abc", "0x", "-", "+x", "99999999999"};
    for (const char* number : bad) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(Load("2\n" + LevelRecord("60", "Good", PlayableGrid().Lines()) +
                         LevelRecord(number, "Bad", PlayableGrid().Lines())));
        ASSERT_EQ(set.levelCount, 2);
        // What was read before the bad number stays as it was.
        EXPECT_EQ(set.timeLimits[0], 60);
        EXPECT_EQ(set.timeLimits[1], 0);
        EXPECT_STREQ(set.levelNames[1].data(), "");
        // The rest of the bad record is well formed, but reading does not pick up again after a
        // failure.
        EXPECT_EQ(std::string(set.Grid(1), 225), std::string(225, '.'));
        EXPECT_NE(problem.find("level 2"), std::string::npos);
    }
}

TEST_F(LevelFile, ATextWithoutItsStarIsEmptyAndEndsTheReading)
{
    ASSERT_TRUE(Load("1\n60 Never ends"));
    EXPECT_EQ(set.levelCount, 1);
    // An unfinished text is dropped whole, whereas a cut grid keeps the cells it had. The time
    // limit was read before it and stays.
    EXPECT_STREQ(set.levelNames[0].data(), "");
    EXPECT_EQ(set.timeLimits[0], 60);
}

// One grid and the exact message LevelBuildProblem must give for it.
struct BuildCase {
    const char* what;
    TestGrid grid;
    const char* problem;  // "" when the level can be built
};

TEST_F(LevelFile, LevelsThatCannotBeBuiltAreNamed)
{
    // The pen at (0, 0) and the fifteen along row 14 make sixteen, the most allowed; the one added
    // at (0, 13) below makes seventeen.
    TestGrid sixteen = PlayableGrid();
    for (int x = 0; x < 15; ++x)
        sixteen.Set(x, 14, '5');
    TestGrid seventeen = sixteen;
    seventeen.Set(0, 13, '5');
    const BuildCase cases[] = {
        {"playable", PlayableGrid(), ""},
        {"no start", TestGrid().Set(0, 0, '5'), "no start cell X"},
        {"two starts", PlayableGrid().Set(1, 1, 'X'), "2 start cells X"},
        {"no pen", TestGrid().Set(7, 7, 'X'), "no enemy pen"},
        {"sixteen pens", sixteen, ""},
        {"seventeen pens", seventeen, "17 enemy pens, at most 16"},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading accepts a grid that cannot be built; only LevelBuildProblem judges it.
        ASSERT_TRUE(Load("1\n" + LevelRecord("60", "Name", c.grid.Lines())));
        EXPECT_EQ(LevelBuildProblem(set, 0), c.problem);
    }
}

}  // namespace
