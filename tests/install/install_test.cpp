// The build installed with `cmake --install` into a fresh prefix: the
// install holds what the desktop needs, plays the same pictures as the build
// folder from another working directory, plays on after the prefix has been
// moved, and without its plug-ins or its data says where it looked and ends
// with exit code 1. The working directory of those runs holds everything
// the program needs, so that using it would show.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 30;
constexpr int kExitFailure = 1;

std::vector<int> IconSizes()
{
    std::vector<int> sizes;
    std::istringstream list(VORNA_ICON_SIZES);
    std::string size;
    while (std::getline(list, size, ','))
        sizes.push_back(std::stoi(size));
    return sizes;
}

bool SameFileContents(const fs::path& a, const fs::path& b)
{
    return ReadTextFile(a.string()) == ReadTextFile(b.string());
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::canonical(MakeTempDir("install"));
        prefix = root / "prefix";
        // Every file is in the one component that install() rules name
        // none; naming it keeps CMake from writing over the build folder's
        // install_manifest.txt, the list of a player's own install.
        RunOptions o;
        o.args = {"--install", VORNA_BUILD_DIR, "--prefix", prefix.string(), "--component", "Unspecified"};
        const ProcessResult r = RunProcess(VORNA_CMAKE_COMMAND, o);
        ASSERT_EQ(r.exitCode, 0) << "cmake --install failed:\n" << r.output;
    }
    void TearDown() override { RemoveTree(root.string()); }

    static fs::path Program(const fs::path& prefix) { return prefix / VORNA_INSTALL_BINDIR / "vorna"; }

    // Plays kFrames frames with `renderer` and keeps the last picture in
    // `shot`, named relative to the working directory `folder`.
    static ProcessResult Play(const fs::path& program, const std::string& renderer, const fs::path& folder,
                              const std::string& shot)
    {
        RunOptions o;
        o.args = {"--no-setup", "--windowed", "--renderer", renderer, "--seed", "7", "--fixed-step", "0.02",
                  "--frames", std::to_string(kFrames), "--screenshot", std::to_string(kFrames) + ":" + shot};
        o.workingDir = folder.string();
        o.unsetEnv = {"LD_LIBRARY_PATH"};
        return RunVornaProgram(program.string(), o);
    }

    fs::path root;
    fs::path prefix;
};

TEST_F(InstalledGame, HoldsTheProgramItsPartsAndWhatTheDesktopNeeds)
{
    const fs::path data = prefix / VORNA_INSTALL_GAMEDATADIR;
    const fs::path plugins = prefix / VORNA_INSTALL_PLUGINDIR;
    const fs::path share = prefix / VORNA_INSTALL_DATADIR;
    const std::vector<fs::path> files = {
        Program(prefix),
        prefix / VORNA_INSTALL_BINDIR / "vorna-levels",
        plugins / "vornaogl.so",
        plugins / "vorna3dfx.so",
        plugins / "libglide3x.so",
        data / "ldata.txt",
        share / "applications" / "vorna.desktop",
        share / "metainfo" / (std::string(VORNA_APPSTREAM_ID) + ".metainfo.xml"),
        prefix / VORNA_INSTALL_MANDIR / "man6" / "vorna.6",
        prefix / VORNA_INSTALL_MANDIR / "man6" / "vorna-levels.6",
    };
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::is_regular_file(file)) << file << " is missing";
    EXPECT_NE(fs::status(Program(prefix)).permissions() & fs::perms::owner_exec, fs::perms::none);

    // Every data file is the build's own, and none is missing.
    const fs::path buildData = BuildPath("data");
    int installed = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file())
            continue;
        ++installed;
        const fs::path relative = fs::relative(entry.path(), data);
        EXPECT_TRUE(SameFileContents(entry.path(), buildData / relative)) << relative << " differs from the build's";
    }
    int built = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(buildData))
        built += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(installed, built);
}

TEST_F(InstalledGame, IconsAtEverySizeWithAClearBackground)
{
    for (const int size : IconSizes()) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = prefix / VORNA_INSTALL_DATADIR / "icons" / "hicolor" / name / "apps" / "vorna.png";
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, file.c_str())) << file;
        EXPECT_EQ(png.width, static_cast<unsigned>(size)) << file;
        EXPECT_EQ(png.height, static_cast<unsigned>(size)) << file;
        EXPECT_NE(png.format & PNG_FORMAT_FLAG_ALPHA, 0u) << file << " has no alpha";
        png.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> rgba(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << file;
        auto alphaAt = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
        EXPECT_EQ(alphaAt(0, 0), 0) << file << ": the corner should be see-through";
        EXPECT_EQ(alphaAt(size / 2, size / 2), 255) << file << ": the ball should be opaque";
    }
}

