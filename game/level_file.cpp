/*
 * Turns a level file, from disk or from memory, into the parallel arrays of a LevelSet. Both
 * loaders open a stream and pass it to ReadLevels, which reads the count, sizes and prefills the
 * arrays, then pulls each level's fields through one LevelTokenReader in file order. The reader's
 * failure is sticky, so the loop runs without checking each read and asks once per level whether
 * something broke. CellAt and LevelBuildProblem then answer questions about the loaded grids.
 */
#include "game/level_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "plugins/common/plain_file.h"

namespace {

// Reads the tokens of a level file. Once a read fails the reader stays
// failed, and every later read reports failure without touching the file.
class LevelTokenReader {
public:
    explicit LevelTokenReader(std::FILE* file) : file(file) {}

    bool failed() const { return failure; }
    const std::string& failureReason() const { return reason; }

    // Collects the characters in text, which both limits the length and is quoted in a failure
    // message, while magnitude gathers the value without its sign. A bare "0" takes the octal
    // branch and gives 0; "0x1F" gives 31, and "0x" with no digit after it is malformed.
    bool ReadNumber(int* value)
    {
        *value = 0;
        if (failure)
            return false;
        int c = SkipWhitespace();
        std::string text;
        if (c == '+' || c == '-') {
            text.push_back(static_cast<char>(c));
            c = Next();
        }
        int base = 10;
        bool anyDigit = false;
        if (c == '0') {
            text.push_back('0');
            anyDigit = true;
            c = Next();
            if (c == 'x' || c == 'X') {
                text.push_back(static_cast<char>(c));
                base = 16;
                anyDigit = false;
                c = Next();
            } else {
                base = 8;
            }
        }
        long long magnitude = 0;
        bool overflow = false;
        // At most 15 characters keep magnitude far below the limit of long long, so the range test
        // is never made on a wrapped value. That test ignores the sign, so -2147483648 is refused
        // as well.
        while (c != EOF && text.size() < kMaxNumberLength && IsDigitOf(c, base)) {
            text.push_back(static_cast<char>(c));
            anyDigit = true;
            magnitude = magnitude * base + DigitValue(c);
            if (magnitude > 2147483647LL)
                overflow = true;
            c = Next();
        }
        // The character after the number may belong to a text: in "60\nCity*" the text read next
        // is "\nCity", line break included.
        Unread(c);
        if (!anyDigit)
            return Fail("malformed number \"" + text + "\"");
        if (overflow)
            return Fail("number \"" + text + "\" is out of range");
        const bool negative = !text.empty() && text[0] == '-';
        *value = static_cast<int>(negative ? -magnitude : magnitude);
        return true;
    }

    // Fills `out` (32 bytes) with up to 31 characters before the next '*'.
    bool ReadText(char* out)
    {
        std::memset(out, 0, kLevelTextSize);
        if (failure)
            return false;
        int length = 0;
        while (length < kLevelTextSize - 1) {
            const int c = Next();
            if (c == EOF) {
                std::memset(out, 0, kLevelTextSize);
                return Fail("text without its closing '*'");
            }
            if (c == '*')
                return true;
            out[length++] = static_cast<char>(c);
        }
        // 31 characters kept: a '*' right after them still ends this text.
        const int c = Next();
        // Anything else is the 32nd character of a longer text and goes back, so that the next
        // read starts with it.
        if (c != '*')
            Unread(c);
        return true;
    }

    bool ReadCell(char* cell)
    {
        *cell = kOpenFloor;
        if (failure)
            return false;
        const int c = SkipWhitespace();
        if (c == EOF)
            return Fail("the file ends inside a grid");
        *cell = static_cast<char>(c);
        return true;
    }

private:
    static constexpr size_t kMaxNumberLength = 15;

    // A line break written as CR LF reads as the one character '\n', so a
    // text that follows its number on the next line starts with one byte
    // whichever way the file ends its lines. A CR on its own stays.
    int Next()
    {
        const int c = Read();
        if (c != '\r')
            return c;
        const int after = Read();
        if (after == '\n')
            return '\n';
        Unread(after);
        return c;
    }

    // The reader keeps its own pushed-back characters: a lone CR that ends a
    // number puts back two (the CR and the character after it), more than
    // std::ungetc promises to hold.
    int Read()
    {
        if (pushedCount > 0)
            return pushed[--pushedCount];
        return std::getc(file);
    }

    void Unread(int c)
    {
        // Last in, first out: for a lone CR before 'A', Next puts back the 'A' and ReadNumber then
        // puts back the CR, so the CR is read again first. EOF is not stored, as it is no
        // character.
        if (c != EOF && pushedCount < kMaxPushed)
            pushed[pushedCount++] = c;
    }

    int SkipWhitespace()
    {
        int c = Next();
        while (c != EOF && std::isspace(c))
            c = Next();
        return c;
    }

    // Decides where a number ends: in "08" the 8 is no octal digit, so the number is 0 and the 8
    // stays for the next read.
    static bool IsDigitOf(int c, int base)
    {
        if (base == 16)
            return std::isxdigit(c) != 0;
        if (base == 8)
            return c >= '0' && c <= '7';
        return c >= '0' && c <= '9';
    }

    static int DigitValue(int c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        return std::tolower(c) - 'a' + 10;
    }

