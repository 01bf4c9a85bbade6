// The real executable on data folders with one thing broken at a time,
// walking into a game: each ends the way the game says it should (a
// start-up failure with its message and exit code 1, or a silent game, or
// the missing-level text on screen), never in a crash, a hang or a
// sanitizer report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/support/call_log.h"
#include "tests/support/font_text.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 160;
// Into the game, past the title panel, a few moves, and into the quit
// question and back.
const char kScript[] =
    "5 Enter down\n6 Enter up\n"
    "30 Space down\n31 Space up\n"
    "100 Right down\n101 Right up\n110 Up down\n111 Up up\n"
    "130 Esc down\n131 Esc up\n140 N down\n141 N up\n";

enum class Outcome { StartUpFails, Runs, NoLevelData };

struct BrokenData {
    const char* name;  // also the test's name
    std::function<void(const fs::path& data)> breakIt;
    Outcome outcome;
    const char* renderer = "glide";
    bool setupWindow = false;  // run through the setup window
    bool bounded = false;      // claims gigabytes: the run must never hold them
};

// Far above what a whole run holds (under the sanitizers too), far below
// the gigabytes a huge header claims.
constexpr long kMostResidentKiB = 1024L * 1024;

// What the output must name for a case: the file a start-up failure or a
// silent sound system comes from.
std::string NamedFile(const std::string& name)
{
    static const std::pair<const char*, const char*> files[] = {
        {"TruncatedTexture", "textures/floor.mip: it is cut short (84 bytes of texels where its header gives 174762)"},
        {"MissingTexture", "textures/wall.mip: No such file or directory"},
        {"CorruptFontMagic", "textures/font.mip: it does not begin with \"MIP\""},
        {"SkyWithOddSides", "textures/skyb2.mip: its sides 48 x 7 are not powers of two from 1 to 256"},
        {"SkyWithOddSidesOpenGL", "textures/skyb2.mip: its sides 48 x 7 are not powers of two from 1 to 256"},
        {"EffectMissing", "sfx/taghit.wav: No such file or directory"},
        {"EffectWithAbsurdRate", "sfx/explode.wav: its rate of 1 Hz is outside"},
        {"MusicMissing", "Music/Music4.xm: No such file or directory"},
        {"EmptyDataFolder", "textures/font.mip: No such file or directory (and 37 more)"},
    };
    for (const auto& [test, file] : files)
        if (name == test)
            return file;
    return "";
}

void Truncate(const fs::path& file, size_t bytes)
{
    Bytes b = ReadBytes(file.string());
    b.resize(std::min(b.size(), bytes));
    WriteBytes(file.string(), b);
}

void FlipBytes(const fs::path& file, size_t from, size_t count)
{
    Bytes b = ReadBytes(file.string());
    for (size_t i = from; i < from + count && i < b.size(); ++i)
        b[i] ^= 0xA5;
    WriteBytes(file.string(), b);
}

void Write(const fs::path& file, const std::string& text)
{
    WriteTextFile(file.string(), text);
}