class InstalledGameRenderer : public InstalledGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledGameRenderer, PlaysTheBuildsPictureFromElsewhereAndAfterMoving)
{
    const std::string renderer = GetParam();
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directory(elsewhere);

    const ProcessResult built = Play(BuildPath("vorna"), renderer, elsewhere, "built.png");
    ASSERT_EQ(built.exitCode, 0) << built.output;
    const ProcessResult installed = Play(Program(prefix), renderer, elsewhere, "installed.png");
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const fs::path moved = root / "moved";
    fs::rename(prefix, moved);
    const ProcessResult movedRun = Play(Program(moved), renderer, elsewhere, "moved.png");
    ASSERT_EQ(movedRun.exitCode, 0) << movedRun.output;

    RgbImage reference;
    ASSERT_TRUE(ReadPng((elsewhere / "built.png").string(), reference));
    for (const char* shot : {"installed.png", "moved.png"}) {
        RgbImage image;
        ASSERT_TRUE(ReadPng((elsewhere / shot).string(), image)) << shot;
        EXPECT_EQ(image.width, reference.width) << shot;
        EXPECT_EQ(image.height, reference.height) << shot;
        EXPECT_TRUE(image.rgb == reference.rgb) << shot << " differs from the build folder's picture";
    }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, InstalledGameRenderer, ::testing::Values("glide", "opengl"));

// The build folder, holding both plug-ins and data/, is the working
// directory: the program must not take them from there.
TEST_F(InstalledGame, WithoutItsPlugInsItSaysWhereItLookedAndEndsWithOne)
{
    fs::remove_all(prefix / VORNA_INSTALL_PLUGINDIR);
    for (const char* renderer : {"glide", "opengl"}) {
        const ProcessResult r = Play(Program(prefix), renderer, VORNA_BUILD_DIR, "never.png");
        EXPECT_EQ(r.exitCode, kExitFailure) << r.output;
        EXPECT_NE(r.output.find("Cannot Load Graphics DLL"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(Program(prefix).parent_path().string()), std::string::npos) << r.output;
        EXPECT_NE(r.output.find((prefix / VORNA_INSTALL_PLUGINDIR).lexically_normal().string()), std::string::npos)
            << r.output;
    }
}

TEST_F(InstalledGame, WithoutItsDataItSaysWhereItLookedAndEndsWithOne)
{
    fs::remove_all(prefix / VORNA_INSTALL_GAMEDATADIR);
    const ProcessResult r = Play(Program(prefix), "glide", VORNA_BUILD_DIR, "never.png");
    EXPECT_EQ(r.exitCode, kExitFailure) << r.output;
    EXPECT_NE(r.output.find("Cannot find the game data"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((prefix / VORNA_INSTALL_GAMEDATADIR).lexically_normal().string()), std::string::npos)
        << r.output;
}

// The README's way to remove an install: every listed file goes, and with
// them the folders they leave empty; a file of the player's own stays, and
// so does its folder.
TEST_F(InstalledGame, UninstallLeavesNoEmptyFolderAndKeepsWhatIsNotItsOwn)
{
    std::string listed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix))
        if (!entry.is_directory())
            listed += entry.path().string() + "\n";
    const fs::path manifest = root / "install_manifest.txt";
    WriteTextFile(manifest.string(), listed);
    const fs::path own = prefix / VORNA_INSTALL_DATADIR / "my-notes.txt";
    WriteTextFile(own.string(), "mine\n");

    RunOptions o;
    o.args = {"-DMANIFEST=" + manifest.string(), "-P", std::string(VORNA_SOURCE_DIR) + "/cmake/uninstall.cmake"};
    const ProcessResult r = RunProcess(VORNA_CMAKE_COMMAND, o);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix))
        left.push_back(fs::relative(entry.path(), prefix).string());
    const std::vector<std::string> expected = {fs::path(VORNA_INSTALL_DATADIR).string(),
                                               fs::relative(own, prefix).string()};
    EXPECT_EQ(left, expected);
}

}  // namespace
