// The level reader against damaged level files: the real one and a small
// fixture, cut, flipped, with numbers and texts replaced. Whatever it
// reads must be a set of well-formed records that the game can index.
#include <gtest/gtest.h>

#include <cstring>

#include "game/level_file.h"
#include "tests/robustness/robustness_fixtures.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

const char kFixture[] =
    "2\n"
    "30\nSmall*1 2Easy*\n"
    "X..............\n...............\n..1............\n...............\n...............\n"
    "...............\n...............\n.......3.......\n...............\n...............\n"
    "...............\n...............\n...............\n...............\n..............5\n"
    "0x3C Two*3 3Hard*"
    "X.............................1.........................................000000000000000"
    "................................................................................5.....5"
    "....................................................\n";

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Damage that only makes sense for a text of tokens: a number replaced by
// one that is too long, signed, of another base or no number at all; the
// text ends taken away; lines lost or doubled; bytes no font has.
Bytes MutateText(const Bytes& original, TestRandom& random, std::string& what)
{
    std::string text(original.begin(), original.end());
    static const char* const numbers[] = {"-1", "0", "-0", "+", "-", "0x", "0X", "08", "099", "2147483647",
                                          "2147483648", "-2147483648", "99999999999999999999", "0xFFFFFFFF",
                                          "0x7fffffff", "1001", "1000", "999999", "0777777777777", "x", "*"};
    switch (random.Below(6)) {
    case 0: {  // a number replaced
        size_t at = random.Below(text.size());
        while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        size_t end = at;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
            ++end;
        const char* number = numbers[random.Below(std::size(numbers))];
        text.replace(at, end - at, number);
        what = std::string("number at ") + std::to_string(at) + " -> " + number;
        break;
    }
    case 1: {  // the count itself
        const size_t end = text.find_first_of(" \n");
        const char* number = numbers[random.Below(std::size(numbers))];
        text.replace(0, end, number);
        what = std::string("count -> ") + number;
        break;
    }
    case 2: {  // every '*' gone from a point on
        const size_t from = random.Below(text.size());
        for (size_t i = from; i < text.size(); ++i)
            if (text[i] == '*')
                text[i] = random.OneIn(2) ? 'a' : '\n';
        what = "no '*' after " + std::to_string(from);
        break;
    }
    case 3: {  // a line lost or doubled
        const size_t start = text.rfind('\n', random.Below(text.size()));
        const size_t begin = start == std::string::npos ? 0 : start + 1;
        const size_t end = text.find('\n', begin);
        const std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
        if (random.OneIn(2))
            text.erase(begin, line.size());
        else
            text.insert(begin, line);
        what = "line at " + std::to_string(begin) + " lost or doubled";
        break;
    }
    case 4: {  // bytes outside ASCII, NULs and control characters
        const size_t count = 1 + random.Below(40);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t bytes[] = {0x00, 0x80, 0xFF, 0xC3, 0x1B, 0x7F, '\r', '\t', 0xE9};
            text[random.Below(text.size())] = static_cast<char>(bytes[random.Below(std::size(bytes))]);
        }
        what = "odd bytes";
        break;
    }
    default: {  // a name far longer than its buffer
        const size_t star = text.find('*', random.Below(text.size()));
        if (star != std::string::npos)
            text.insert(star, std::string(20 + random.Below(200), 'N'));
        what = "long text";
        break;
    }
    }
    return TextBytes(text);
}

::testing::AssertionResult WellFormed(const LevelSet& set)
{
    const size_t n = static_cast<size_t>(set.levelCount);
    if (set.levelCount < 0 || set.levelCount > kMaxLevelCount)
        return ::testing::AssertionFailure() << "level count " << set.levelCount;
    if (set.grids.size() < n * kCellsPerLevel || set.timeLimits.size() < n || set.groundTypes.size() < n ||
        set.skySets.size() < n || set.levelNames.size() < n || set.difficultyNames.size() < n)
        return ::testing::AssertionFailure() << "records shorter than the count " << n;
    for (size_t level = 0; level < n; ++level) {
        if (set.levelNames[level][kLevelTextSize - 1] != '\0' ||
            set.difficultyNames[level][kLevelTextSize - 1] != '\0')
            return ::testing::AssertionFailure() << "text of level " << level << " is not terminated";
        if (std::strlen(set.levelNames[level].data()) > 31)
            return ::testing::AssertionFailure() << "name too long";
    }
    return ::testing::AssertionSuccess();
}

