// Reading the player's small files, and replacing them in one step.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

// Temporary files of writers that were killed before their rename are
// removed by the next write beside them; those of a live process, of other
// files and of other names stay.
TEST_F(StoredFile, AWriteRemovesTheTemporaryFilesOfDeadWriters)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> kept = {"other.ini.tmp-" + dead + "-Ab12Cd", "settings.ini.tmp-" + live + "-Ab12Cd",
                                           "settings.ini.tmp-Ab12Cd", "settings.ini.tmp-" + dead};
    for (const std::string& name : kept)
        WriteTextFile(dir + "/" + name, "x");
    for (int i = 0; i < 3; ++i)
        WriteTextFile(dir + "/settings.ini.tmp-" + dead + "-Xy34Z" + std::to_string(i), "half a");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir + "/settings.ini", "new\n", error)) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("settings.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir), expected);
}

// What would not be read back is not written: the old file stays.
TEST_F(StoredFile, TextLargerThanTheReaderTakesIsNotWritten)
{
    const std::string path = dir + "/settings.ini";
    WriteTextFile(path, "old\n");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, std::string(kLargestStoredFile + 1, 'x'), error));
    EXPECT_NE(error.find("more than the " + std::to_string(kLargestStoredFile) + " that are read back"),
              std::string::npos)
        << error;
    EXPECT_EQ(ReadTextFile(path), "old\n");
    ASSERT_TRUE(WriteFileAtomically(path, std::string(kLargestStoredFile, 'x'), error)) << error;
    std::string text;
    EXPECT_EQ(ReadStoredFile(path, text, error), StoredFileRead::Read) << error;
}

// A file reached through symbolic links (a link to a link, relative and
// absolute) is replaced where it lies; the links stay links.
TEST_F(StoredFile, AWriteGoesThroughSymbolicLinksToTheirFile)
{
    fs::create_directories(dir + "/dotfiles");
    fs::create_directories(dir + "/config");
    WriteTextFile(dir + "/dotfiles/settings.ini", "old\n");
    fs::create_symlink("../dotfiles/settings.ini", dir + "/config/middle.ini");
    fs::create_symlink(dir + "/config/middle.ini", dir + "/config/settings.ini");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir + "/config/settings.ini", "new\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir + "/config/settings.ini"));
    EXPECT_TRUE(fs::is_symlink(dir + "/config/middle.ini"));
    EXPECT_EQ(ReadTextFile(dir + "/dotfiles/settings.ini"), "new\n");
    EXPECT_EQ(Names(dir + "/dotfiles"), std::vector<std::string>{"settings.ini"});

    // A link to no file yet makes the file it names.
    fs::create_symlink(dir + "/dotfiles/scores.txt", dir + "/config/scores.txt");
    ASSERT_TRUE(WriteFileAtomically(dir + "/config/scores.txt", "1\n", error)) << error;
    EXPECT_EQ(ReadTextFile(dir + "/dotfiles/scores.txt"), "1\n");
    EXPECT_TRUE(fs::is_symlink(dir + "/config/scores.txt"));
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
