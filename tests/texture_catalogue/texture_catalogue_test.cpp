// The texture catalogue: the real game with the recording plug-in over a
// data folder of fixture textures, and the catalogue loaded into the real
// OpenGL plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/texture_catalogue.h"
#include "tests/opengl/gl_test_window.h"
#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"
#include "tests/texture_catalogue/catalogue_fixture.h"

namespace {

namespace fs = std::filesystem;

// The style table: style -> (texture, kind).
struct StyleEntry {
    int texture;
    int kind;
};
// Styles 20 and 21 show textures 1 and 3 a second time with kind 6. They shift what follows by
// two: style 22 is texture 20, style 39 is texture 37.
StyleEntry ExpectedStyle(int style)
{
    if (style <= 19)
        return {style, 5};
    if (style == 20)
        return {1, 6};
    if (style == 21)
        return {3, 6};
    return {style - 2, 5};
}

// Runs the game as a separate process and judges it by its exit code, its output and the call log.
// Each test has its own folder, with the fixture in "data" and the log beside it, so the data can
// be replaced without losing the log.
class CatalogueRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("catalogue");
        logPath = dir + "/calls.log";
    }
    void TearDown() override { RemoveTree(dir); }

    // Two fixed steps of 0.02 without the setup are enough to pass start-up and draw. The log path
    // is added last, so env cannot redirect it.
    ProcessResult Run(std::vector<std::pair<std::string, std::string>> env = {})
    {
        RunOptions o;
        o.args = {"--no-setup", "--fixed-step", "0.02", "--frames", "2", "--plugin", BuildPath("vorna_recording.so"),
                  "--data", dir + "/data"};
        o.env = env;
        o.env.emplace_back("VORNA_RECORD_LOG", logPath);
        return RunVorna(o);
    }

    // Reads the log anew each time, so it shows the latest run; without a log the result is empty.
    std::vector<RecordedCall> Calls(const std::string& name)
    {
        std::vector<RecordedCall> matching;
        for (const RecordedCall& c : ReadCallLog(logPath))
            if (c.name == name)
                matching.push_back(c);
        return matching;
    }

    // Every slot was tried once, in order, with its path as the game writes it.
    void ExpectAllLoadsAttempted()
    {
        const std::vector<RecordedCall> loads = Calls("GFXLoadTexture");
        // The count is asserted because the loop indexes up to 37. A failed assertion leaves this
        // method but not the test that called it.
        ASSERT_EQ(loads.size(), 38u);
        for (int i = 0; i < 38; ++i)
            EXPECT_EQ(loads[i].args, (std::vector<std::string>{std::to_string(i), CatalogueFileNames()[i]})) << i;
    }

    void ExpectAllStylesSet()
    {
        const std::vector<RecordedCall> styles = Calls("GFXSetTexStyle");
        // Guards the indexing below in the same way.
        ASSERT_EQ(styles.size(), 40u);
        for (int s = 0; s < 40; ++s) {
            const StyleEntry e = ExpectedStyle(s);
            EXPECT_EQ(styles[s].args, (std::vector<std::string>{std::to_string(s), std::to_string(e.texture),
                                                                std::to_string(e.kind)}))
                << s;
        }
    }

    std::string dir;
    std::string logPath;
};

TEST_F(CatalogueRun, WithEveryFilePresentTheGameStarts)
{
    ASSERT_TRUE(WriteCatalogueFixture(dir + "/data"));
    const ProcessResult r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> names = CallNames(ReadCallLog(logPath));
    // The iterators all point into names, so comparing them compares positions in the log: window,
    // tables, first load, first frame.
    const auto open = std::find(names.begin(), names.end(), "GFXOpenWindow");
    const auto init = std::find(names.begin(), names.end(), "GFXInitTexture");
    const auto firstLoad = std::find(names.begin(), names.end(), "GFXLoadTexture");
    const auto firstClear = std::find(names.begin(), names.end(), "GFXClearBuffer");
    EXPECT_LT(open, init);
    EXPECT_LT(init, firstLoad);
    EXPECT_LT(firstLoad, firstClear);
    // 38 texture slots and 40 styles, the counts the two helpers below check one by one.
    EXPECT_EQ(Calls("GFXInitTexture").at(0).args, (std::vector<std::string>{"38", "40"}));
    ExpectAllLoadsAttempted();
    ExpectAllStylesSet();
    EXPECT_EQ(Calls("GFXShutdown").size(), 1u);
    EXPECT_EQ(names.back(), "GFXShutdown");
}

