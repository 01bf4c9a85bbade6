// Named pipes and devices where data files belong. Opening a pipe with no
// writer the plain way waits for good, and a device reads without end; every
// reader refuses them at once and says which file is the trouble.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/bitmap_file.h"
#include "app/keys/key_script.h"
#include "audio/audio_device.h"
#include "game/level_file.h"
#include "plugins/common/mip_file.h"
#include "plugins/common/plain_file.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

// Checks that readers and writers turn away pipes, devices and folders, first by calling them
// directly and then by running the real program. The fixture gives each test a fresh folder
// holding a single pipe. Direct calls mostly compare the reason word for word, while the program
// runs look for it inside a longer message. The parameterised suite works on a full copy of the
// game data instead, swaps one file for a pipe and checks whether the game carries on or stops.
constexpr const char* kPipeReason = "it is a named pipe, not a plain file";
constexpr const char* kDeviceReason = "it is a device, not a plain file";

// Replaces the file at `path` (if any) by a named pipe that nobody writes.
void MakePipe(const std::string& path)
{
    // Has to come first, because mkfifo fails on a path that already exists; removing a missing
    // file is no error.
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

class NotPlainFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("fifo-readers");
        pipe = dir + "/pipe";
        MakePipe(pipe);
    }
    void TearDown() override { RemoveTree(dir); }

    std::string dir, pipe;
};

TEST_F(NotPlainFiles, EveryReaderRefusesAPipeAndADeviceAtOnce)
{
    // /dev/zero opens without waiting, so it also catches a reader that merely avoids blocking on
    // the pipe. The std::string gives both list entries one type, which the braced list needs.
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const std::string reason = path == pipe ? kPipeReason : kDeviceReason;
        std::string why;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(ReadPlainFile(path, 1 << 20, bytes, why));
        // The exact reason matters: an endless device could also be turned away for its length,
        // which would not show that its kind was checked.
        EXPECT_EQ(why, reason);

        LevelSet levels;
        std::string problem;
        EXPECT_FALSE(levels.LoadLevels(path.c_str(), &problem));
        EXPECT_EQ(problem, "cannot open " + path + ": " + reason);

        MipImage image;
        EXPECT_FALSE(ReadMipFile(path.c_str(), image));

        EXPECT_EQ(LoadBitmapFile(path, why), nullptr);
        EXPECT_EQ(why, reason);

        std::vector<ScriptEvent> events;
        EXPECT_FALSE(LoadKeyScript(path, events, why));
        // The script loader wraps the reason in words of its own, so only a part of the text is
        // compared.
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
}

// The files the game writes: a pipe (with a reader or none), a device or a
// folder is refused at once; a plain file is emptied and a new one made.
TEST_F(NotPlainFiles, TheWritersTakeOnlyPlainOrNewFiles)
{
    std::string why;
    EXPECT_EQ(CreatePlainFileDescriptor(pipe, why), -1);
    EXPECT_EQ(why, kPipeReason);
    // With a reader present, a non-blocking open for writing succeeds where it would otherwise
    // fail with ENXIO, so this refusal has to come from the kind of file. O_NONBLOCK lets this end
    // open although nobody writes.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(CreatePlainFileDescriptor(pipe, why), -1);
    EXPECT_EQ(why, kPipeReason) << "a pipe someone reads is no file either";
    close(reader);
    EXPECT_EQ(CreatePlainFile("/dev/null", why), nullptr);
    EXPECT_EQ(why, kDeviceReason);
    EXPECT_EQ(CreatePlainFile(dir, why), nullptr);
    // Any reason will do here; the exact wording for a folder is checked through the program in
    // the next test.
    EXPECT_FALSE(why.empty());

    // Longer than what replaces it: writing "new" over "old text" without emptying the file would
    // leave "new text".
    WriteTextFile(dir + "/old", "old text");
    for (const std::string& path : {dir + "/old", dir + "/new"}) {
        std::FILE* file = CreatePlainFile(path, why);
        ASSERT_NE(file, nullptr) << why;
        std::fputs("new", file);
        // Closing flushes the buffered text, which must reach the file before it is read back.
        std::fclose(file);
        EXPECT_EQ(ReadTextFile(path), "new");
    }
}

