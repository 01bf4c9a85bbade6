// Pinned frames of the real game through the real Glide plug-in: the menu
// over the attract flight, the level title, the approach and play of level 1
// with enemies out, and its bonus screen, in more than one environment and
// resolution. Each screenshot must hash to the value it had when the hashes
// were taken, so a change of the rasterizer that moves any pixel shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/run_vorna.h"

namespace {

const std::string kScript = std::string(VORNA_TEST_SOURCE_DIR) + "/game/fixtures/level1.script";

struct PinnedFrame {
    int frame;
    uint64_t hash;
};

struct PinnedRun {
    const char* name;
    const char* seed;
    const char* resolution;
    bool scripted;  // plays level 1; otherwise stays in the menu
    const char* threads;
    std::vector<PinnedFrame> frames;
};

uint64_t HashImage(const RgbImage& image)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int v : {image.width, image.height})
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<uint8_t>(v >> shift));
    for (uint8_t byte : image.rgb)
        mix(byte);
    return hash;
}

const std::vector<PinnedRun>& Runs()
{
    static const std::vector<PinnedRun> runs = {
        {"menu over the attract flight", "1", "640x480", false, "1", {{200, 0x9a2de8567759f158ull}}},
        {"level 1 at 640 x 480", "7", "640x480", true, "3",
         {{15, 0x7a61575d970f973dull},
          {120, 0x2fcc0f791b52ab0aull},
          {300, 0xfc4a61652004e440ull},
          {450, 0x538db1bdb3949d56ull},
          {555, 0xa3236d7c5d91b5d7ull}}},
        {"level 1 at 1024 x 768", "4", "1024x768", true, "8", {{100, 0xc9e8c73842f779ebull}, {330, 0x3304e62c29301b2cull}}},
    };
    return runs;
}

TEST(GlideFrames, EachPinnedFrameKeepsItsPicture)
{
    const std::string dir = MakeTempDir("glide-frames");
    for (const PinnedRun& run : Runs()) {
        const int last = run.frames.back().frame;
        RunOptions o;
        o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--seed", run.seed, "--resolution",
                  run.resolution, "--frames", std::to_string(last)};
        if (run.scripted) {
            o.args.push_back("--script");
            o.args.push_back(kScript);
        }
        for (const PinnedFrame& f : run.frames) {
            o.args.push_back("--screenshot");
            o.args.push_back(std::to_string(f.frame) + ":" + dir + "/" + std::to_string(f.frame) + ".png");
        }
        o.env = {{"GLIDE3X_THREADS", run.threads}};
        o.timeoutSeconds = 600;
        const ProcessResult r = RunVorna(o);
        ASSERT_EQ(r.exitCode, 0) << run.name << ": " << r.output;
        for (const PinnedFrame& f : run.frames) {
            RgbImage image;
            ASSERT_TRUE(ReadPng(dir + "/" + std::to_string(f.frame) + ".png", image)) << run.name;
            const uint64_t hash = HashImage(image);
            EXPECT_EQ(hash, f.hash) << run.name << ", frame " << f.frame << ": 0x" << std::hex << hash;
        }
    }
    RemoveTree(dir);
}

}  // namespace
