// Paced play beside both renderers, repeated, with min / median / max:
//   - CPU cost of paced play: the menu, then level 1 (the level solver's
//     keys) at 1024 x 768 paced to the display (60 Hz where it reports no
//     rate), render scale 1: CPU seconds (user + system, from the child's
//     rusage) per second of play, start-up taken out by a one-frame run;
//   - the peak resident memory of that run;
//   - the replay it recorded, in KB per minute of play, and that of a minute
//     of fixed-step play (3600 frames of a sixtieth of a second);
//   - frames per second at render scale 3 (3072 x 2304 drawn), unpaced at a
//     fixed step, on two cores and on eight (the child's affinity, as
//     taskset sets it, and as many drawing threads: GLIDE3X_THREADS for the
//     Glide layer, LP_NUM_THREADS for Mesa's llvmpipe), and the
//     Glide / OpenGL ratio of each.
//
//   frames_bench [--repeat K] [--seconds S]
//
// With a display (DISPLAY) the children open real windows there, else they
// use SDL's offscreen driver. OpenGL runs on Mesa's software rasterizer.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/session_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenuFrames = 200;
constexpr int kScaleFrames = 40;
constexpr int kFixedMinuteFrames = 3600;
constexpr const char* kSixtieth = "0.016666666666666666";

// Render scale 3 is measured on this many cores each.
constexpr int kScaleCores[] = {2, 8};

struct Outcome {
    int exitCode = -1;
    double wall = 0;     // seconds
    double cpu = 0;      // user + system seconds
    long peakKiB = 0;
};

