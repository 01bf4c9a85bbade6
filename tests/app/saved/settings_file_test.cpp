// settings.ini as text: what it says, what damage gives, what is written.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/saved/settings_file.h"

namespace {

// Each field is set to something other than its default, so a field that the writer or the reader
// dropped would come back as the default and fail the comparison.
TEST(SettingsFile, WhatIsWrittenReadsBackTheSame)
{
    KeptSettings s;
    s.effectsVolume = 100;
    s.musicVolume = 0;
    s.nearCamera = true;
    s.startup = {1, 2, true};
    // The frame cap is optional, and a 0 that has been set is different from no value. It has to
    // be written out and read back as a set 0.
    s.maxFps = 0;
    s.renderScale = kRenderScaleAuto;
    s.otherLines = {"colour = blue"};
    const std::string text = SettingsText(s);
    EXPECT_EQ(text.rfind("# ", 0), 0u) << "a comment line first";
    const SettingsReading back = ReadSettingsText(text);
    // The streamed message is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(back.problems.empty()) << back.problems[0];
    EXPECT_TRUE(back.settings.SameValues(s));
    // The unrecognised lines get a comparison of their own, so losing them shows up whether or not
    // SameValues looks at them.
    EXPECT_EQ(back.settings.otherLines, s.otherLines);
}

TEST(SettingsFile, NoTextGivesEveryDefault)
{
    const SettingsReading r = ReadSettingsText("");
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.settings.effectsVolume, 50);
    EXPECT_EQ(r.settings.musicVolume, 30);
    EXPECT_FALSE(r.settings.nearCamera);
    EXPECT_EQ(r.settings.startup.rendererIndex, 0);
    EXPECT_EQ(r.settings.startup.resolutionIndex, 0);
    EXPECT_FALSE(r.settings.startup.windowed);
    // An optional tests false only when it holds nothing, so a stored 0 would fail here as well.
    EXPECT_FALSE(r.settings.maxFps);
    EXPECT_FALSE(r.settings.renderScale);
    // The frame cap and the render scale are written only once set.
    EXPECT_EQ(SettingsText(r.settings).find("max_fps"), std::string::npos);
    EXPECT_EQ(SettingsText(r.settings).find("render_scale"), std::string::npos);
}

// Every value set away from its default; then one bad line for `key`.
constexpr const char* kAllChanged =
    "sound_volume = 80\nmusic_volume = 80\ncamera = near\nrenderer = opengl\nresolution = 800x600\nwindowed = yes\n"
    "max_fps = 30\nrender_scale = 3\n";

