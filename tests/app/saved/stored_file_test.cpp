// Reading the player's small files, and replacing them in one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/saved/stored_file.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

class StoredFile : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("stored"); }
    void TearDown() override { RemoveTree(dir); }

    // The names in the folder of `path` (to see that no temporary is left).
    std::vector<std::string> Names(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

TEST_F(StoredFile, WritingMakesTheFoldersAndReplacesTheOldFileWhole)
{
    const std::string path = dir + "/a/b/settings.ini";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first\n", error)) << error;
    EXPECT_EQ(ReadTextFile(path), "first\n");
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer\n", error)) << error;
    EXPECT_EQ(ReadTextFile(path), "second, longer\n");
    EXPECT_EQ(Names(dir + "/a/b"), std::vector<std::string>{"settings.ini"});
    const fs::perms perms = fs::status(path).permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(StoredFile, AFailedWriteLeavesTheOldFileAndNoTemporaryAndSaysWhichStep)
{
    // The file's place is held by a folder: the rename cannot put it there.
    const std::string taken = dir + "/scores.txt";
    fs::create_directories(taken + "/inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(taken, "new\n", error));
    EXPECT_NE(error.find("cannot put the new file in place of"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(taken + "/inside"));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"scores.txt"});

    // The folder cannot be made: a plain file stands in its way.
    WriteTextFile(dir + "/plain", "old\n");
    EXPECT_FALSE(WriteFileAtomically(dir + "/plain/vorna/settings.ini", "new\n", error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_EQ(ReadTextFile(dir + "/plain"), "old\n");
}

TEST_F(StoredFile, ReadingTellsAMissingFileFromOneThatCannotBeRead)
{
    std::string text = "untouched";
    std::string error;
    EXPECT_EQ(ReadStoredFile(dir + "/none.ini", text, error), StoredFileRead::Missing);
    EXPECT_EQ(text, "untouched");

    WriteTextFile(dir + "/empty", "");
    EXPECT_EQ(ReadStoredFile(dir + "/empty", text, error), StoredFileRead::Read);
    EXPECT_EQ(text, "");

    fs::create_directory(dir + "/folder");
    EXPECT_EQ(ReadStoredFile(dir + "/folder", text, error), StoredFileRead::Failed);
    EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;

    WriteTextFile(dir + "/huge", std::string(kLargestStoredFile + 1, 'x'));
    EXPECT_EQ(ReadStoredFile(dir + "/huge", text, error), StoredFileRead::Failed);
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

}  // namespace