// What the game asks of a set once it is read: every cell, the edge, and
// whether each level can be built.
void UseEveryLevel(const LevelSet& set)
{
    for (int level = -1; level <= set.levelCount; ++level) {
        const std::string problem = LevelBuildProblem(set, level);
        if (level < 0 || level == set.levelCount) {
            EXPECT_FALSE(problem.empty());
        }
        for (int y = -1; y <= kGridSize; ++y)
            for (int x = -1; x <= kGridSize; ++x) {
                const char c = set.CellAt(level, x, y);
                if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize || level < 0 || level >= set.levelCount) {
                    ASSERT_EQ(c, kWallCell);
                }
            }
    }
}

class LevelReader : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("level-reader"); }
    void TearDown() override { RemoveTree(dir); }

    // Reads `bytes` as a level file into a set that held the real levels
    // before, the way the game reads the file again at every level start.
    void ReadDamaged(const Bytes& bytes, const std::string& what)
    {
        const std::string path = dir + "/ldata.txt";
        ASSERT_TRUE(WriteBytes(path, bytes));
        std::string problem;
        set.LoadLevels(path.c_str(), &problem);
        ASSERT_TRUE(WellFormed(set)) << what;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "a problem is one line: " << problem;
        UseEveryLevel(set);
        ++(set.levelCount > 0 ? withLevels : empty);
    }

    std::string dir;
    LevelSet set;
    size_t withLevels = 0, empty = 0;
};

TEST_F(LevelReader, DamagedFilesGiveWellFormedSets)
{
    const Bytes real = ReadBytes(DataFile("ldata.txt"));
    ASSERT_FALSE(real.empty());
    const Bytes fixture = TextBytes(kFixture);
    TestRandom random(0x6c6576);
    for (const Bytes* seed : {&real, &fixture}) {
        for (size_t round = 0; round < 900; ++round) {
            std::string what;
            const Bytes bytes = round % 2 ? Mutate(*seed, {{0, 2}}, random, DamageForRound(round / 2), what)
                                          : MutateText(*seed, random, what);
            ReadDamaged(bytes, what);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(withLevels, 500u);
    EXPECT_GT(empty, 50u);
}

TEST_F(LevelReader, CountsAndCutsAtTheirLimits)
{
    struct Case {
        const char* text;
        int levelCount;
    };
    const std::string grid(225, '.');
    const Case cases[] = {
        {"", 0},
        {"   \n\t ", 0},
        {"0", 0},
        {"-5", 0},
        {"-2147483648", 0},
        {"2147483648", 0},  // out of range: no levels
        {"99999999999999999999", 0},
        {"1001", 0},        // above the limit: refused rather than allocated
        {"1000", 1000},     // at the limit: every record filled
        {"0x3", 3},
        {"3", 3},           // count, then nothing: open floor
        {"1 60 Name", 1},   // a text that never ends
        {"1 60 Name*2 1", 1},
        {"abc", 0},
        {"\xff\xfe\x00\x01", 0},
    };
    for (const Case& c : cases) {
        ReadDamaged(TextBytes(c.text), c.text);
        EXPECT_EQ(set.levelCount, c.levelCount) << "'" << c.text << "'";
    }
    // A grid cut anywhere leaves the level readable and its rest open floor.
    const std::string whole = "1 60 Cut*1 1Easy*X" + grid.substr(1, 223) + "5";
    for (size_t cut = 0; cut <= whole.size(); cut += 7) {
        ReadDamaged(TextBytes(whole.substr(0, cut)), "cut at " + std::to_string(cut));
        if (cut >= 1) {
            EXPECT_EQ(set.levelCount, 1) << cut;
        }
    }
}

TEST_F(LevelReader, AFileWithoutALevelCountSaysWhy)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "the file is empty"},
        {" \n\t\r\n", "the file is empty"},
        {"abc", "no level count: malformed number \"\""},
        {"99999999999", "no level count: number \"99999999999\" is out of range"},
    };
    for (const auto& c : cases) {
        std::string problem;
        set.LoadLevelsFromMemory(c.text, std::strlen(c.text), &problem);
        EXPECT_EQ(problem, c.problem) << "'" << c.text << "'";
    }
}

TEST_F(LevelReader, MissingFileAndFolder)
{
    std::string problem;
    EXPECT_FALSE(set.LoadLevels((dir + "/none.txt").c_str(), &problem));
    EXPECT_EQ(set.levelCount, 0);
    EXPECT_FALSE(problem.empty());
    // A folder in place of the file reads as nothing.
    set.LoadLevels(dir.c_str(), &problem);
    EXPECT_EQ(set.levelCount, 0);
    EXPECT_TRUE(WellFormed(set));
}

}  // namespace