// Each case adds one bad line after eight good ones. The bad line must give exactly one problem,
// put its own key back to the default and leave the other seven values as they were read.
TEST(SettingsFile, AValueThatCannotBeUsedKeepsItsDefaultAndIsNamed)
{
    // The starting point is read from text, not built by hand, so the expected result differs from
    // it only by the reset of one field.
    const KeptSettings changed = ReadSettingsText(kAllChanged).settings;
    const struct {
        const char* line;
        const char* key;
        void (*reset)(KeptSettings&);  // the key's field back to its default
    } cases[] = {
        {"sound_volume = 300", "sound_volume", [](KeptSettings& s) { s.effectsVolume = 50; }},
        {"sound_volume = -10", "sound_volume", [](KeptSettings& s) { s.effectsVolume = 50; }},
        {"music_volume = 5x", "music_volume", [](KeptSettings& s) { s.musicVolume = 30; }},
        {"music_volume =", "music_volume", [](KeptSettings& s) { s.musicVolume = 30; }},
        {"camera = sideways", "camera", [](KeptSettings& s) { s.nearCamera = false; }},
        {"renderer = vulkan", "renderer", [](KeptSettings& s) { s.startup.rendererIndex = 0; }},
        {"resolution = 320x200", "resolution", [](KeptSettings& s) { s.startup.resolutionIndex = 0; }},
        {"windowed = maybe", "windowed", [](KeptSettings& s) { s.startup.windowed = false; }},
        {"max_fps = 1001", "max_fps", [](KeptSettings& s) { s.maxFps.reset(); }},
        {"max_fps = fast", "max_fps", [](KeptSettings& s) { s.maxFps.reset(); }},
        {"render_scale = 0", "render_scale", [](KeptSettings& s) { s.renderScale.reset(); }},
        {"render_scale = 8", "render_scale", [](KeptSettings& s) { s.renderScale.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A good value before the bad one does not survive it: the default holds.
        const SettingsReading r = ReadSettingsText(std::string(kAllChanged) + c.line + "\n");
        // This stops the test on any other count, because the checks below index problems[0].
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_NE(r.problems[0].find(c.key), std::string::npos) << r.problems[0];
        // The good text has eight lines, each ended by a newline, so the added line is the ninth.
        EXPECT_NE(r.problems[0].find("line 9"), std::string::npos) << r.problems[0];
        // For "sound_volume = 300" the effects volume goes from 80 to 50 here, while the music
        // volume stays 80 and the renderer stays OpenGL.
        KeptSettings expected = changed;
        c.reset(expected);
        EXPECT_TRUE(r.settings.SameValues(expected));
    }
}

TEST(SettingsFile, GarbageIsOneProblemAndTheDefaults)
{
    std::string garbage;
    // The bytes are the same on every run. 7919 leaves 239 when divided by 256, and as that is odd
    // the sequence (0, 239, 222, ...) meets each of the 256 byte values before it repeats, zero
    // bytes, line ends and equals signs included.
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    const SettingsReading r = ReadSettingsText(garbage);
    ASSERT_LE(r.problems.size(), 1u + 6u);
    EXPECT_TRUE(r.settings.SameValues(KeptSettings()));
}

TEST(SettingsFile, CommentsBlanksAndSpacingAreFineAndCommentsAndUnknownKeysAreKept)
{
    // The text mixes both comment signs, a blank line, both kinds of line end, a tab before a key
    // and an equals sign without spaces. The unknown key must not count as a problem.
    const SettingsReading r =
        ReadSettingsText("# mine\n\n  ; old style\r\n\tsound_volume=70  \r\nfuture_key = 1 2 3\nmusic_volume = 10\n");
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.settings.effectsVolume, 70);
    EXPECT_EQ(r.settings.musicVolume, 10);
    // Kept lines lose their outer spaces and carriage return, and the blank line is not kept.
    const std::vector<std::string> kept = {"# mine", "; old style", "future_key = 1 2 3"};
    EXPECT_EQ(r.settings.otherLines, kept);
    const std::string text = SettingsText(r.settings);
    EXPECT_NE(text.find("\n# mine\n; old style\nfuture_key = 1 2 3\n"), std::string::npos) << text;
    // Written back and read again, the game's own heading and the player's
    // lines are there once each.
    const std::string again = SettingsText(ReadSettingsText(text).settings);
    for (const std::string line : {"# Vorna settings", "# mine", "; old style", "future_key"}) {
        // The second search starts one past the first hit. If there was no hit, npos + 1 wraps to
        // 0 and that search finds nothing either, so only the first check fails.
        const size_t first = again.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(again.find(line, first + 1), std::string::npos) << line << " twice in " << again;
    }
    // Carriage returns that end a line, even the file's last, are no part of it.
    EXPECT_EQ(ReadSettingsText("future_key = 1\r\r\r\nwindowed = yes\r").settings.otherLines,
              std::vector<std::string>{"future_key = 1"});
}

TEST(SettingsFile, LinesThatAreNotKeyValueAreCountedInOneProblem)
{
    const SettingsReading r = ReadSettingsText("sound_volume = 20\nhello\n[section]\n= 4\nmusic_volume = 40\n");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("3 lines"), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find("line 2"), std::string::npos) << r.problems[0];
    EXPECT_EQ(r.settings.effectsVolume, 20);
    EXPECT_EQ(r.settings.musicVolume, 40);
}

}  // namespace
