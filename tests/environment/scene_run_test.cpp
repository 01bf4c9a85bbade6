// The real program with the recording plug-in: what one frame of the
// start-up scene hands to the renderer, for every environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/common/resolution.h"
#include "tests/environment/environment_seeds.h"
#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"
#include "tests/texture_catalogue/catalogue_fixture.h"

namespace {

// Runs the real program as a separate process and checks the renderer calls it made. SetUp fills a
// fresh folder with textures; Run starts the program on that folder with a recording plug-in,
// hands over the log path through the environment and reads the log back afterwards. The tests
// then cut single frames out of the call list by number, so a run must last at least as long as
// the highest frame they ask for. TearDown removes the folder together with the logs.
class SceneRun : public ::testing::Test {
protected:
    // A data folder with small solid textures of the catalogue's sizes.
    void SetUp() override
    {
        dir = MakeTempDir("scene_run");
        ASSERT_TRUE(WriteCatalogueFixture(dir));
    }
    void TearDown() override { RemoveTree(dir); }

    std::vector<RecordedCall> Run(unsigned seed, const char* resolution, int frames)
    {
        // The name depends on seed and resolution but not on the frame count, so two runs in one
        // test that differ only in length would share a log.
        const std::string log = dir + "/calls" + std::to_string(seed) + resolution + ".log";
        RunOptions o;
        o.args = {"--no-setup", "--fixed-step", "0.02", "--plugin", BuildPath("vorna_recording.so"), "--data", dir,
                  "--seed", std::to_string(seed), "--resolution", resolution, "--frames", std::to_string(frames)};
        o.env.emplace_back("VORNA_RECORD_LOG", log);
        const ProcessResult r = RunVorna(o);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadCallLog(log);
    }

    static bool UsesStyles(const std::vector<RecordedCall>& frame)
    {
        return std::any_of(frame.begin(), frame.end(), [](const RecordedCall& c) {
            return c.name == "GFXUseTexStylePtr" && !c.args.empty() && c.args[0] != "-1";
        });
    }

    std::string dir;
};

bool IsSkyStyle(int style, int sky)
{
    // Each sky set covers five consecutive styles, so sky 1 accepts 22 to 26. The ground styles 1,
    // 20, 27, 33 and 39 fall outside every range, so a ground drawn in place of the sky is
    // rejected. The sky must be 0 to 3.
    static const int first[4] = {15, 22, 28, 34};
    return style >= first[sky] && style <= first[sky] + 4;
}

TEST_F(SceneRun, EveryPerspectivePolygonLiesOnTheScreenInFront)
{
    for (const Resolution& screen : kResolutions) {
        for (int ground = 0; ground < 4; ++ground) {
            // Pairing each ground with the next sky (ground 3 with sky 0) shows every ground and
            // every sky once per resolution without running all sixteen pairs.
            const unsigned seed = SeedFor(ground, (ground + 1) % 4);
            const std::vector<RecordedCall> calls = Run(seed, screen.name, 40);
            // The attract flight moves on: look at several frames.
            for (int frame : {1, 20, 40}) {
                const std::vector<RecordedCall> drawn = FrameCalls(calls, frame);
                int perspective = 0;
                for (const RecordedCall& c : drawn) {
                    // Screen-space quads are sent with a count of -4 and a q of 0, which the
                    // checks below would reject, so only positive counts go on.
                    if (c.name != "GFXDrawPolygon" || std::atoi(c.args[0].c_str()) <= 0)
                        continue;
                    ++perspective;
                    const int count = std::atoi(c.args[0].c_str());
                    EXPECT_GE(count, 3);
                    EXPECT_LE(count, 7);
                    ASSERT_EQ(static_cast<int>(c.vertices.size()), count);
                    for (const GfxVertex& v : c.vertices) {
                        EXPECT_GT(v.q, 0.0f);
                        // The check above fails a NaN q but lets infinity through; this one
                        // catches that, and broken texture coordinates too.
                        EXPECT_TRUE(std::isfinite(v.q) && std::isfinite(v.u) && std::isfinite(v.v));
                        EXPECT_GE(v.x, -0.5f);
                        EXPECT_LE(v.x, static_cast<float>(screen.width) + 0.5f);
                        EXPECT_GE(v.y, -0.5f);
                        EXPECT_LE(v.y, static_cast<float>(screen.height) + 0.5f);
                    }
                }
                // Without a minimum, a frame with no perspective polygons would pass, because the
                // loop would have checked nothing.
                EXPECT_GT(perspective, 10) << screen.name << " ground " << ground << " frame " << frame;
            }
        }
    }
}

TEST_F(SceneRun, SeedChoosesSkyFirstAndGroundSecond)
{
    for (int ground = 0; ground < 4; ++ground) {
        for (int sky = 0; sky < 4; ++sky) {
            const unsigned seed = SeedFor(ground, sky);
            const std::vector<RecordedCall> calls = Run(seed, "640x480", 2);
            std::vector<std::string> colours;
            // Clear colours are gathered from the whole run, not just from frame 2, and the last
            // one counts.
            for (const RecordedCall& c : calls)
                if (c.name == "GFXSetClearColor")
                    colours.push_back(c.args.at(0));
            char expected[16];
            // The comparison is on text, so the padding matters: a colour of 0x1234 has to be
            // logged as 0x001234.
            std::snprintf(expected, sizeof expected, "0x%06X", SkyColour(sky));
            ASSERT_FALSE(colours.empty()) << "seed " << seed;
            EXPECT_EQ(colours.back(), expected) << "seed " << seed;

            const std::vector<RecordedCall> frame = FrameCalls(calls, 2);
            const std::vector<std::string> names = CallNames(frame);
            // Water takes two fog brackets (bed and surface), other grounds one.
            EXPECT_EQ(std::count(names.begin(), names.end(), "GFXFoggingOn"), ground == 0 ? 2 : 1)
                << "seed " << seed;
            EXPECT_EQ(std::count(names.begin(), names.end(), "GFXFoggingOff"), ground == 0 ? 2 : 1);

            ASSERT_TRUE(UsesStyles(frame));
            // The sky box is drawn first: the first style of the frame is a
            // wall or the ceiling of this sky set; the ground's style follows.
            const auto first = std::find(names.begin(), names.end(), "GFXUseTexStylePtr");
            ASSERT_NE(first, names.end());
            const auto firstPolygon = std::find(names.begin(), names.end(), "GFXDrawPolygon");
            EXPECT_LT(first, firstPolygon);
            // names runs parallel to frame, so an offset into one also indexes the other.
            EXPECT_TRUE(IsSkyStyle(std::atoi(frame[first - names.begin()].args[0].c_str()), sky))
                << "seed " << seed << " first style " << frame[first - names.begin()].args[0];
            std::vector<int> styles;
            for (const RecordedCall& c : frame)
                if (c.name == "GFXUseTexStylePtr")
                    styles.push_back(std::atoi(c.args[0].c_str()));
            const int groundStyles[4] = {1, 27, 33, 39};
            EXPECT_NE(std::find(styles.begin(), styles.end(), groundStyles[ground]), styles.end());
            if (ground == 0) {
                EXPECT_NE(std::find(styles.begin(), styles.end(), 20), styles.end());
            }
            EXPECT_NE(std::find(styles.begin(), styles.end(), 2), styles.end());  // the board's top
        }
    }
}

}  // namespace
