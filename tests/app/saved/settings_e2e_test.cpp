// Kept settings on the real program: what the setup page and the setup
// window chose is there at the next start, and a damaged file gives the
// defaults with one line for each value it could not use.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/player.h"

namespace {

// Menu keys, one every other frame from frame 3 (each held one frame).
std::string MenuKeys(const std::vector<std::string>& keys)
{
    // Three keys go down at frames 3, 5 and 7 and up at 4, 6 and 8, so no two keys are held at
    // once.
    std::string script;
    int frame = 3;
    for (const std::string& key : keys) {
        script += std::to_string(frame) + " " + key + " down\n" + std::to_string(frame + 1) + " " + key + " up\n";
        frame += 2;
    }
    return script;
}

// The frame by which the keys of MenuKeys have all been taken.
int AfterKeys(size_t count)
{
    // For three keys this is 10, two frames after the last key goes up at frame 8.
    return 3 + 2 * static_cast<int>(count) + 1;
}

// The way from the main menu to the setup page; tests append the keys they press on that page.
const std::vector<std::string> kToSetupPage = {"Down", "Down", "Enter"};

std::vector<std::string> OpenWindowArgs(const std::string& callLog)
{
    // Only the first call counts. A run that opened no window gives an empty list, which fails the
    // comparison in the test instead of stopping it.
    for (const RecordedCall& call : ReadCallLog(callLog))
        if (call.name == "GFXOpenWindow")
            return call.args;
    return {};
}

// How many lines of `output` hold `text`.
int LinesWith(const std::string& output, const std::string& text)
{
    int count = 0;
    size_t start = 0;
    while (start < output.size()) {
        // A last line without a newline ends at the end of the output; start then lies past it and
        // the loop stops. A line that holds the text twice still counts once.
        const size_t end = std::min(output.find('\n', start), output.size());
        if (output.substr(start, end - start).find(text) != std::string::npos)
            ++count;
        start = end + 1;
    }
    return count;
}

TEST(KeptSettings, VolumesAndCameraChangedOnTheSetupPageAreThereAtTheNextStart)
{
    PlayerHome player;
    std::vector<std::string> keys = kToSetupPage;
    // Two steps right take the sound from 5 to 7, one step left takes the music from 3 to 2, and
    // Enter turns the camera from far to near. The file holds ten times the volume shown on the
    // page.
    keys.insert(keys.end(), {"Right", "Right", "Down", "Left", "Down", "Enter"});
    // The run ends on the setup page: what changed is written at the end.
    ProcessResult r = player.Play(MenuKeys(keys), AfterKeys(keys.size()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string file = ReadTextFile(player.SettingsFile());
    EXPECT_NE(file.find("sound_volume = 70\n"), std::string::npos) << file;
    EXPECT_NE(file.find("music_volume = 20\n"), std::string::npos) << file;
    EXPECT_NE(file.find("camera = near\n"), std::string::npos) << file;

    // The second run presses only the keys that open the page, so the values it shows at frame 10
    // can only come from the file.
    const int frames = AfterKeys(kToSetupPage.size());
    r = player.Play(MenuKeys(kToSetupPage), frames);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A complaint about the settings would hold this word, so its absence shows that the program
    // accepts the file it wrote itself.
    EXPECT_EQ(r.output.find("settings"), std::string::npos) << r.output;
    const FrameTexts texts = TextsByFrame(player.CallLog());
    const std::vector<std::string> page = TextsOf(texts, frames);
    EXPECT_TRUE(HasText(page, "SOUND 7")) << ::testing::PrintToString(page);
    EXPECT_TRUE(HasText(page, "MUSIC 2"));
    EXPECT_TRUE(HasText(page, "NEAR"));
    EXPECT_EQ(ReadTextFile(player.SettingsFile()), file) << "nothing changed, nothing written";
}

TEST(KeptSettings, WithoutAFileNothingIsWrittenUntilSomethingChanges)
{
    PlayerHome player;
    const ProcessResult r = player.Play(MenuKeys(kToSetupPage), AfterKeys(kToSetupPage.size()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(player.config)) << "no settings folder made for nothing";
    const std::vector<std::string> page = TextsOf(TextsByFrame(player.CallLog()), AfterKeys(kToSetupPage.size()));
    // With no file the page shows the defaults; the damaged files below must lead to the same
    // three values.
    EXPECT_TRUE(HasText(page, "SOUND 5")) << ::testing::PrintToString(page);
    EXPECT_TRUE(HasText(page, "MUSIC 3"));
    EXPECT_TRUE(HasText(page, "FAR"));
}

TEST(KeptSettings, TheSetupWindowStartsFromItsLastChoicesAndTheCommandLineWins)
{
    PlayerHome player;
    RunOptions o;
    o.args = {"--fixed-step", "0.02", "--frames", "2"};
    // OpenGL, then to the resolution list for 800x600, then the check box.
    o.env = {{"VORNA_SETUP_KEYS", "Down Tab Tab Tab Down Tab Space Enter"}};
    ProcessResult r = player.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The first argument follows the resolution, 1 for 800x600 and 2 for 1024x768 further down,
    // and the last one is 1 for a windowed game. The renderer does not show here, so it is checked
    // in the file.
    EXPECT_EQ(OpenWindowArgs(player.CallLog()), (std::vector<std::string>{"1", "window", "1"}));
    const std::string file = ReadTextFile(player.SettingsFile());
    EXPECT_NE(file.find("renderer = opengl\nresolution = 800x600\nwindowed = yes\n"), std::string::npos) << file;

    // Enter alone accepts the setup window as it opens, so the same arguments again mean that the
    // last choices were already selected.
    o.env = {{"VORNA_SETUP_KEYS", "Enter"}};
    r = player.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(OpenWindowArgs(player.CallLog()), (std::vector<std::string>{"1", "window", "1"}));

    // Without the setup window the resolution comes from the command line, while the last argument
    // stays 1 because windowed is still taken from the file.
    o.env.clear();
    o.args.insert(o.args.end(), {"--no-setup", "--resolution", "1024x768"});
    r = player.Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(OpenWindowArgs(player.CallLog()), (std::vector<std::string>{"2", "window", "1"}));
    EXPECT_EQ(ReadTextFile(player.SettingsFile()), file) << "the command line is not kept";
}

TEST(KeptSettings, ADamagedFileGivesTheDefaultsAndOneLineForEachValueItCannotUse)
{
    std::string garbage;
    // 131 is odd, so each 256 steps in a row give every byte value once, newlines and null bytes
    // included. The content is the same on every run, and its many broken lines must still lead to
    // a single message.
    for (int i = 0; i < 3000; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    const struct {
        const char* name;
        std::string text;           // the file's content; empty: a folder in its place
        std::vector<std::string> said;  // each on a line of its own naming the file
        // The last argument expected for GFXOpenWindow. In TwoBadValues it is 1: a good value is
        // still used when others in the same file are not.
        const char* windowed;
    } cases[] = {
        {"VolumeOutOfRange", "sound_volume = 300\nmusic_volume = 30\n", {"sound_volume"}, "0"},
        {"Garbage", garbage, {"not 'key = value'"}, "0"},
        {"TwoBadValues", "camera = sideways\nrenderer = vulkan\nwindowed = yes\n", {"camera", "renderer"}, "1"},
        {"AFolderInItsPlace", "", {"cannot read the settings file"}, "0"},
        {"AnUnknownKeyIsNoProblem", "colour = blue\n", {}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, so that no settings file or folder is left over from the case
        // before.
        PlayerHome player;
        std::filesystem::create_directories(player.config + "/vorna");
        // A folder under the file's name makes the path exist but impossible to read as a file,
        // which has to be reported, unlike a missing file.
        if (c.text.empty())
            std::filesystem::create_directory(player.SettingsFile());
        else
            WriteTextFile(player.SettingsFile(), c.text);
        const int frames = AfterKeys(kToSetupPage.size());
        const ProcessResult r = player.Play(MenuKeys(kToSetupPage), frames);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The exact count catches extra messages as well as missing ones: the unknown key must
        // give none and the two bad values one each. The loop below then checks what the messages
        // say.
        EXPECT_EQ(LinesWith(r.output, player.SettingsFile()), static_cast<int>(c.said.size())) << r.output;
        for (const std::string& said : c.said)
            EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
        const std::vector<std::string> page = TextsOf(TextsByFrame(player.CallLog()), frames);
        EXPECT_TRUE(HasText(page, "SOUND 5")) << ::testing::PrintToString(page);
        EXPECT_TRUE(HasText(page, "MUSIC 3"));
        EXPECT_TRUE(HasText(page, "FAR"));
        EXPECT_EQ(OpenWindowArgs(player.CallLog()), (std::vector<std::string>{"0", "window", c.windowed}));
    }
}

TEST(KeptSettings, ARewrittenFileKeepsTheKeysOfOtherVersions)
{
    PlayerHome player;
    std::filesystem::create_directories(player.config + "/vorna");
    WriteTextFile(player.SettingsFile(), "# mine\ncolour = blue\nmusic_volume = 80\n");
    // Right raises the sound one step from its default, 50 to 60, and Esc leaves the page. The
    // change is what causes the file to be rewritten.
    std::vector<std::string> keys = kToSetupPage;
    keys.push_back("Right");
    keys.push_back("Esc");
    const ProcessResult r = player.Play(MenuKeys(keys), AfterKeys(keys.size()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string file = ReadTextFile(player.SettingsFile());
    // The file had no sound_volume, yet it now stands directly before music_volume, which keeps
    // its 80 and does not fall back to the default 30.
    EXPECT_NE(file.find("sound_volume = 60\nmusic_volume = 80\n"), std::string::npos) << file;
    // The newline in front makes sure the unknown key stands at the start of its own line and was
    // not turned into a comment.
    EXPECT_NE(file.find("\ncolour = blue\n"), std::string::npos) << file;
}

}  // namespace
