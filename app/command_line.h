// The command line of vorna.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/common/gfx_api.h"

struct ScreenshotRequest {
    long frame = 0;
    std::string path;
};

struct LaunchOptions {
    std::optional<int> rendererIndex;    // --renderer glide|opengl
    std::optional<int> resolutionIndex;  // --resolution WxH
    bool windowed = false;               // --windowed
    bool noSetup = false;                // --no-setup
    std::string dataDir;                 // --data DIR
    std::string pluginFile;              // --plugin FILE
    std::string levelsFile;              // --levels FILE
    std::optional<unsigned> seed;        // --seed N
    std::optional<double> fixedStep;     // --fixed-step SECONDS
    std::optional<int> maxFps;           // --max-fps N (0: unpaced)
    std::optional<int> renderScale;      // --render-scale auto|1..4 (auto: kRenderScaleAuto)
    long frames = 0;                     // --frames N (0: no limit)
    std::string scriptFile;              // --script FILE
    std::vector<ScreenshotRequest> screenshots;  // --screenshot N:FILE
    std::string recordFile;              // --record FILE
    std::string replayFile;              // --replay FILE
    bool scores = false;                 // --scores
    bool help = false;
    bool version = false;
};

// Parses argv[1..]. False with a one-line `error` naming the bad option.
bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& options, std::string& error);

// The text of --help.
const char* CommandLineUsage();

// Reads a frame cap "0".."1000" (0: unpaced) or a render scale "auto" or
// "1".."4" (auto as kRenderScaleAuto); false for anything else. The command
// line and settings.ini take the same words.
constexpr int kRenderScaleAuto = 0;
constexpr int kLargestMaxFps = 1000;
constexpr int kLargestRenderScale = kGfxLargestRenderScale;
bool ReadMaxFps(std::string_view text, int& fps);
bool ReadRenderScale(std::string_view text, int& scale);
std::string RenderScaleText(int scale);

// Index of a resolution "WxH" in the resolution table, -1 when not listed.
int ResolutionIndexFromText(const std::string& text);

// Index of a renderer by its name ("glide", "opengl"), -1 for any other.
int RendererIndexFromName(std::string_view name);
