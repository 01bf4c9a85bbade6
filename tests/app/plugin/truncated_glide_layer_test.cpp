// The Glide layer beside the Glide plug-in cut short: the loader would map
// it past its end and the game would die of a bus error on its first call.
// The plug-in check follows the plug-in to the libraries it needs from its
// folder and refuses the load, naming the damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/plugin/library_file.h"
#include "app/plugin/renderer_plugin.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLayer = "libglide3x.so";

bool Needs(const std::string& library, const std::string& name)
{
    const Bytes bytes = ReadBytes(BuildPath(library));
    const std::vector<std::string> needed = NeededLibraries(bytes.data(), bytes.size());
    return std::find(needed.begin(), needed.end(), name) != needed.end();
}

TEST(TruncatedGlideLayer, TheLibrariesAPluginNeedsAreReadFromItsDynamicTable)
{
    EXPECT_TRUE(Needs("vorna3dfx.so", kLayer));
    EXPECT_TRUE(Needs("vorna3dfx.so", "libc.so.6"));
    EXPECT_FALSE(Needs("vornaogl.so", kLayer));
    const Bytes text = {'n', 'o', 't', ' ', 'E', 'L', 'F'};
    EXPECT_TRUE(NeededLibraries(text.data(), text.size()).empty());
    // Every cut of the plug-in gives what the intact part names, or nothing;
    // never a read past the cut.
    const Bytes whole = ReadBytes(BuildPath("vorna3dfx.so"));
    for (size_t cut = 0; cut < whole.size(); cut += 1 + cut / 8) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        for (const std::string& name : NeededLibraries(part.data(), part.size()))
            EXPECT_FALSE(name.empty()) << cut;
    }
}

TEST(TruncatedGlideLayer, EveryCutOfTheLayerIsRefusedInTheGamesBinding)
{
    const std::string dir = MakeTempDir("glide-layer");
    const Bytes layer = ReadBytes(BuildPath(kLayer));
    ASSERT_GT(layer.size(), 4096u);
    fs::copy_file(BuildPath("vorna3dfx.so"), dir + "/vorna3dfx.so");
    for (size_t cut : {size_t{6}, size_t{64}, size_t{1000}, layer.size() / 10, layer.size() / 2, layer.size() - 1}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteBytes(dir + "/" + kLayer, Bytes(layer.begin(), layer.begin() + static_cast<long>(cut))));
        std::string error;
        EXPECT_FALSE(LoadRendererPlugin(dir + "/vorna3dfx.so", error));
        EXPECT_NE(error.find(dir + "/vorna3dfx.so needs " + dir + "/" + kLayer + ": it"), std::string::npos)
            << error;
        EXPECT_EQ(gfx.GFXDrawPolygon, nullptr);
    }
    ASSERT_TRUE(WriteBytes(dir + "/" + kLayer, layer));
    std::string error;
    EXPECT_TRUE(LoadRendererPlugin(dir + "/vorna3dfx.so", error)) << error;
    UnloadRendererPlugin();
    RemoveTree(dir);
}

TEST(TruncatedGlideLayer, ANeededNameThatNamesNoFileIsLeftToTheLoader)
{
    // The plug-in's entry for the layer emptied: no file by that name can
    // sit beside it, so the check has nothing of its own to refuse.
    Bytes plugin = ReadBytes(BuildPath("vorna3dfx.so"));
    const std::string name = std::string(kLayer) + '\0';
    const auto at = std::search(plugin.begin(), plugin.end(), name.begin(), name.end());
    ASSERT_NE(at, plugin.end());
    *at = 0;
    const std::string dir = MakeTempDir("glide-layer-unnamed");
    ASSERT_TRUE(WriteBytes(dir + "/vorna3dfx.so", plugin));
    const std::vector<std::string> needed = NeededLibraries(plugin.data(), plugin.size());
    EXPECT_NE(std::find(needed.begin(), needed.end(), ""), needed.end());
    std::string why;
    EXPECT_TRUE(IsCompleteLibraryFile(dir + "/vorna3dfx.so", why)) << why;
    RemoveTree(dir);
}

// The game installed in a folder of its own with the whole layer beside the
// plug-in, and a layer cut to `bytes` (or whole) in `layerFolder`, which
// LD_LIBRARY_PATH names unless it is the game's folder: the loader takes the
// one it finds first, through that path.
ProcessResult RunWithLayerOf(const std::string& dir, const std::string& layerFolder, size_t bytes)
{
    const Bytes layer = ReadBytes(BuildPath(kLayer));
    WriteBytes(dir + "/" + kLayer, layer);
    WriteBytes(layerFolder + "/" + kLayer,
               Bytes(layer.begin(), layer.begin() + static_cast<long>(std::min(bytes, layer.size()))));
    RunOptions o;
    o.args = {"--no-setup", "--renderer", "glide", "--frames", "3", "--fixed-step", "0.02", "--data", BuildPath("data")};
    o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (layerFolder != dir)
        o.env.emplace_back("LD_LIBRARY_PATH", "/nowhere::" + layerFolder);
    return RunProcess(dir + "/vorna", o);
}

TEST(TruncatedGlideLayer, TheGameSaysWhichFileIsCutInsteadOfDying)
{
    const std::string dir = MakeTempDir("glide-layer-game");
    for (const char* file : {"vorna", "vorna3dfx.so"})
        fs::copy_file(BuildPath(file), dir + "/" + file);
    fs::permissions(dir + "/vorna", fs::perms::owner_all);
    const std::string elsewhere = dir + "/elsewhere";
    fs::create_directories(elsewhere);
    for (const std::string& layerFolder : {dir, elsewhere}) {
        SCOPED_TRACE(layerFolder);
        const ProcessResult cut = RunWithLayerOf(dir, layerFolder, 20000);
        EXPECT_EQ(cut.exitCode, 1) << cut.output;
        EXPECT_NE(cut.output.find("Cannot Load Graphics DLL"), std::string::npos) << cut.output;
        EXPECT_NE(cut.output.find(dir + "/vorna3dfx.so needs " + layerFolder + "/" + kLayer + ": it is cut short"),
                  std::string::npos)
            << cut.output;
        // The same folders with the whole layer play.
        const ProcessResult whole = RunWithLayerOf(dir, layerFolder, SIZE_MAX);
        EXPECT_EQ(whole.exitCode, 0) << whole.output;
    }
    RemoveTree(dir);
}

}  // namespace
