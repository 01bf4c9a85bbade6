// Bad command lines and key scripts given to the real executable: each ends
// with exit code 2 and one line that names what was wrong, before anything
// is loaded or opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/keys/key_script.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

// One command line to refuse. named is matched as a plain substring, so a case that gives the bad
// value pins the message down further than one that gives only the option.
struct BadLine {
    std::vector<std::string> args;  // "$DIR" stands for the test's folder
    std::string named;              // must appear in the message
};

const std::vector<BadLine>& BadCommandLines()
{
    // Built on first use. Several cases sit just past a limit: 4294967296 is one more than 32 bits
    // hold, and a fixed step of 11 is above the 10 that the random test allows. Others try absent
    // values, values given to plain switches, and text with line breaks or escape codes, which the
    // message must not repeat raw. The 3000 digits check that a long value does not make a long
    // message.
    static const std::vector<BadLine> cases = {
        {{"--renderer", "vulkan"}, "vulkan"},
        {{"--renderer"}, "--renderer"},
        {{"--renderer="}, "--renderer"},
        {{"--resolution", "1x1"}, "1x1"},
        {{"--resolution", "640x480x"}, "--resolution"},
        {{"--resolution", "-640x-480"}, "--resolution"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--frames", "12abc"}, "12abc"},
        {{"--frames", ""}, "--frames"},
        {{"--fixed-step", "0"}, "--fixed-step"},
        {{"--fixed-step", "-0.02"}, "--fixed-step"},
        {{"--fixed-step", "nan"}, "nan"},
        {{"--fixed-step", "inf"}, "inf"},
        {{"--fixed-step", "1e999"}, "--fixed-step"},
        {{"--fixed-step", "11"}, "--fixed-step"},
        {{"--fixed-step", "0.02s"}, "0.02s"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--screenshot", "5"}, "--screenshot"},
        {{"--screenshot", ":shot.png"}, "--screenshot"},
        {{"--screenshot", "0:shot.png"}, "--screenshot"},
        {{"--screenshot", "5:"}, "--screenshot"},
        {{"--screenshot", "x:shot.png"}, "--screenshot"},
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"stray"}, "stray"},
        {{""}, "''"},
        {{"--windowed=yes"}, "--windowed"},
        {{"--no-setup=1"}, "--no-setup"},
        {{"--frames", "5", "--frames"}, "--frames"},
        {{"--data", "$DIR/none"}, "--data"},
        {{"--data", "$DIR/a-file"}, "--data"},
        {{"--script", "$DIR/none.txt"}, "none.txt"},
        {{"--script", "$DIR"}, "--script"},
        {{"--renderer", "gl\nide"}, "--renderer"},
        {{"--bogus\n\x1b[2J"}, "--bogus"},
        {{"--data", "$DIR/new\nline"}, "--data"},
        {{"--frames", std::string(3000, '9')}, "--frames"},
    };
    return cases;
}

// Scripts, one bad line each (with good lines around it), and the line
// number that the message must name.
struct BadScript {
    std::string text;
    int line;
};

const std::vector<BadScript>& BadScripts()
{
    // Line numbers count from 1 and include comments and blank lines: in the case starting with "#
    // fine" the bad line comes fifth. The last case passes its length, because a string built from
    // the bare literal would stop at the zero byte inside it.
    static const std::vector<BadScript> cases = {
        {"1 Dwn down\n", 1},
        {"1 Up down\n2 Up sideways\n", 2},
        {"0 Up down\n", 1},
        {"-1 quit\n", 1},
        {"x Up down\n", 1},
        {"1 Up\n", 1},
        {"1\n", 1},
        {"1 quit now\n", 1},
        {"1 256 down\n", 1},
        {"1 F13 down\n", 1},
        {"1 F0 down\n", 1},
        {"10000000000 quit\n", 1},
        {"1.5 Up down\n", 1},
        {"# fine\n\n   \n3 Up down # fine\n4 up Up\n", 5},
        {"1 Up down\r\n2 Up up\r\n3 Up dow\r\n", 3},
        {"1 Up down\n" + std::string("2 \x01\x02\xff\xfe\x1b[2J\x7f down\n"), 2},
        {"1 Up down\n2 Up up\n" + std::string(5000, 'A') + "\n", 3},
        {std::string("1 Up down\n2 Up\0 up\n", 20), 2},
    };
    return cases;
}

class BadCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("bad-command-line");
        // An existing path that is not a folder, for one --data case; $DIR/none covers a path that
        // does not exist.
        WriteTextFile(dir + "/a-file", "not a folder");
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(std::vector<std::string> args)
    {
        // args is a copy, so the shared table keeps its $DIR marks. Only a leading mark is
        // replaced: $DIR/none becomes dir followed by /none.
        for (std::string& a : args)
            if (a.rfind("$DIR", 0) == 0)
                a = dir + a.substr(4);
        RunOptions o;
        // The fixed arguments go in front, so a case such as a lone --renderer really ends the
        // command line instead of being followed by --no-setup.
        o.args = args;
        // Nothing may get as far as the plug-in or the window.
        o.args.insert(o.args.begin(), {"--no-setup", "--plugin", dir + "/never-loaded.so"});
        return RunVorna(o);
    }

    static ::testing::AssertionResult OneLineNaming(const ProcessResult& r, const std::string& named)
    {
        std::string text = r.output;
        // The message's own line end must not count as a second line.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (r.exitCode != 2)
            return ::testing::AssertionFailure() << "exit code " << r.exitCode << ": " << r.output;
        if (text.empty() || text.find('\n') != std::string::npos)
            return ::testing::AssertionFailure() << "not one line: [" << r.output << "]";
        if (text.find(named) == std::string::npos)
            return ::testing::AssertionFailure() << "does not name " << named << ": " << text;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail as
        // control characters.
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return ::testing::AssertionFailure() << "control character in: " << text;
        // Far below the 3000 and 5000 characters used in the tables, so a message that echoes such
        // input whole fails.
        if (text.size() > 400)
            return ::testing::AssertionFailure() << "a line of " << text.size() << " characters";
        return ::testing::AssertionSuccess();
    }

    std::string dir;
};