void SetInt32(const fs::path& file, size_t offset, uint32_t value)
{
    Bytes b = ReadBytes(file.string());
    for (int i = 0; i < 4 && offset + static_cast<size_t>(i) < b.size(); ++i)
        b[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    WriteBytes(file.string(), b);
}

void ReplaceWithFolder(const fs::path& file)
{
    fs::remove(file);
    fs::create_directory(file);
}

std::string Garbage(size_t n, uint64_t seed)
{
    TestRandom random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(0x80 | random.Next());
    return s;
}

// The real level file cut in the middle of its first grid.
void CutInFirstGrid(const fs::path& file)
{
    std::string text = ReadTextFile(file.string());
    const size_t grid = text.find('\n', text.find("Easy*"));
    text.resize(grid + 100);
    Write(file, text);
}

const std::vector<BrokenData>& Cases()
{
    static const std::vector<BrokenData> cases = {
        {"TruncatedTexture", [](const fs::path& d) { Truncate(d / "textures/floor.mip", 100); }, Outcome::StartUpFails},
        {"TextureCutInItsHeader", [](const fs::path& d) { Truncate(d / "textures/water.mip", 9); },
         Outcome::StartUpFails},
        {"EmptyTexture", [](const fs::path& d) { Truncate(d / "textures/grass.mip", 0); }, Outcome::StartUpFails},
        {"MissingTexture", [](const fs::path& d) { fs::remove(d / "textures/wall.mip"); }, Outcome::StartUpFails},
        {"TextureIsAFolder", [](const fs::path& d) { ReplaceWithFolder(d / "textures/ball1.mip"); },
         Outcome::StartUpFails},
        {"CorruptFontMagic", [](const fs::path& d) { FlipBytes(d / "textures/font.mip", 0, 4); },
         Outcome::StartUpFails},
        {"FontSizeFieldBeyondTheFile",
         [](const fs::path& d) { SetInt32(d / "textures/font.mip", 12, 0x7FFFFFF0u); }, Outcome::StartUpFails},
        {"FontWithAbsurdSides", [](const fs::path& d) { SetInt32(d / "textures/font.mip", 6, 0x00010001u); },
         Outcome::Runs},  // a 1 x 1 font: the texels are there, the letters are not
        {"SkyWithHugeSides", [](const fs::path& d) { SetInt32(d / "textures/sky1.mip", 6, 0x7FFF7FFFu); },
         Outcome::StartUpFails},
        // Glide cannot describe 48 x 7, and both renderers take the same sides.
        {"SkyWithOddSides", [](const fs::path& d) { SetInt32(d / "textures/skyb2.mip", 6, 0x00070030u); },
         Outcome::StartUpFails, "glide"},
        {"SkyWithOddSidesOpenGL", [](const fs::path& d) { SetInt32(d / "textures/skyb2.mip", 6, 0x00070030u); },
         Outcome::StartUpFails, "opengl"},
        {"TruncatedTextureOpenGL", [](const fs::path& d) { Truncate(d / "textures/checker.mip", 600); },
         Outcome::StartUpFails, "opengl"},
        {"EmptyDataFolder",
         [](const fs::path& d) {
             fs::remove_all(d);
             fs::create_directory(d);
         },
         Outcome::StartUpFails},
        {"LevelFileEmpty", [](const fs::path& d) { Write(d / "ldata.txt", ""); }, Outcome::NoLevelData},
        {"LevelFileBinaryGarbage", [](const fs::path& d) { Write(d / "ldata.txt", Garbage(5000, 7)); },
         Outcome::NoLevelData},
        {"LevelFileHugeCount", [](const fs::path& d) { Write(d / "ldata.txt", "999999999\n60 A*0 0B*\n"); },
         Outcome::NoLevelData},
        {"LevelFileCountOverflows", [](const fs::path& d) { Write(d / "ldata.txt", "99999999999999999999 1"); },
         Outcome::NoLevelData},
        {"LevelFileNegativeCount", [](const fs::path& d) { Write(d / "ldata.txt", "-3\n"); }, Outcome::NoLevelData},
        {"LevelFileTruncatedMidGrid", [](const fs::path& d) { CutInFirstGrid(d / "ldata.txt"); }, Outcome::Runs},
        {"LevelFileCountLargerThanItsLevels",
         [](const fs::path& d) {
             std::string text = ReadTextFile((d / "ldata.txt").string());
             Write(d / "ldata.txt", "900" + text.substr(text.find('\n')));
         },
         Outcome::Runs},
        {"LevelWithoutStartOrPen",
         [](const fs::path& d) { Write(d / "ldata.txt", "1\n60 Empty*2 1Easy*\n" + std::string(225, '1') + "\n"); },
         Outcome::Runs},
        {"LevelWithOddValues",
         [](const fs::path& d) {
             Write(d / "ldata.txt", "1\n-2147483647 \x01\xff\x80~`@#*-99 2147483647 \x7f\xfe*\n" +
                                        std::string(112, '5') + "X" + std::string(112, '3') + "\n");
         },
         Outcome::Runs},
        {"LevelFileMissing", [](const fs::path& d) { fs::remove(d / "ldata.txt"); }, Outcome::NoLevelData},
        {"LevelFileIsAFolder", [](const fs::path& d) { ReplaceWithFolder(d / "ldata.txt"); }, Outcome::NoLevelData},
        {"MusicMissing",
         [](const fs::path& d) {
             fs::remove(d / "Music/Music4.xm");
             fs::remove(d / "Music/Music1.xm");
         },
         Outcome::Runs},
        {"MusicTruncated", [](const fs::path& d) { Truncate(d / "Music/Music4.xm", 400); }, Outcome::Runs},
        {"MusicCorrupt",
         [](const fs::path& d) {
             FlipBytes(d / "Music/Music4.xm", 60, 40);
             FlipBytes(d / "Music/Music1.xm", 300, 2000);
         },
         Outcome::Runs},
        {"MusicFolderMissing", [](const fs::path& d) { fs::remove_all(d / "Music"); }, Outcome::Runs},
        {"EffectMissing", [](const fs::path& d) { fs::remove(d / "sfx/taghit.wav"); }, Outcome::Runs},
        {"EffectTruncated", [](const fs::path& d) { Truncate(d / "sfx/explode.wav", 30); }, Outcome::Runs},
        {"EffectWithAbsurdRate", [](const fs::path& d) { SetInt32(d / "sfx/explode.wav", 24, 1); }, Outcome::Runs},
        {"EffectGarbage", [](const fs::path& d) { Write(d / "sfx/powerup.wav", Garbage(3000, 9)); }, Outcome::Runs},
        {"BannerMissing", [](const fs::path& d) { fs::remove(d / "resources/banner.bmp"); }, Outcome::Runs, "glide",
         true},
        {"BannerCorrupt", [](const fs::path& d) { Truncate(d / "resources/banner.bmp", 60); }, Outcome::Runs, "glide",
         true},
        {"BannerWithHugeSides",
         [](const fs::path& d) {
             SetInt32(d / "resources/banner.bmp", 18, 30000);
             SetInt32(d / "resources/banner.bmp", 22, 30000);
         },
         Outcome::Runs, "glide", true, true},
        {"IconWithHugeSides",
         [](const fs::path& d) {
             SetInt32(d / "resources/icon.bmp", 18, 0x7FFFFFFF);
             SetInt32(d / "resources/icon.bmp", 22, 0x80000001u);
         },
         Outcome::Runs, "glide", true},
        {"IconMissing", [](const fs::path& d) { fs::remove(d / "resources/icon.bmp"); }, Outcome::Runs, "glide", true},
        {"IconCorrupt", [](const fs::path& d) { FlipBytes(d / "resources/icon.bmp", 10, 40); }, Outcome::Runs,
         "glide", true},
    };
    return cases;
}

class BrokenDataFolder : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("broken-data");
        data = fs::path(dir) / "data";
        fs::copy(BuildPath("data"), data, fs::copy_options::recursive);
        WriteTextFile(dir + "/walk.txt", kScript);
    }
    void TearDown() override { RemoveTree(dir); }

    ProcessResult Run(const BrokenData& c, bool recording)
    {
        RunOptions o;
        o.args = {"--fixed-step", "0.02", "--frames", std::to_string(kFrames), "--script", dir + "/walk.txt",
                  "--data", data.string(), "--renderer", c.renderer, "--windowed", "--seed", "5"};
        if (!c.setupWindow)
            o.args.push_back("--no-setup");
        else
            o.env.emplace_back("VORNA_SETUP_KEYS", "Enter");
        if (recording) {
            o.args.insert(o.args.end(), {"--plugin", BuildPath("vorna_recording.so")});
            o.env.emplace_back("VORNA_RECORD_LOG", dir + "/calls.log");
        }
        return RunVorna(o);
    }

    std::string dir;
    fs::path data;
};

