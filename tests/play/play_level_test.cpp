// The real game on the shipped level file: a key script made by the level
// checker's solver plays the first level to its bonus screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/font_text.h"
#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

const std::string kScript = std::string(VORNA_TEST_SOURCE_DIR) + "/game/fixtures/level1.script";
constexpr int kFrames = 560;

class PlayLevel : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir("play"); }
    void TearDown() override { RemoveTree(dir); }

    // `renderer`: the plug-in's arguments.
    ProcessResult Play(std::vector<std::string> renderer, std::vector<std::string> extra)
    {
        RunOptions o;
        o.args = {"--no-setup", "--windowed", "--fixed-step", "0.02", "--seed", "7", "--frames",
                  std::to_string(kFrames), "--script", kScript};
        o.args.insert(o.args.end(), renderer.begin(), renderer.end());
        o.args.insert(o.args.end(), extra.begin(), extra.end());
        o.env.emplace_back("VORNA_RECORD_LOG", dir + "/calls.log");
        // With a display (the test run's virtual X server) OpenGL opens a real
        // window there; without one it renders offscreen.
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            o.env.emplace_back("SDL_VIDEODRIVER", "x11");
        if (!leakCheck)
            o.env.emplace_back("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        return RunVorna(o);
    }

    std::string dir;
    bool leakCheck = true;
};

std::vector<std::string> FrameTexts(const std::vector<RecordedCall>& calls, int frame)
{
    return TextStrings(DrawnTexts(FrameCalls(calls, frame)));
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(PlayLevel, TheFixtureIsTheSolversScriptForTheShippedFirstLevel)
{
    RunOptions o;
    o.args = {"--script", BuildPath("data/ldata.txt")};
    const ProcessResult r = RunProcess(BuildPath("vorna-levels"), o);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, ReadTextFile(kScript)) << "run: build/vorna-levels --script build/data/ldata.txt";
}

TEST_F(PlayLevel, TheScriptPlaysTheFirstLevelToItsBonusScreen)
{
    const ProcessResult r = Play({"--plugin", BuildPath("vorna_recording.so")}, {});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<RecordedCall> calls = ReadCallLog(dir + "/calls.log");

    // The title, then play with three tags to take.
    EXPECT_TRUE(Has(FrameTexts(calls, 10), "LEVEL 01")) << ::testing::PrintToString(FrameTexts(calls, 10));
    EXPECT_TRUE(Has(FrameTexts(calls, 10), "DIFFICULTY: EASY"));
    int playStart = 0;
    for (int frame = 20; frame < 200 && !playStart; ++frame)
        if (Has(FrameTexts(calls, frame), "TAGS: 03"))
            playStart = frame;
    // The title took the key in frame 20; the approach ran from frame 19 for more than 3 s.
    ASSERT_GE(playStart, 19 + 150);
    ASSERT_LE(playStart, 19 + 152);
    const auto playing = FrameTexts(calls, playStart);
    EXPECT_TRUE(Has(playing, "BALLS: 2"));
    EXPECT_TRUE(Has(playing, "TIME: 0:45")) << ::testing::PrintToString(playing);
    EXPECT_TRUE(Has(FrameTexts(calls, playStart + 1), "TIME: 0:44")) << "the clock runs from the next frame";
    EXPECT_TRUE(Has(playing, "0")) << "the score";

    int tags2 = 0, tags1 = 0, bonus = 0;
    for (int frame = 178; frame <= kFrames; ++frame) {
        const auto texts = FrameTexts(calls, frame);
        ASSERT_FALSE(Has(texts, "YOU DIED")) << "frame " << frame;
        if (!tags2 && Has(texts, "TAGS: 02")) {
            tags2 = frame;
            EXPECT_TRUE(Has(texts, "10")) << ::testing::PrintToString(texts);
        }
        if (!tags1 && Has(texts, "TAGS: 01")) {
            tags1 = frame;
            EXPECT_TRUE(Has(texts, "20")) << ::testing::PrintToString(texts);
        }
        if (Has(texts, "TOTAL SCORE")) {
            bonus = frame;
            break;
        }
    }
    ASSERT_GT(tags2, 0);
    ASSERT_GT(tags1, tags2);
    ASSERT_GT(bonus, tags1) << "the bonus screen never came";

    // The bonus: 30 for the tags, 5 a second left, no blue tags.
    const auto texts = FrameTexts(calls, bonus);
    EXPECT_TRUE(Has(texts, "LEVEL 1")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "BLUE TAG BONUS: 0"));
    int timeBonus = -1;
    for (const std::string& t : texts)
        if (t.rfind("TIME BONUS: ", 0) == 0)
            timeBonus = std::stoi(t.substr(12));
    // The clock ran from the first frame of play to the last tag.
    const double secondsLeft = 45.0 - (bonus - playStart) * 0.02;
    EXPECT_GE(timeBonus, 5 * static_cast<int>(secondsLeft - 0.05)) << ::testing::PrintToString(texts);
    EXPECT_LE(timeBonus, 5 * static_cast<int>(secondsLeft + 0.05)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, std::to_string(30 + timeBonus)));
}