TEST_F(BadCommandLine, EachBadOptionExitsWithOneLineNamingIt)
{
    for (const BadLine& c : BadCommandLines()) {
        const ProcessResult r = Run(c.args);
        // EXPECT rather than ASSERT, so one failing case does not hide the rest.
        EXPECT_TRUE(OneLineNaming(r, c.named)) << ::testing::PrintToString(c.args);
    }
}

TEST_F(BadCommandLine, EachBadScriptLineExitsWithOneLineNamingIt)
{
    for (const BadScript& c : BadScripts()) {
        const std::string path = dir + "/script.txt";
        WriteTextFile(path, c.text);
        const ProcessResult r = Run({"--frames", "3", "--script", path});
        EXPECT_TRUE(OneLineNaming(r, "line " + std::to_string(c.line))) << ::testing::PrintToString(c.text);
    }
}

// Frame 4 is written after frame 999999999, so the lines of a script need not be in frame order.
// Codes 0 and 255 are the two ends of the accepted range.
TEST_F(BadCommandLine, GoodScriptsWithOddButValidLinesAreTaken)
{
    // Comments, blank lines, CR LF endings, codes and names at their limits:
    // the run goes on to the (missing) plug-in, which then fails start-up.
    WriteTextFile(dir + "/script.txt", "# only comments\n\n\t\r\n1 255 down\r\n2 0 up\n3 F12 down # F12\n"
                                      "999999999 quit\n4 Esc down\n");
    const ProcessResult r = Run({"--frames", "3", "--script", dir + "/script.txt"});
    // Exit code 1 instead of 2 tells a start-up failure from a refused script.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Cannot Load Graphics DLL"), std::string::npos) << r.output;
}

// The parsers themselves with thousands of random command lines and
// scripts built from the words they know and the bytes they do not.
TEST(CommandLineParsers, RandomInputIsTakenOrRefusedWithOneLine)
{
    // The seed is constant, so that a failing round can be repeated.
    TestRandom random(0x61726773);
    const char* const words[] = {"--renderer", "glide", "opengl", "--resolution", "640x480", "1024x768", "--windowed",
                                 "--no-setup", "--data", "--plugin", "--seed", "--fixed-step", "--frames",
                                 "--script", "--screenshot", "--help", "--version", "5", "0", "-1", "0.02", "3:x.png",
                                 "=", "--frames=", "--seed=7", "", "-", "--", "\xff\xfe", "1e400", "nan"};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> args = {"vorna"};
        // n is drawn once in the initialiser; in the condition it would be drawn anew on each
        // pass.
        for (size_t i = 0, n = random.Below(8); i < n; ++i) {
            std::string w = words[random.Below(std::size(words))];
            // The extra byte can turn a known word into an unknown one. A zero byte changes
            // nothing for the parser, since the C string ends there.
            if (random.OneIn(5))
                w += static_cast<char>(random.Below(256));
            args.push_back(w);
        }
        // Collected only once args is complete: growing the vector could move the strings and
        // leave these pointers dangling.
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        LaunchOptions options;
        std::string error;
        if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) {
            ASSERT_FALSE(error.empty());
            ASSERT_EQ(error.find('\n'), std::string::npos) << error;
        } else {
            if (options.fixedStep) {
                ASSERT_GT(*options.fixedStep, 0.0);
                ASSERT_LE(*options.fixedStep, 10.0);
            }
            // Zero passes here although --frames 0 is refused, since this check also covers
            // command lines without the option.
            ASSERT_GE(options.frames, 0);
            for (const ScreenshotRequest& shot : options.screenshots) {
                ASSERT_GE(shot.frame, 1);
                ASSERT_FALSE(shot.path.empty());
            }
        }
    }
    const char* const lineWords[] = {"1", "2", "999999999", "0", "-3", "Up", "Down", "Esc", "F12", "F13", "255",
                                     "256", "down", "up", "quit", "#", "\t", "  ", "\r", "A", "z", "\x01"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (size_t line = 0, lines = random.Below(6); line < lines; ++line) {
            // About one word in four gets no space after it, so 1 and 2 can run together as 12.
            for (size_t i = 0, n = random.Below(5); i < n; ++i)
                text += std::string(lineWords[random.Below(std::size(lineWords))]) + (random.OneIn(4) ? "" : " ");
            // The byte can be a line break, which adds a line.
            if (random.OneIn(8))
                text += static_cast<char>(random.Below(256));
            text += "\n";
        }
        std::vector<ScriptEvent> events;
        std::string error;
        if (!ParseKeyScript(text, events, error)) {
            // The parser's bare message has a tighter limit than the program's whole line: under
            // 200 characters against at most 400.
            ASSERT_EQ(error.find('\n'), std::string::npos) << error;
            ASSERT_LT(error.size(), 200u);
            continue;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            ASSERT_GE(events[i].frame, 1);
            // A quit event presses no key, so its key code is left unchecked.
            if (events[i].type != ScriptEvent::QuitEvent) {
                ASSERT_GE(events[i].virtualKey, 0);
                ASSERT_LE(events[i].virtualKey, 255);
            }
            // Events must come out in frame order whatever the order of the lines; equal frames
            // are allowed.
            if (i > 0) {
                ASSERT_LE(events[i - 1].frame, events[i].frame);
            }
        }
    }
}

}  // namespace