bool HasSanitizerReport(const std::string& output)
{
    return output.find("Sanitizer") != std::string::npos || output.find("runtime error") != std::string::npos;
}

TEST_P(BrokenDataFolder, EndsTheWayTheGameSays)
{
    const BrokenData& c = Cases()[GetParam()];
    c.breakIt(data);
    // The level cases are read back from the recording plug-in's log; the
    // rest run with the real plug-in, which reads the textures itself.
    const bool levels = c.outcome == Outcome::NoLevelData || std::string(c.name).rfind("Level", 0) == 0;
    const ProcessResult r = Run(c, levels);
    ASSERT_FALSE(r.timedOut) << r.output;
    if (c.bounded) {
        // A file that claims gigabytes must be refused before they are taken.
        EXPECT_LT(r.peakResidentKiB, kMostResidentKiB) << r.output;
    }
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
    switch (c.outcome) {
    case Outcome::StartUpFails:
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
        EXPECT_LE(std::count(r.output.begin(), r.output.end(), '\n'), 3) << "a few clear lines: " << r.output;
        break;
    case Outcome::Runs:
    case Outcome::NoLevelData:
        EXPECT_EQ(r.exitCode, 0) << r.output;
        break;
    }
    const std::string named = NamedFile(c.name);
    if (!named.empty()) {
        EXPECT_NE(r.output.find(named), std::string::npos) << "the message should name " << named << ": "
                                                           << r.output;
    }
    if (!levels)
        return;
    // The frame after the title panel would have shown: the error line shows
    // exactly when there is no level to play.
    const std::vector<RecordedCall> calls = ReadCallLog(dir + "/calls.log");
    const std::vector<DrawnText> texts = DrawnTexts(FrameCalls(calls, 60));
    const bool errorShown = FindText(texts, "ERROR... NO LEVEL DATA") != nullptr;
    EXPECT_EQ(errorShown, c.outcome == Outcome::NoLevelData) << ::testing::PrintToString(TextStrings(texts));
}

