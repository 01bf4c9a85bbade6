// The generator writes the same bytes on every run, and the data of the
// build is what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/data_textures/generated_texture.h"
#include "tests/support/run_vorna.h"

namespace {

namespace fs = std::filesystem;

// The generator is run as a separate process and judged by its exit code, its output and the files
// it leaves behind. FilesUnder turns an output folder into a map from relative path to contents,
// read by ReadBytes, so runs into different folders can be compared name by name.
std::string ReadBytes(const fs::path& path)
{
    // Binary mode stops line-ending translation from altering the bytes. A file that cannot be
    // opened reads as an empty string, so a missing one shows up as a difference from any
    // non-empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under a folder by its path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    return files;
}

TEST(TexgenRepeatability, TwoRunsWriteIdenticalFiles)
{
    const std::string first = MakeTempDir("texgen-a");
    const std::string second = MakeTempDir("texgen-b");
    RunOptions options;
    options.args = {first};
    ASSERT_EQ(RunProcess(VORNA_TEXGEN, options).exitCode, 0);
    options.args = {second};
    ASSERT_EQ(RunProcess(VORNA_TEXGEN, options).exitCode, 0);

    const auto a = FilesUnder(first);
    const auto b = FilesUnder(second);
    EXPECT_EQ(a.size(), 40u);  // 38 textures, the banner and the icon
    // With equal sizes, finding each name of a in b proves that both runs wrote the same set of
    // names.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_EQ(b.count(name), 1u) << name;
        // Comparing inside EXPECT_TRUE keeps the raw file contents out of the failure message.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
        // The build's own data came from the same generator.
        EXPECT_TRUE(bytes == ReadBytes(DataPath(name))) << name << " differs from the build's data";
    }
    RemoveTree(first);
    RemoveTree(second);
}

TEST(TexgenRepeatability, BadCommandLinesAndUnwritableFoldersFailWithAMessage)
{
    const std::string dir = MakeTempDir("texgen-bad");
    const std::string file = dir + "/plain-file";
    WriteTextFile(file, "not a folder");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 goes with a wrong command line, 1 with a well-formed one whose output folder
    // cannot be made, here because a plain file already has that name.
    const Case cases[] = {
        {{}, 2, "usage"},
        {{dir + "/out", "--bogus"}, 2, "--bogus"},
        {{dir + "/out", "--sheet"}, 2, "--sheet"},
        {{dir + "/out", "--icon", "0:" + dir + "/icon.png"}, 2, "--icon"},
        {{dir + "/out", "--icon", dir + "/icon.png"}, 2, "--icon"},
        {{file}, 1, "cannot create"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.args = c.args;
        const ProcessResult result = RunProcess(VORNA_TEXGEN, options);
        EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    RemoveTree(dir);
}

}  // namespace
