// The program's own keys on the real program: F11 and Alt+Enter switch the
// OpenGL window between full screen and a window and the game never sees
// them; the Glide window stays full screen; F12 saves the picture of the
// frame on screen into the pictures folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/support/player.h"
#include "tests/support/png_image.h"

namespace fs = std::filesystem;

namespace {

// How the window stood after each frame ("fullscreen W H" or "windowed W
// H"), from the recording plug-in's Window lines; element 0 is frame 1.
std::vector<std::string> WindowStates(const std::vector<RecordedCall>& calls)
{
    std::vector<std::string> states;
    for (const RecordedCall& call : calls)
        if (call.name == "Window" && call.args.size() >= 3)
            states.push_back(call.args[0] + " " + call.args[1] + " " + call.args[2]);
    return states;
}

std::string State(const std::vector<std::string>& states, int frame)
{
    return frame >= 1 && frame <= static_cast<int>(states.size()) ? states[static_cast<size_t>(frame - 1)] : "none";
}

constexpr const char* kTitleLine = "PRESS ANY KEY TO BEGIN";

// F11 on a level's title, where any key the game saw would start the level.
const char* kF11OnTheTitle = "3 Enter down\n4 Enter up\n8 F11 down\n9 F11 up\n12 F11 down\n13 F11 up\n";
// Alt+Enter on "Start Game", where Enter would start a game.
const char* kAltEnterInTheMenu = "3 18 down\n4 Enter down\n5 Enter up\n6 18 up\n10 18 down\n11 Enter down\n"
                                 "12 Enter up\n13 18 up\n";
constexpr int kFrames = 16;

struct WindowRun {
    FrameTexts texts;
    std::vector<std::string> window;
};

WindowRun PlayWithWindow(const PlayerHome& player, const std::string& script, std::vector<std::string> args)
{
    args.insert(args.end(), {"--plugin", BuildPath("vorna_recording.so")});
    const ProcessResult r =
        player.Play(script, kFrames, args, {{"VORNA_RECORD_WINDOW", "1"}, {"VORNA_RECORD_LOG", player.CallLog()}});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::vector<RecordedCall> calls = ReadCallLog(player.CallLog());
    return {TextsByFrame(calls), WindowStates(calls)};
}

TEST(FullScreenKeys, F11AndAltEnterSwitchTheOpenGlWindowAndTheGameSeesNoKey)
{
    // Under the offscreen driver the desktop is 1024 x 768.
    const std::string full = "fullscreen 1024 768";
    const std::string window = "windowed 640 480";
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "started in a window" : "started full screen");
        PlayerHome player;
        std::vector<std::string> args = {"--renderer", "opengl"};
        if (windowed)
            args.push_back("--windowed");
        const std::string first = windowed ? window : full;
        const std::string other = windowed ? full : window;

        WindowRun run = PlayWithWindow(player, kF11OnTheTitle, args);
        EXPECT_EQ(State(run.window, 7), first);
        EXPECT_EQ(State(run.window, 8), other);
        EXPECT_EQ(State(run.window, 11), other);
        EXPECT_EQ(State(run.window, 12), first);
        for (int frame = 5; frame <= kFrames; ++frame)
            EXPECT_TRUE(HasText(TextsOf(run.texts, frame), kTitleLine)) << "frame " << frame;

        run = PlayWithWindow(player, kAltEnterInTheMenu, args);
        EXPECT_EQ(State(run.window, 3), first);
        EXPECT_EQ(State(run.window, 4), other);
        EXPECT_EQ(State(run.window, 10), other);
        EXPECT_EQ(State(run.window, 11), first);
        for (int frame = 1; frame <= kFrames; ++frame) {
            EXPECT_TRUE(HasText(TextsOf(run.texts, frame), "START GAME")) << "frame " << frame;
            EXPECT_FALSE(HasText(TextsOf(run.texts, frame), kTitleLine)) << "frame " << frame;
        }
    }
}

