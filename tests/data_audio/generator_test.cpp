// The generator writes the same bytes every time, and the same as the data
// of the build.
#include <gtest/gtest.h>

#include "tests/data_audio/audio_measure.h"
#include "tests/support/run_vorna.h"

namespace {

// Runs the generator as a separate program and judges it by its exit code, its output and the
// files it leaves. These paths are relative to the output folder and also to the build's data
// folder, so one list serves both comparisons.
const char* const kFiles[] = {"Music/Music1.xm", "Music/Music2.xm", "Music/Music3.xm", "Music/Music4.xm",
                              "Music/Music5.xm", "sfx/taghit.wav",  "sfx/menuclick.wav", "sfx/explode.wav",
                              "sfx/powerup.wav"};

TEST(AudioGeneratorTest, WritesIdenticalBytesOnEveryRun) {
    const std::string first = MakeTempDir("audiogen1");
    const std::string second = MakeTempDir("audiogen2");
    // Separate folders keep the second run from finding or reusing the files of the first.
    for (const std::string& dir : {first, second}) {
        RunOptions options;
        options.args = {dir};
        const ProcessResult r = RunProcess(AUDIOGEN_PATH, options);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    for (const char* file : kFiles) {
        const std::vector<uint8_t> a = ReadBinaryFile(first + "/" + file);
        const std::vector<uint8_t> b = ReadBinaryFile(second + "/" + file);
        const std::vector<uint8_t> built = ReadBinaryFile(std::string(VORNA_DATA_DIR_FOR_TESTS) + "/" + file);
        // Two empty results would compare equal, so emptiness is ruled out first.
        ASSERT_FALSE(a.empty()) << file;
        // Comparing inside EXPECT_TRUE keeps the bytes themselves out of the failure message.
        EXPECT_TRUE(a == b) << file << " differs between two runs";
        EXPECT_TRUE(a == built) << file << " differs from the build's data";
    }
    RemoveTree(first);
    RemoveTree(second);
}

TEST(AudioGeneratorTest, ReportsAFolderItCannotWrite) {
    const std::string dir = MakeTempDir("audiogen_blocked");
    // A file where the Music folder should be.
    WriteTextFile(dir + "/Music", "not a folder");
    RunOptions options;
    options.args = {dir};
    const ProcessResult r = RunProcess(AUDIOGEN_PATH, options);
    // Any non-zero code will do here, whereas a missing argument must give exactly 2.
    EXPECT_NE(r.exitCode, 0);
    // The message has to name the program.
    EXPECT_NE(r.output.find("audiogen"), std::string::npos) << r.output;
    RemoveTree(dir);
}

TEST(AudioGeneratorTest, WithoutAFolderPrintsItsUsage) {
    const ProcessResult r = RunProcess(AUDIOGEN_PATH, RunOptions{});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("usage"), std::string::npos) << r.output;
}

}  // namespace