// The plug-in itself missing or broken: "Cannot Load Graphics DLL", exit
// code 1, and a line that says what the loader found.
TEST(BrokenPlugin, MissingOrUnloadablePluginFilesEndStartUp)
{
    const std::string dir = MakeTempDir("broken-plugin");
    // The executable alone in a folder with its data: neither plug-in is
    // beside it.
    fs::copy_file(BuildPath("vorna"), dir + "/vorna");
    fs::permissions(dir + "/vorna", fs::perms::owner_all);
    fs::copy(BuildPath("data"), dir + "/data", fs::copy_options::recursive);
    Bytes library = ReadBytes(BuildPath("vorna3dfx.so"));
    library.resize(4096);
    WriteBytes(dir + "/truncated.so", library);
    WriteTextFile(dir + "/text.so", "not a library\n");
    WriteTextFile(dir + "/empty.so", "");
    fs::create_directory(dir + "/folder.so");
    const std::vector<std::vector<std::string>> cases = {
        {"--renderer", "glide"},
        {"--renderer", "opengl"},
        {"--plugin", dir + "/truncated.so"},
        {"--plugin", dir + "/text.so"},
        {"--plugin", dir + "/empty.so"},
        {"--plugin", dir + "/folder.so"},
        {"--plugin", BuildPath("libglide3x.so")},  // a library, but not a renderer
    };
    for (const std::vector<std::string>& args : cases) {
        RunOptions o;
        o.args = {"--no-setup", "--frames", "3", "--fixed-step", "0.02"};
        o.args.insert(o.args.end(), args.begin(), args.end());
        o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
        const ProcessResult r = RunProcess(dir + "/vorna", o);
        EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(args) << r.output;
        EXPECT_NE(r.output.find("Cannot Load Graphics DLL"), std::string::npos) << r.output;
        EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
    }
    RemoveTree(dir);
}

// No audio output, or no OpenGL in the video driver: the first runs
// silently and says so, the second ends start-up with its message.
TEST(BrokenEnvironment, NoAudioOutputOrNoOpenGL)
{
    RunOptions o;
    o.args = {"--no-setup", "--frames", "20", "--fixed-step", "0.02", "--renderer", "glide"};
    o.env = {{"SDL_AUDIODRIVER", "no-such-driver"}};
    ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("sound off"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;

    o.args = {"--no-setup", "--frames", "20", "--fixed-step", "0.02", "--renderer", "opengl"};
    o.env = {{"SDL_VIDEODRIVER", "dummy"}};
    r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("vorna: cannot create the main window: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
    EXPECT_FALSE(HasSanitizerReport(r.output)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(OneThingBroken, BrokenDataFolder, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Cases()[info.param].name; });

}  // namespace