// The same through the program: --record and --screenshot on both
// renderers end at once with exit code 2 and say why, instead of waiting on
// the pipe at the start or at the frame.
TEST_F(NotPlainFiles, OutputPathsThatAreNoPlainFileEndTheProgramAtOnce)
{
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--record", pipe}, "--record: cannot write '" + pipe + "': " + kPipeReason},
        {{"--record", "/dev/null"}, "--record: cannot write '/dev/null': " + std::string(kDeviceReason)},
        {{"--renderer", "glide", "--screenshot", "2:" + pipe}, "--screenshot: cannot write '" + pipe + "': " + kPipeReason},
        {{"--renderer", "opengl", "--screenshot", "2:" + pipe}, "--screenshot: cannot write '" + pipe + "': " + kPipeReason},
        {{"--screenshot", "2:" + dir}, "--screenshot: cannot write '" + dir + "': it is a folder, not a plain file"},
        {{"--record", "C:\\shots\\a.replay"}, "--record takes a path with '/' between its folders"},
        {{"--screenshot", "2:C:\\shots\\a.png"}, "--screenshot takes a path with '/' between its folders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        RunOptions o;
        o.args = {"--no-setup", "--frames", "3", "--fixed-step", "0.02"};
        o.args.insert(o.args.end(), c.args.begin(), c.args.end());
        // On Linux a backslash is an ordinary character in a name, so a backslash path that was
        // accepted would create a file in this folder, where the count after the loop would find
        // it.
        o.workingDir = dir;
        const ProcessResult r = RunVorna(o);
        EXPECT_FALSE(r.timedOut);
        // Code 2 sets a refused command-line path apart from the 1 of a failed start-up.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing was made beside the pipe";
}

TEST_F(NotPlainFiles, TheSoundLoadersRefuseAPipe)
{
    // Must be set before the device opens, since SDL picks its driver then; the dummy driver needs
    // no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio_device::Open(1));
    std::string why;
    EXPECT_EQ(audio_device::LoadSample(pipe.c_str(), 0, &why), nullptr);
    EXPECT_EQ(why, kPipeReason);
    // Emptied so that the next comparison cannot pass on the text left by LoadSample.
    why.clear();
    EXPECT_EQ(audio_device::LoadModule(pipe.c_str(), &why), nullptr);
    EXPECT_EQ(why, kPipeReason);
    audio_device::Close();
}

struct PipedFile {
    const char* file;  // in the data folder, or "script"
    int exitCode;
    const char* message;  // what the output must hold
    bool setupWindow = false;
};

// Code 0 marks files the game can do without: it reports them and plays on. A texture is needed to
// start, hence 1, and an unreadable script gives 2.
const PipedFile kPipedFiles[] = {
    {"ldata.txt", 0, "level file ldata.txt: cannot open ldata.txt: it is a named pipe"},
    {"textures/wall.mip", 1, "cannot load texture textures/wall.mip: it is a named pipe"},
    {"textures/font.mip", 1, "cannot load texture textures/font.mip: it is a named pipe"},
    {"sfx/explode.wav", 0, "sound off: cannot load sfx/explode.wav: it is a named pipe"},
    {"Music/Music1.xm", 0, "no music: cannot load Music/Music1.xm: it is a named pipe"},
    {"resources/icon.bmp", 0, "no icon: cannot load resources/icon.bmp: it is a named pipe"},
    {"resources/banner.bmp", 0, "no banner: cannot load resources/banner.bmp: it is a named pipe", true},
    {"script", 2, "cannot read script file"},
};

// The parameter is an index into kPipedFiles, looked up by both the test body and the name
// generator.
class PipedDataFile : public ::testing::TestWithParam<size_t> {};

TEST_P(PipedDataFile, TheGameEndsAndNamesThePipe)
{
    const PipedFile& c = kPipedFiles[GetParam()];
    const std::string dir = MakeTempDir("fifo-data");
    const fs::path data = fs::path(dir) / "data";
    fs::copy(BuildPath("data"), data, fs::copy_options::recursive);
    const std::string script = dir + "/keys.txt";
    WriteTextFile(script, "5 Enter down\n6 Enter up\n");
    // "script" is a marker for keys.txt, which lies outside the data folder. In the other rows the
    // script stays a plain file and only the copied data is touched.
    MakePipe(std::string(c.file) == "script" ? script : (data / c.file).string());

    RunOptions o;
    o.args = {"--fixed-step", "0.02", "--frames", "40", "--script", script, "--data", data.string(),
              "--renderer", "glide", "--windowed", "--seed", "3"};
    if (c.setupWindow)
        o.env.emplace_back("VORNA_SETUP_KEYS", "Enter");
    else
        o.args.push_back("--no-setup");
    o.timeoutSeconds = 240;  // only a guard against the hang itself
    const ProcessResult r = RunVorna(o);
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // The script's path lies in a temporary folder, so the table holds only the fixed start of the
    // message and the reason is looked for separately.
    if (std::string(c.file) == "script") {
        EXPECT_NE(r.output.find("named pipe"), std::string::npos) << r.output;
    }
    RemoveTree(dir);
}

INSTANTIATE_TEST_SUITE_P(EachDataFile, PipedDataFile, ::testing::Range(size_t{0}, std::size(kPipedFiles)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "sfx/explode.wav" becomes "sfx_explode_wav". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string name = kPipedFiles[info.param].file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace
