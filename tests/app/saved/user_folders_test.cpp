// Where the player's files go, by the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "app/saved/user_folders.h"
#include "tests/support/run_vorna.h"

namespace {

// Sets or unsets variables for one test and puts them back after it.
class Environment : public ::testing::Test {
protected:
    // A variable that did not exist before the test is unset again, not set to an empty string,
    // since the two are different states of the environment.
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A null `value` unsets the variable. Tests change the environment through this method so that
    // TearDown knows what to put back.
    void Set(const std::string& name, const char* value)
    {
        // Only the first change of a name is recorded. XDG_CONFIG_HOME is set three times in one
        // test below, and a later call would otherwise save a test value as the original.
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied into a string before setenv runs, because the pointer from
            // getenv may not stay good after the variable changes.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    // By name, the value from before the test, or nullopt where the variable was not set.
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(Environment, TheBaseFoldersComeFromAbsoluteVariablesElseFromHome)
{
    Set("HOME", "/home/ada");
    Set("XDG_CONFIG_HOME", nullptr);
    Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SettingsFilePath(), "/home/ada/.config/vorna/settings.ini");
    EXPECT_EQ(ScoresFilePath(), "/home/ada/.local/share/vorna/scores.txt");

    Set("XDG_CONFIG_HOME", "/cfg");
    Set("XDG_DATA_HOME", "/dat");
    EXPECT_EQ(SettingsFilePath(), "/cfg/vorna/settings.ini");
    EXPECT_EQ(ScoresFilePath(), "/dat/vorna/scores.txt");

    // Relative or empty values are not to be used.
    Set("XDG_CONFIG_HOME", "relative/cfg");
    // An empty variable is still set, so this is a different case from the unset one at the top of
    // the test.
    Set("XDG_DATA_HOME", "");
    EXPECT_EQ(SettingsFilePath(), "/home/ada/.config/vorna/settings.ini");
    EXPECT_EQ(ScoresFilePath(), "/home/ada/.local/share/vorna/scores.txt");
}

// The function takes the file's text and the home folder as arguments, so these cases need neither
// a file nor a changed environment.
TEST(UserDirs, ThePicturesFolderIsTheLastGoodAssignment)
{
    const struct {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n", "/home/ada/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/ada/My \"Shots\""},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ada/b"},
        // Not a form the file may take: left alone.
        {"XDG_PICTURES_DIR=\"relative/shots\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/elsewhere\"\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both sides are optionals: a rejected text must give no folder at all, which is not equal
        // to an empty path.
        EXPECT_EQ(PicturesFolderFromUserDirs(c.text, "/home/ada"), c.folder);
    }
}

TEST_F(Environment, ScreenshotsGoToThePicturesFolderThenHomePicturesThenTheDataFolder)
{
    const std::string root = MakeTempDir("folders");
    Set("HOME", (root + "/home").c_str());
    Set("XDG_CONFIG_HOME", (root + "/cfg").c_str());
    Set("XDG_DATA_HOME", (root + "/data").c_str());
    // There is no user-dirs.dirs yet, so the list starts with Pictures under the home folder.
    // Neither folder has been made, and both are listed all the same.
    EXPECT_EQ(ScreenshotFolders(), (std::vector<std::string>{root + "/home/Pictures", root + "/data/vorna"}));
    std::filesystem::create_directories(root + "/cfg");
    WriteTextFile(root + "/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    // The file is found through XDG_CONFIG_HOME. Its folder goes to the front and the two others
    // stay behind it in the same order.
    EXPECT_EQ(ScreenshotFolders(),
              (std::vector<std::string>{root + "/home/Shots", root + "/home/Pictures", root + "/data/vorna"}));
    // The checks above are EXPECT, not ASSERT, so a failed one still lets the test get here and
    // remove its folder.
    RemoveTree(root);
}

}  // namespace