    // The read methods return early once failure is set, so reason keeps the first failure. The
    // false result lets them report and return in one statement.
    bool Fail(const std::string& why)
    {
        failure = true;
        reason = why;
        return false;
    }

    static constexpr int kMaxPushed = 2;

    std::FILE* file;
    int pushed[kMaxPushed] = {};
    int pushedCount = 0;
    bool failure = false;
    std::string reason;
};

void SetProblem(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
}

}  // namespace

bool LevelSet::LoadLevels(const char* path, std::string* problem)
{
    SetProblem(problem, "");
    // Zeroed before the open, so after a failed one CellAt answers wall for every position.
    levelCount = 0;
    std::string why = "no file was named";
    std::FILE* file = path ? OpenPlainFile(path, why) : nullptr;
    if (!file) {
        SetProblem(problem, std::string("cannot open ") + (path ? path : "the level file") + ": " + why);
        return false;
    }
    return ReadLevels(file, problem);
}

bool LevelSet::LoadLevelsFromMemory(const char* data, size_t size, std::string* problem)
{
    SetProblem(problem, "");
    levelCount = 0;
    static char noBytes[1];
    // fmemopen takes a non-const pointer, but the stream is opened for reading only, so the
    // caller's bytes are not written.
    std::FILE* file = fmemopen(size ? const_cast<char*>(data) : noBytes, size, "rb");
    if (!file) {
        SetProblem(problem, "cannot read the level text");
        return false;
    }
    return ReadLevels(file, problem);
}

bool LevelSet::ReadLevels(std::FILE* file, std::string* problem)
{
    // Blanks alone are no level count either: such a file is empty.
    int first = std::fgetc(file);
    while (first != EOF && std::isspace(first))
        first = std::fgetc(file);
    const bool empty = first == EOF;
    if (!empty)
        std::ungetc(first, file);
    LevelTokenReader reader(file);
    int count = 0;
    reader.ReadNumber(&count);
    if (reader.failed()) {
        SetProblem(problem, empty ? std::string("the file is empty") : "no level count: " + reader.failureReason());
        // An unreadable count is handled as an empty set: the load returns true below, and only
        // the problem text tells the difference.
        count = 0;
    }

    grids.clear();
    timeLimits.clear();
    groundTypes.clear();
    skySets.clear();
    levelNames.clear();
    difficultyNames.clear();

    if (count > kMaxLevelCount) {
        std::fclose(file);
        SetProblem(problem, "level count " + std::to_string(count) + " is above the limit of " +
                                std::to_string(kMaxLevelCount));
        return false;
    }
    if (count < 1) {
        std::fclose(file);
        return true;
    }

    const size_t levels = static_cast<size_t>(count);
    // The arrays get their full size here, so the pointers taken in the loop stay valid and levels
    // the reader cannot reach already hold their defaults.
    grids.assign(levels * kCellsPerLevel, kOpenFloor);
    timeLimits.assign(levels, 0);
    groundTypes.assign(levels, 0);
    skySets.assign(levels, 0);
    levelNames.assign(levels, {});
    difficultyNames.assign(levels, {});
    levelCount = count;

    int firstDamaged = -1;
    for (int level = 0; level < count; ++level) {
        reader.ReadNumber(&timeLimits[level]);
        reader.ReadText(levelNames[level].data());
        reader.ReadNumber(&groundTypes[level]);
        reader.ReadNumber(&skySets[level]);
        reader.ReadText(difficultyNames[level].data());
        char* grid = Grid(level);
        for (int cell = 0; cell < kCellsPerLevel; ++cell)
            reader.ReadCell(&grid[cell]);
        // The reader stays failed, so only the first level hit is kept. If the file ends inside
        // the third of five levels, firstDamaged is 2, the message says level 3, and levels 4 and
        // 5 keep time 0, empty texts and open floor.
        if (reader.failed() && firstDamaged < 0)
            firstDamaged = level;
    }
    std::fclose(file);
    if (firstDamaged >= 0)
        SetProblem(problem, "level " + std::to_string(firstDamaged + 1) + " is damaged (" +
                                reader.failureReason() + "); the rest of the file is open floor");
    return true;
}

char LevelSet::CellAt(int level, int x, int y) const
{
    if (level < 0 || level >= levelCount || x < 0 || x >= kGridSize || y < 0 || y >= kGridSize)
        return kWallCell;
    // Level 1, x 2, y 3 reads 3 * 15 + 2 = 47 within the level, which is 225 + 47 = 272 in grids.
    return Grid(level)[y * kGridSize + x];
}

std::string LevelBuildProblem(const LevelSet& set, int level)
{
    if (level < 0 || level >= set.levelCount)
        return "there is no such level";
    int starts = 0;
    int pens = 0;
    const char* grid = set.Grid(level);
    for (int cell = 0; cell < kCellsPerLevel; ++cell) {
        if (grid[cell] == kStartCell)
            ++starts;
        else if (grid[cell] == kPenCell)
            ++pens;
    }
    if (starts == 0)
        return "no start cell X";
    if (starts > 1)
        return std::to_string(starts) + " start cells X";
    if (pens == 0)
        return "no enemy pen";
    if (pens > kMaxPens)
        return std::to_string(pens) + " enemy pens, at most " + std::to_string(kMaxPens);
    return "";
}