TEST(FullScreenKeys, TheGlideWindowStaysFullScreenAndTheGameStillSeesNoKey)
{
    PlayerHome player;
    const WindowRun run = PlayWithWindow(player, kF11OnTheTitle, {"--renderer", "glide"});
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(State(run.window, frame), "fullscreen 1024 768") << frame;
    for (int frame = 5; frame <= kFrames; ++frame)
        EXPECT_TRUE(HasText(TextsOf(run.texts, frame), kTitleLine)) << "frame " << frame;
}

// The screenshots saved, by the program's own report.
std::vector<std::string> SavedScreenshots(const std::string& output)
{
    std::vector<std::string> paths;
    const std::regex saved("vorna: screenshot saved as (.*)");
    for (std::sregex_iterator it(output.begin(), output.end(), saved), end; it != end; ++it)
        paths.push_back((*it)[1]);
    return paths;
}

const std::regex kScreenshotName("vorna-20[0-9]{6}-[0-9]{6}(-[0-9]+)?\\.png");

TEST(ScreenshotKey, F12SavesThePictureOfTheFrameOnScreenAsAPngOfTheGamesSize)
{
    for (const char* renderer : {"opengl", "glide"}) {
        SCOPED_TRACE(renderer);
        PlayerHome player;
        fs::create_directories(player.config);
        WriteTextFile(player.config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
        const std::string reference = player.root + "/frame5.png";
        // F12 comes before frame 6 runs: frame 5 is on screen.
        const ProcessResult r = player.Play("3 Enter down\n4 Enter up\n6 F12 down\n7 F12 up\n", 8,
                                            {"--renderer", renderer, "--screenshot", "5:" + reference});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<std::string> saved = SavedScreenshots(r.output);
        ASSERT_EQ(saved.size(), 1u) << r.output;
        EXPECT_EQ(fs::path(saved[0]).parent_path(), fs::path(player.home + "/Shots"));
        EXPECT_TRUE(std::regex_match(fs::path(saved[0]).filename().string(), kScreenshotName)) << saved[0];
        RgbImage shot;
        RgbImage expected;
        ASSERT_TRUE(ReadPng(saved[0], shot));
        ASSERT_TRUE(ReadPng(reference, expected));
        EXPECT_EQ(shot.width, 640);
        EXPECT_EQ(shot.height, 480);
        EXPECT_TRUE(shot.rgb == expected.rgb) << "not the picture of frame 5";
    }
}

TEST(ScreenshotKey, TheFolderFallsBackToPicturesThenToTheDataFolder)
{
    const struct {
        const char* name;
        const char* userDirs;   // null: no user-dirs.dirs
        bool picturesIsAFile;   // ~/Pictures cannot be a folder
        const char* expected;   // the folder, from the player's root
    } cases[] = {
        {"NoUserDirs", nullptr, false, "/home/Pictures"},
        {"UserDirsFolder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, "/home/Bilder"},
        {"UserDirsFolderCannotBeMade", "XDG_PICTURES_DIR=\"$HOME/plain/Bilder\"\n", false, "/home/Pictures"},
        {"NoPicturesFolderEither", nullptr, true, "/share/vorna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerHome player;
        WriteTextFile(player.home + "/plain", "a file, not a folder\n");
        if (c.userDirs) {
            fs::create_directories(player.config);
            WriteTextFile(player.config + "/user-dirs.dirs", c.userDirs);
        }
        if (c.picturesIsAFile)
            WriteTextFile(player.home + "/Pictures", "a file, not a folder\n");
        // Two shots within a moment: two names.
        const ProcessResult r =
            player.Play("3 F12 down\n4 F12 up\n5 F12 down\n6 F12 up\n", 7, {"--renderer", "glide"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<std::string> saved = SavedScreenshots(r.output);
        ASSERT_EQ(saved.size(), 2u) << r.output;
        EXPECT_NE(saved[0], saved[1]);
        for (const std::string& path : saved) {
            EXPECT_EQ(fs::path(path).parent_path(), fs::path(player.root + c.expected));
            EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), kScreenshotName)) << path;
        }
    }
}

}  // namespace