// Keeps the calling process to the first `cores` CPUs it may run on.
void KeepToCores(int cores)
{
    cpu_set_t allowed, kept;
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    sched_setaffinity(0, sizeof kept, &kept);
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// cores: the CPUs the child may use, 0 for all.
Outcome Run(const std::vector<std::string>& args, const Environment& env, const fs::path& log, int cores = 0)
{
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return out;
    if (pid == 0) {
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        if (cores > 0)
            KeepToCores(cores);
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    out.peakKiB = usage.ru_maxrss;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The solver's keys for level 1, after the menu's frames.
bool WriteSessionScript(const fs::path& dir, const fs::path& out)
{
    const fs::path log = dir / "levels.txt";
    if (Run({VORNA_BUILD_DIR "/vorna-levels", "--script", VORNA_BUILD_DIR "/data/ldata.txt"}, {}, log).exitCode != 0)
        return false;
    std::ofstream script(out);
    script << session_script::AfterMenu(ReadFile(log), kMenuFrames);
    return static_cast<bool>(script);
}

struct Bench {
    fs::path dir;
    fs::path script;
    bool display = false;

    Environment Env() const
    {
        const std::string home = (dir / "home").string();
        return {{"HOME", home},
                {"XDG_CONFIG_HOME", home + "/config"},
                {"XDG_DATA_HOME", home + "/data"},
                {"XDG_STATE_HOME", home + "/state"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"SDL_VIDEODRIVER", display ? "x11" : "offscreen"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"VORNA_NO_MESSAGE_BOX", "1"},
                {"VORNA_CLOCK_REPORT", "1"}};
    }

    // cores: as many CPUs and drawing threads, 0 for the machine's.
    Outcome Game(const std::string& renderer, std::vector<std::string> extra, int cores = 0) const
    {
        std::vector<std::string> args = {VORNA_BUILD_DIR "/vorna", "--no-setup", "--renderer", renderer, "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        Environment env = Env();
        if (cores > 0) {
            env.emplace_back("GLIDE3X_THREADS", std::to_string(cores));
            env.emplace_back("LP_NUM_THREADS", std::to_string(cores));
        }
        const Outcome o = Run(args, env, dir / "vorna.log", cores);
        if (o.exitCode != 0)
            std::fprintf(stderr, "frames_bench: vorna failed:\n%s", ReadFile(dir / "vorna.log").c_str());
        return o;
    }

    // The game clock of the last run, from its clock report.
    double GameSeconds() const
    {
        const std::string log = ReadFile(dir / "vorna.log");
        const size_t at = log.find("vorna: clock: game ");
        return at == std::string::npos ? 0.0 : std::atof(log.c_str() + at + 19);
    }
};

// KB a minute of the frames and keys of a replay whose play took `seconds`.
double ReplayKBPerMinute(const fs::path& replay, double seconds)
{
    std::error_code ec;
    const double bytes = static_cast<double>(fs::file_size(replay, ec));
    return seconds > 0 ? bytes / 1024.0 / (seconds / 60.0) : 0.0;
}

std::string ScaleFigure(const std::string& renderer, int cores)
{
    return renderer + " render scale 3 frames per second, " + std::to_string(cores) + " cores";
}

std::string Summary(std::vector<double> v, const char* format)
{
    if (v.empty())
        return "-";
    std::sort(v.begin(), v.end());
    char text[160];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(text, sizeof text, f.c_str(), v.front(), v[v.size() / 2], v.back());
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    int repeat = 3;
    int seconds = 20;
    for (int i = 1; i < argc; i += 2) {
        const int value = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
        if (std::strcmp(argv[i], "--repeat") == 0 && value >= 1) {
            repeat = value;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && value >= 2) {
            seconds = value;
        } else {
            std::fprintf(stderr, "usage: frames_bench [--repeat K] [--seconds S (2 or more)]\n");
            return 2;
        }
    }
    Bench b;
    b.dir = fs::temp_directory_path() / ("frames_bench." + std::to_string(getpid()));
    fs::create_directories(b.dir / "home");
    b.script = b.dir / "session.script";
    b.display = std::getenv("DISPLAY") != nullptr;
    if (!WriteSessionScript(b.dir, b.script)) {
        std::fprintf(stderr, "frames_bench: vorna-levels --script failed\n");
        return 1;
    }
    const int pacedFrames = seconds * 60;
    std::map<std::string, std::vector<double>> figures;
    for (int r = 0; r < repeat; ++r) {
        for (const char* renderer : {"glide", "opengl"}) {
            const std::string name = renderer;
            const fs::path replay = b.dir / (name + ".replay");
            const std::vector<std::string> paced = {"--resolution", "1024x768", "--script", b.script.string()};
            std::vector<std::string> one = paced, full = paced;
            one.insert(one.end(), {"--frames", "1"});
            full.insert(full.end(), {"--frames", std::to_string(pacedFrames), "--record", replay.string()});
            const Outcome start = b.Game(renderer, one);
            const Outcome play = b.Game(renderer, full);
            const double played = b.GameSeconds();
            const double cpuPerSecond = (play.cpu - start.cpu) / (play.wall - start.wall);
            figures[name + " CPU per second of paced play"].push_back(cpuPerSecond);
            figures[name + " peak resident MB"].push_back(static_cast<double>(play.peakKiB) / 1024.0);
            figures[name + " paced replay KB per minute"].push_back(ReplayKBPerMinute(replay, played));
            figures[name + " paced frames per second"].push_back(pacedFrames / played);

            b.Game(renderer, {"--fixed-step", kSixtieth, "--max-fps", "0", "--frames",
                              std::to_string(kFixedMinuteFrames), "--record", replay.string()});
            figures[name + " fixed-step replay KB per minute"].push_back(ReplayKBPerMinute(replay, 60.0));

            const std::vector<std::string> scaled = {"--resolution", "1024x768", "--render-scale", "3",
                                                     "--fixed-step", "0.02", "--script", b.script.string()};
            std::vector<std::string> scaledOne = scaled, scaledFull = scaled;
            scaledOne.insert(scaledOne.end(), {"--frames", "1"});
            scaledFull.insert(scaledFull.end(), {"--frames", std::to_string(kScaleFrames + 1)});
            for (const int cores : kScaleCores) {
                const Outcome a = b.Game(renderer, scaledOne, cores);
                const Outcome z = b.Game(renderer, scaledFull, cores);
                figures[ScaleFigure(name, cores)].push_back(kScaleFrames / (z.wall - a.wall));
            }
        }
        for (const int cores : kScaleCores) {
            const std::vector<double>& glide = figures[ScaleFigure("glide", cores)];
            const std::vector<double>& gl = figures[ScaleFigure("opengl", cores)];
            figures["render scale 3 Glide / OpenGL, " + std::to_string(cores) + " cores"].push_back(glide.back() /
                                                                                                  gl.back());
        }
    }
    std::printf("%d runs each (min / median / max), %s, %d s of paced play\n", repeat,
                b.display ? "windows on DISPLAY" : "offscreen", seconds);
    for (const auto& [name, values] : figures)
        std::printf("  %-55s %s\n", name.c_str(), Summary(values, "%.3f").c_str());
    fs::remove_all(b.dir);
    return 0;
}
