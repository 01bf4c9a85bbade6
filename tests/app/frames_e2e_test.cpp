// Paced frames and the render scale on the real program with the real
// plug-ins: a paced game's clock keeps real time (the wait is inside the
// frame it paces), and a picture drawn larger is the same picture, larger.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/player.h"
#include "tests/support/png_image.h"

namespace {

const char* const kRenderers[] = {"glide", "opengl"};

struct ClockReport {
    double game = -1.0;
    double real = -1.0;
};

ClockReport ReadClockReport(const std::string& output)
{
    ClockReport report;
    const size_t at = output.find("vorna: clock: ");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "vorna: clock: game %lf s, real %lf s", &report.game, &report.real);
    return report;
}

TEST(FramePacing, APacedGamesClockKeepsRealTimeWithinAFrame)
{
    const int fps = 20;
    const long frames = 30;
    const double period = 1.0 / fps;
    for (const char* renderer : kRenderers) {
        SCOPED_TRACE(renderer);
        PlayerHome player;
        RunOptions o;
        o.args = {"--no-setup", "--renderer", renderer, "--max-fps", std::to_string(fps), "--frames",
                  std::to_string(frames)};
        o.env = {{"VORNA_CLOCK_REPORT", "1"}};
        const ProcessResult r = player.Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const ClockReport clock = ReadClockReport(r.output);
        ASSERT_GE(clock.real, 0.0) << r.output;
        // No frame comes sooner than its time: the frames after the first
        // span their periods at least, however fast the machine is.
        EXPECT_GE(clock.real, (frames - 1) * period * 0.999) << r.output;
        // The waits are inside the frames: the game clock lost no more than
        // the short gaps between frames.
        EXPECT_LE(clock.real - clock.game, period) << r.output;
        EXPECT_GE(clock.real - clock.game, 0.0) << r.output;
    }
}

// The picture at (x, y) of `large`, `scale` times larger, averaged back
// down to one pixel per channel.
int Averaged(const RgbImage& large, int scale, int x, int y, int channel)
{
    int sum = 0;
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            sum += large.At(x * scale + dx, y * scale + dy)[channel];
    return sum / (scale * scale);
}

TEST(RenderScale, ThePictureIsDrawnLargerAndIsTheSamePicture)
{
    for (const char* renderer : kRenderers) {
        SCOPED_TRACE(renderer);
        PlayerHome player;
        const auto shoot = [&](const std::vector<std::string>& extra, const std::string& name) {
            RunOptions o;
            o.args = {"--no-setup", "--renderer", renderer, "--fixed-step", "0.02", "--seed", "5", "--frames", "40",
                      "--screenshot", "40:" + player.root + "/" + name};
            o.args.insert(o.args.end(), extra.begin(), extra.end());
            const ProcessResult r = player.Run(o);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            RgbImage image;
            EXPECT_TRUE(ReadPng(player.root + "/" + name, image)) << name;
            return image;
        };
        const RgbImage plain = shoot({}, "plain.png");
        const RgbImage one = shoot({"--render-scale", "1"}, "one.png");
        const RgbImage two = shoot({"--render-scale", "2"}, "two.png");
        ASSERT_EQ(plain.width, 640);
        ASSERT_EQ(plain.height, 480);
        EXPECT_TRUE(one.rgb == plain.rgb) << "scale 1 draws what was always drawn";
        ASSERT_EQ(two.width, 2 * plain.width);
        ASSERT_EQ(two.height, 2 * plain.height);
        // Averaged back down, the larger picture is the plain one but for
        // edges and texture detail.
        long difference = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x)
                for (int c = 0; c < 3; ++c)
                    difference += std::abs(Averaged(two, 2, x, y, c) - plain.At(x, y)[c]);
        const double mean = static_cast<double>(difference) / (plain.width * plain.height * 3.0);
        EXPECT_LT(mean, 8.0);
    }
}

// Under X the Glide renderer presents through the window's own surface and
// brings in no OpenGL library; the OpenGL renderer shows that the libraries
// loaded are seen.
TEST(GlideRenderer, LoadsNoOpenGLLibraryUnderX)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitized builds keep the OpenGL driver loaded for their leak check";
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no X display";
    for (const char* renderer : kRenderers) {
        SCOPED_TRACE(renderer);
        PlayerHome player;
        RunOptions o;
        o.args = {"--no-setup", "--renderer", renderer, "--fixed-step", "0.02", "--frames", "3"};
        o.env = {{"SDL_VIDEODRIVER", "x11"}, {"LD_DEBUG", "libs"}};
        const ProcessResult r = player.Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const bool openGL = r.output.find("libGL") != std::string::npos;
        EXPECT_EQ(openGL, std::string(renderer) == "opengl");
    }
}

}  // namespace