// A missing file and one that is not a .mip file fail the same way: every
// load is still tried, the styles are still set, then the plug-in is shut
// down and start-up fails.
TEST_F(CatalogueRun, AMissingOrBrokenTextureFailsStartUpAfterAllAttempts)
{
    struct Case {
        const char* what;
        // Slot 37 is the last name in the list, so this load fails after the others; the broken
        // font, slot 0, fails before them. Together they show that neither position cuts the
        // loading short.
        std::vector<int> leaveOut;
        bool breakFont;
    };
    const Case cases[] = {{"grass missing", {37}, false}, {"font not a .mip file", {}, true}};
    for (const Case& c : cases) {
        // The fixture writer does not delete files, so the folder starts empty for each case. The
        // log goes too, or a run that recorded nothing would be judged by the case before.
        RemoveTree(dir + "/data");
        fs::remove(logPath);
        ASSERT_TRUE(WriteCatalogueFixture(dir + "/data", c.leaveOut));
        if (c.breakFont)
            WriteTextFile(dir + "/data/textures/font.mip", "MIPX but not a texture at all");
        const ProcessResult r = Run();
        EXPECT_EQ(r.exitCode, 1) << c.what << r.output;
        EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << c.what << r.output;
        ExpectAllLoadsAttempted();
        ExpectAllStylesSet();
        const std::vector<std::string> names = CallNames(ReadCallLog(logPath));
        EXPECT_EQ(std::count(names.begin(), names.end(), "GFXShutdown"), 1) << c.what;
        // No frame was begun: start-up ended before drawing.
        EXPECT_EQ(std::count(names.begin(), names.end(), "GFXClearBuffer"), 0) << c.what;
        // back() needs at least one name.
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "GFXShutdown") << c.what;
    }
}

TEST_F(CatalogueRun, FailedTablesShutThePluginDownBeforeAnyLoad)
{
    ASSERT_TRUE(WriteCatalogueFixture(dir + "/data"));
    // The files are complete here, so the failure comes from GFXInitTexture alone, which the
    // recording plug-in is told to fail.
    const ProcessResult r = Run({{"VORNA_RECORD_FAIL", "GFXInitTexture"}});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Cannot Initalize Game Engine!"), std::string::npos) << r.output;
    EXPECT_TRUE(Calls("GFXLoadTexture").empty());
    EXPECT_TRUE(Calls("GFXSetTexStyle").empty());
    EXPECT_EQ(Calls("GFXShutdown").size(), 1u);
}

// The catalogue loaded into the real OpenGL plug-in.
class CatalogueInOpenGL : public ::testing::Test {
protected:
    // LoadTextureCatalogue takes no folder and the names are relative, so the test moves into the
    // fixture folder. The old folder is noted before the move, and the window must be open before
    // the plug-in gets its handle.
    void SetUp() override
    {
        dir = MakeTempDir("catalogue-ogl");
        ASSERT_TRUE(WriteCatalogueFixture(dir));
        previous = fs::current_path();
        fs::current_path(dir);
        ASSERT_TRUE(window.Open(640, 480, true)) << window.error;
        ASSERT_TRUE(gfx.GFXInitialize());
        ASSERT_TRUE(gfx.GFXOpenWindow(0, window.window(), true));
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it; later tests in this process need a working folder
        // that exists.
        fs::current_path(previous);
        RemoveTree(dir);
    }