void ExpectBonusScreenOnPicture(const std::string& path)
{
    RgbImage image;
    ASSERT_TRUE(ReadPng(path, image)) << path;
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Something was drawn: the picture is not one colour.
    bool varied = false;
    const uint8_t* first = image.At(0, 0);
    for (int y = 0; y < image.height && !varied; y += 7)
        for (int x = 0; x < image.width && !varied; x += 7)
            varied = !std::equal(first, first + 3, image.At(x, y));
    EXPECT_TRUE(varied);
}

TEST_F(PlayLevel, TheSameScriptRunsOnTheOpenGlRenderer)
{
    const std::string shot = dir + "/bonus.png";
    // Mesa's GL drivers leave allocations behind at exit that the leak
    // checker cannot name (the game's own leaks show in the run above).
    leakCheck = false;
    const ProcessResult r = Play({"--renderer", "opengl"}, {"--screenshot", std::to_string(kFrames - 1) + ":" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectBonusScreenOnPicture(shot);
}

TEST_F(PlayLevel, TheSameScriptRunsOnTheGlideRenderer)
{
    if (!std::filesystem::exists(BuildPath("vorna3dfx.so")))
        GTEST_SKIP() << "no Glide plug-in built";
    const std::string shot = dir + "/bonus.png";
    const ProcessResult r = Play({"--renderer", "glide"}, {"--screenshot", std::to_string(kFrames - 1) + ":" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectBonusScreenOnPicture(shot);
}

TEST_F(PlayLevel, RandomKeysForThousandsOfFramesOnTheRealProgram)
{
    // Arrows, Space, Tab, Enter, Esc and N at random: games start, balls
    // roll, die and restart, the quit question comes and goes. Without Down
    // and Y the menu never reaches "Quit", so the whole run is play.
    std::mt19937 random(2024);
    const char* keys[] = {"Left", "Right", "Up", "Left", "Right", "Up", "Space", "Tab", "Enter", "Esc", "N"};
    std::string script = "5 Enter down\n6 Enter up\n";
    const int frames = 6000;
    for (int frame = 10; frame < frames; frame += 3 + static_cast<int>(random() % 5)) {
        const char* key = keys[random() % std::size(keys)];
        script += std::to_string(frame) + " " + key + " down\n" + std::to_string(frame + 2) + " " + key + " up\n";
    }
    WriteTextFile(dir + "/random.script", script);
    RunOptions o;
    o.args = {"--no-setup", "--fixed-step", "0.02", "--seed", "3", "--frames", std::to_string(frames), "--script",
              dir + "/random.script", "--plugin", BuildPath("vorna_recording.so")};
    o.env.emplace_back("VORNA_RECORD_LOG", "/dev/null");
    const ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.timedOut);
}

}  // namespace
