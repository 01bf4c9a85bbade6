// Pinned frames of the real game through the real Glide plug-in: the menu
// over the attract flight, the level title, the approach and play of level 1
// with enemies out, and its bonus screen, in more than one environment and
// resolution. Drawn by the scalar kernels on one thread, each screenshot
// must hash to the value it had when the hashes were taken, so a change of
// the rasterizer that moves any pixel shows here; drawn by every kernel set
// with the run's thread count, each must be the scalar one-thread picture,
// so an intended change of the picture is re-pinned in one place.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugins/glide/glide3x/span_kernels.h"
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

std::vector<PinnedRun> Runs()
{
    return {
        {"menu over the attract flight", "1", "640x480", false, "1", {{200, 0x7fdb87b55d43f64dull}}},
        {"level 1 at 640 x 480", "7", "640x480", true, "3",
         {{15, 0x3933d350575adbc3ull},
          {120, 0x8484bfbea20e7721ull},
          {300, 0xc1bd65ac158c6d34ull},
          {450, 0x6ec67ec5d70b22f9ull},
          {555, 0x2b0bb6684d618cdfull}}},
        {"level 1 at 1024 x 768", "4", "1024x768", true, "8", {{100, 0xa21600e66ac72ac3ull}, {330, 0xe497af6b9b9495b8ull}}},
    };
}

void PrintTo(const PinnedRun& run, std::ostream* os) { *os << run.name; }

// The run's screenshots drawn by the kernel set with the thread count, as
// hashes in the order of run.frames.
std::vector<uint64_t> Screenshots(const PinnedRun& run, const char* kernelSet, const char* threads)
{
    const std::string dir = MakeTempDir("glide-frames");
    RunOptions o;
    o.args = {"--renderer", "glide", "--no-setup", "--fixed-step", "0.02", "--seed", run.seed, "--resolution",
              run.resolution, "--frames", std::to_string(run.frames.back().frame)};
    if (run.scripted) {
        o.args.push_back("--script");
        o.args.push_back(kScript);
    }
    for (const PinnedFrame& f : run.frames) {
        o.args.push_back("--screenshot");
        o.args.push_back(std::to_string(f.frame) + ":" + dir + "/" + std::to_string(f.frame) + ".png");
    }
    o.env = {{"GLIDE3X_THREADS", threads}, {"GLIDE3X_SIMD", kernelSet}};
    o.timeoutSeconds = 600;
    const ProcessResult r = RunVorna(o);
    EXPECT_EQ(r.exitCode, 0) << run.name << ", " << kernelSet << ", " << threads << " threads: " << r.output;
    std::vector<uint64_t> hashes;
    for (const PinnedFrame& f : run.frames) {
        RgbImage image;
        EXPECT_TRUE(ReadPng(dir + "/" + std::to_string(f.frame) + ".png", image))
            << run.name << ", " << kernelSet << ", frame " << f.frame;
        hashes.push_back(HashImage(image));
    }
    RemoveTree(dir);
    return hashes;
}

class GlideFrames : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(GlideFrames, ScalarOneThreadKeepsThePinnedFramesAndEverySetDrawsThem)
{
    const PinnedRun& run = GetParam();
    const std::vector<uint64_t> reference = Screenshots(run, "scalar", "1");
    ASSERT_EQ(reference.size(), run.frames.size());
    for (size_t i = 0; i < run.frames.size(); ++i)
        EXPECT_EQ(reference[i], run.frames[i].hash)
            << run.name << ", frame " << run.frames[i].frame << ", scalar, one thread: 0x" << std::hex << reference[i];
    for (const glide3x::KernelSetName& set : glide3x::kKernelSetNames) {
        if (set.set == glide3x::KernelSet::Scalar && std::string(run.threads) == "1")
            continue;
        const std::vector<uint64_t> hashes = Screenshots(run, set.name, run.threads);
        for (size_t i = 0; i < hashes.size() && i < reference.size(); ++i)
            EXPECT_EQ(hashes[i], reference[i]) << run.name << ", frame " << run.frames[i].frame << ": " << set.name
                                               << " with " << run.threads << " threads differs from scalar one-thread";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, GlideFrames, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<PinnedRun>& info) {
                             return std::to_string(info.index);
                         });

}  // namespace