    std::string dir;
    fs::path previous;
    // A member, so the window outlives the test body and TearDown.
    GLTestWindow window;
};

TEST_F(CatalogueInOpenGL, HoldsAllTexturesAndItsStylesDrawThem)
{
    ASSERT_TRUE(LoadTextureCatalogue());
    EXPECT_EQ(gfx.GFXGetTexSize(0), 256.0f);  // the font is 256 x 128
    // The argument is a style, not a slot: style 16 is a sky side of 32 x 16, style 39 the 16 x 16
    // grass. The longer side is returned.
    EXPECT_EQ(gfx.GFXGetTexSize(16), 32.0f);
    EXPECT_EQ(gfx.GFXGetTexSize(39), 16.0f);
    ASSERT_NE(gfx.GFXGetTexStyle(39), nullptr);
    EXPECT_EQ(gfx.GFXGetTexStyle(39)->texture, 37);
    EXPECT_EQ(gfx.GFXGetTexStyle(20)->kind, 6);

    gfx.GFXSetClearColor(0);
    gfx.GFXClearBuffer();
    const float q = 0.02f;
    ASSERT_TRUE(gfx.GFXUseTexStyle(39));  // grass, opaque
    // White vertices leave the texture colour as it is, so the pixel can be compared with the
    // fixture colour directly.
    std::vector<GfxVertex> grass = Rect(0, 0, 100, 100, q, 255, 255, 255, 255);
    gfx.GFXDrawPolygon(grass.data(), 4);
    ASSERT_TRUE(gfx.GFXUseTexStyle(20));  // water, translucent, half over black
    // Alpha 128 of 255 is about one half. Slot 1 is (72, 104, 152), so close to (36, 52, 76) is
    // expected over black.
    std::vector<GfxVertex> water = Rect(200, 0, 300, 100, q, 255, 255, 255, 128);
    gfx.GFXDrawPolygon(water.data(), 4);
    RgbImage image;
    ASSERT_TRUE(PresentAndCapture(dir + "/shot.png", image));

    const FixtureColor g = FixtureColorFor(37);
    // Both samples lie in the middle of their 100 x 100 squares, away from the edges. The
    // tolerance of 3 leaves room for rounding.
    const Rgb grassPixel = PixelFromBottom(image, 50, 50);
    EXPECT_NEAR(grassPixel.r, g.r, 3);
    EXPECT_NEAR(grassPixel.g, g.g, 3);
    EXPECT_NEAR(grassPixel.b, g.b, 3);
    const FixtureColor w = FixtureColorFor(1);
    const Rgb waterPixel = PixelFromBottom(image, 250, 50);
    EXPECT_NEAR(waterPixel.r, w.r / 2, 3);
    EXPECT_NEAR(waterPixel.g, w.g / 2, 3);
    EXPECT_NEAR(waterPixel.b, w.b / 2, 3);
}

TEST_F(CatalogueInOpenGL, AMissingTextureFailsAndShutsThePluginDown)
{
    // The relative path works because SetUp moved into the fixture folder.
    fs::remove("textures/grass.mip");
    EXPECT_FALSE(LoadTextureCatalogue());
    // The other 37 were loaded and the styles set before the shutdown.
    EXPECT_EQ(gfx.GFXGetTexSize(0), 256.0f);
    ASSERT_NE(gfx.GFXGetTexStyle(39), nullptr);
    EXPECT_EQ(gfx.GFXGetTexStyle(39)->texture, 37);
    // Style 39 is set but its texture holds nothing, so the size is 0.
    EXPECT_EQ(gfx.GFXGetTexSize(39), 0.0f);
    // The context is gone: nothing is presented any more.
    gfx.GFXClearBuffer();
    gfx.GFXSwapBuffer();
    // Fails since the shutdown left no picture to save.
    EXPECT_FALSE(gfx.GFXSaveScreenshot((dir + "/shot.png").c_str()));
}

}  // namespace
