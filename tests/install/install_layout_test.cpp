// Where the program looks for its plug-ins and its data: the order of the
// folders, and which folder counts as a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/plugin/install_layout.h"
#include "app/plugin/renderer_plugin.h"
#include "tests/support/run_vorna.h"

namespace {

namespace fs = std::filesystem;

// An installed program's folder, and the prefix it was installed under.
const fs::path kPrefix = "/opt/games/vorna-tree";
const fs::path kProgramFolder = kPrefix / VORNA_INSTALL_BINDIR;

TEST(InstallLayout, PlugInsBesideTheProgramThenInTheInstallsPlugInFolder)
{
    // SDL_GetBasePath gives the folder with a trailing separator.
    const std::vector<fs::path> folders = PluginFolders(kProgramFolder.string() + "/");
    const std::vector<fs::path> expected = {kProgramFolder, (kPrefix / VORNA_INSTALL_PLUGINDIR).lexically_normal()};
    EXPECT_EQ(folders, expected);
}

TEST(InstallLayout, DataBesideTheProgramThenInTheInstallsDataFolder)
{
    const std::vector<fs::path> folders = DataFolderCandidates(kProgramFolder.string() + "/");
    const std::vector<fs::path> expected = {kProgramFolder / "data", kProgramFolder,
                                            (kPrefix / VORNA_INSTALL_GAMEDATADIR).lexically_normal()};
    EXPECT_EQ(folders, expected);
    EXPECT_EQ(FolderList(folders), expected[0].string() + ", " + expected[1].string() + ", " + expected[2].string());
}

class FolderSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeTempDir("folder-search");
        for (const char* name : {"first", "second", "third"}) {
            folders.push_back(root / name);
            fs::create_directory(folders.back());
        }
    }
    void TearDown() override { RemoveTree(root.string()); }

    fs::path root;
    std::vector<fs::path> folders;
};

TEST_F(FolderSearch, ThePlugInOfTheFirstFolderThatHoldsOneIsTaken)
{
    const std::string plugin = "vornaogl.so";
    EXPECT_EQ(FindRendererPlugin(plugin, folders), "") << "no folder holds it";

    WriteTextFile((folders[2] / plugin).string(), "");
    EXPECT_EQ(FindRendererPlugin(plugin, folders), (folders[2] / plugin).string());

    // A folder of the plug-in's name is no plug-in; the search goes on.
    fs::create_directory(folders[0] / plugin);
    EXPECT_EQ(FindRendererPlugin(plugin, folders), (folders[2] / plugin).string());

    WriteTextFile((folders[1] / plugin).string(), "");
    EXPECT_EQ(FindRendererPlugin(plugin, folders), (folders[1] / plugin).string());
}

TEST_F(FolderSearch, TheFirstFolderWithATexturesFolderIsTheDataFolder)
{
    EXPECT_EQ(FindDataFolder(folders), std::nullopt);

    // Other data without textures, or a file named like the folder, does
    // not make a data folder.
    WriteTextFile((folders[0] / "ldata.txt").string(), "1\n");
    WriteTextFile((folders[1] / "textures").string(), "");
    fs::create_directory(folders[2] / "textures");
    EXPECT_EQ(FindDataFolder(folders), folders[2]);

    fs::create_directory(folders[0] / "textures");
    EXPECT_EQ(FindDataFolder(folders), folders[0]);
    EXPECT_EQ(FindDataFolder({root / "missing", folders[2]}), folders[2]);
}

}  // namespace
