// Frames per second of the whole game with each renderer plug-in: the real
// `vorna` plays one deterministic session (the menu's attract flight, then
// level 1 by the level solver's key script, at a fixed step) at 640 x 480,
// 800 x 600 and 1024 x 768, OpenGL in a window and in full screen, Glide in
// full screen (it has no window), and prints each frame rate with the
// Glide/OpenGL ratio measured in the same run. Glide runs three ways: as it
// presents by default (scaled into the window's surface by its own threads,
// each frame shown at the next swap while the next is drawn), with
// GLIDE3X_PRESENT_LAG=0 (each frame shown at its own swap), and as it
// presented before (that, through SDL's renderer: GLIDE3X_PRESENTER=renderer);
// "lag gain" and "vs before" are the default's frame rate over theirs.
//
// The frame loop's rate is (N - 1) / (time of an N-frame run - time of a
// one-frame run): start-up and shutdown cancel out, and both renderers are
// measured the same way. Start-up is the time of the one-frame run: start
// to the first presented frame, then exit.
//
//   game_fps [--cores N] [--repeat K] [--menu-frames M] [--resolutions LIST]
//
// --cores N runs every child on N of the CPUs this process may use; with a
// display (DISPLAY) the children open real windows there, else they use
// SDL's offscreen driver. OpenGL runs on Mesa's software rasterizer.
#include <sched.h>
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

// Frames of the level script: the level reaches its bonus screen by then.
constexpr int kLevelFrames = 560;
constexpr int kDefaultMenuFrames = 200;
constexpr const char* kFixedStep = "0.02";
constexpr const char* kSeed = "7";

struct Options {
    int cores = 0;  // 0: every CPU this process may use
    int repeat = 1;
    int menuFrames = kDefaultMenuFrames;
    std::vector<std::string> resolutions{"640x480", "800x600", "1024x768"};
};

// One way of running the game: a plug-in, a window mode and its settings.
struct Setup {
    std::string name;
    std::string renderer;
    bool windowed;
    std::vector<std::pair<std::string, std::string>> env;
};

const std::vector<Setup> kSetups = {
    {"OpenGL window", "opengl", true, {}},
    {"OpenGL full screen", "opengl", false, {}},
    {"Glide full screen", "glide", false, {{"GLIDE3X_PRESENT_LAG", "1"}}},
    {"Glide shown at swap", "glide", false, {{"GLIDE3X_PRESENT_LAG", "0"}}},
    {"Glide as before", "glide", false, {{"GLIDE3X_PRESENT_LAG", "0"}, {"GLIDE3X_PRESENTER", "renderer"}}},
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

bool ParsePositive(const char* text, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 1 || n > 100000)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (arg == "--cores" && ok)
            ok = ParsePositive(value, o.cores);
        else if (arg == "--repeat" && ok)
            ok = ParsePositive(value, o.repeat);
        else if (arg == "--menu-frames" && ok)
            ok = ParsePositive(value, o.menuFrames);
        else if (arg == "--resolutions" && ok)
            o.resolutions = Split(value, ',');
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: game_fps [--cores N] [--repeat K] [--menu-frames M] [--resolutions 640x480,...]\n");
            return false;
        }
        ++i;
    }
    return true;
}

// The CPUs a child may run on: the first `cores` of this process's own.
bool ChildCpus(int cores, cpu_set_t& set)
{
    cpu_set_t own;
    if (sched_getaffinity(0, sizeof own, &own) != 0)
        return false;
    if (cores == 0 || cores >= CPU_COUNT(&own)) {
        set = own;
        return true;
    }
    CPU_ZERO(&set);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &own)) {
            CPU_SET(cpu, &set);
            ++taken;
        }
    return true;
}

struct Child {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string logFile;
    const cpu_set_t* cpus = nullptr;
};

// Runs the child to its end; returns its exit code (-1 when it could not
// start or was killed) and the wall time it took.
int Run(const Child& c, double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (c.cpus)
            sched_setaffinity(0, sizeof *c.cpus, c.cpus);
        for (const auto& [name, value] : c.env)
            setenv(name.c_str(), value.c_str(), 1);
        if (!std::freopen(c.logFile.c_str(), "w", stdout) || !std::freopen(c.logFile.c_str(), "a", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The solver's script for level 1 with every frame moved `menuFrames` later,
// so the menu's attract flight plays first.
bool WriteSessionScript(const fs::path& dir, int menuFrames, const fs::path& out)
{
    Child c;
    c.args = {VORNA_BUILD_DIR "/vorna-levels", "--script", VORNA_BUILD_DIR "/data/ldata.txt"};
    c.logFile = (dir / "levels.txt").string();
    double unused = 0;
    if (Run(c, unused) != 0) {
        std::fprintf(stderr, "game_fps: vorna-levels --script failed:\n%s", ReadFile(c.logFile).c_str());
        return false;
    }
    std::ofstream script(out);
    script << session_script::AfterMenu(ReadFile(c.logFile), menuFrames);
    return static_cast<bool>(script);
}

struct Session {
    fs::path dir;
    fs::path script;
    int frames;
    cpu_set_t cpus;
    bool display;
};

Child GameChild(const Session& s, const Setup& setup, const std::string& resolution, int frames)
{
    Child c;
    c.args = {VORNA_BUILD_DIR "/vorna", "--no-setup", "--renderer", setup.renderer, "--resolution", resolution,
              "--fixed-step", kFixedStep, "--seed", kSeed, "--frames", std::to_string(frames),
              "--script", s.script.string()};
    if (setup.windowed)
        c.args.push_back("--windowed");
    const std::string home = (s.dir / "home").string();
    c.env = {{"HOME", home},
             {"XDG_CONFIG_HOME", home + "/config"},
             {"XDG_DATA_HOME", home + "/data"},
             {"XDG_STATE_HOME", home + "/state"},
             {"XDG_CACHE_HOME", home + "/cache"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"SDL_VIDEODRIVER", s.display ? "x11" : "offscreen"},
             {"LIBGL_ALWAYS_SOFTWARE", "1"},
             {"VORNA_NO_MESSAGE_BOX", "1"}};
    c.env.insert(c.env.end(), setup.env.begin(), setup.env.end());
    c.logFile = (s.dir / "vorna.log").string();
    c.cpus = &s.cpus;
    return c;
}

struct Figures {
    double fps = 0;
    double startup = 0;
};

bool Measure(const Session& s, const Setup& setup, const std::string& resolution, Figures& f)
{
    double one = 0, all = 0;
    const Child first = GameChild(s, setup, resolution, 1);
    const Child whole = GameChild(s, setup, resolution, s.frames);
    if (Run(first, one) != 0 || Run(whole, all) != 0) {
        std::fprintf(stderr, "game_fps: %s at %s failed:\n%s", setup.name.c_str(), resolution.c_str(),
                     ReadFile(first.logFile).c_str());
        return false;
    }
    f.startup = one;
    f.fps = all > one ? (s.frames - 1) / (all - one) : 0;
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every figure of every repeat, by setup and resolution.
using Samples = std::map<std::pair<std::string, std::string>, std::vector<Figures>>;

double MedianOf(const std::vector<Figures>& runs, double Figures::*field)
{
    std::vector<double> values;
    for (const Figures& f : runs)
        values.push_back(f.*field);
    return Median(values);
}

// The Glide/OpenGL ratio of each repeat (measured side by side), then their median.
double MedianRatio(const std::vector<Figures>& glide, const std::vector<Figures>& opengl)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < glide.size() && i < opengl.size(); ++i)
        ratios.push_back(opengl[i].fps > 0 ? glide[i].fps / opengl[i].fps : 0);
    return Median(ratios);
}

void PrintTable(const Options& o, const Samples& samples)
{
    std::printf("\n%-10s %14s %14s %14s %14s %14s %12s %12s %9s %9s\n", "", "OpenGL window", "OpenGL full",
                "Glide full", "Glide at swap", "Glide before", "Glide/GL win", "Glide/GL full", "lag gain",
                "vs before");
    for (const std::string& res : o.resolutions) {
        const auto& window = samples.at({kSetups[0].name, res});
        const auto& full = samples.at({kSetups[1].name, res});
        const auto& glide = samples.at({kSetups[2].name, res});
        const auto& atSwap = samples.at({kSetups[3].name, res});
        const auto& before = samples.at({kSetups[4].name, res});
        std::printf("%-10s %10.1f fps %10.1f fps %10.1f fps %10.1f fps %10.1f fps %11.2fx %11.2fx %8.2fx %8.2fx\n",
                    res.c_str(), MedianOf(window, &Figures::fps), MedianOf(full, &Figures::fps),
                    MedianOf(glide, &Figures::fps), MedianOf(atSwap, &Figures::fps), MedianOf(before, &Figures::fps),
                    MedianRatio(glide, window), MedianRatio(glide, full), MedianRatio(glide, atSwap),
                    MedianRatio(glide, before));
    }
    std::printf("\nstart-up to the first presented frame (and exit), seconds:\n");
    for (const std::string& res : o.resolutions) {
        std::printf("%-10s", res.c_str());
        for (const Setup& setup : kSetups)
            std::printf("  %s %.3f", setup.name.c_str(), MedianOf(samples.at({setup.name, res}), &Figures::startup));
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o))
        return 2;
    Session s;
    s.dir = fs::temp_directory_path() / ("vorna-game-fps-" + std::to_string(getpid()));
    fs::create_directories(s.dir / "home");
    s.script = s.dir / "session.script";
    s.frames = o.menuFrames + kLevelFrames;
    const char* display = std::getenv("DISPLAY");
    s.display = display && *display;
    if (!ChildCpus(o.cores, s.cpus) || !WriteSessionScript(s.dir, o.menuFrames, s.script)) {
        fs::remove_all(s.dir);
        return 1;
    }
    std::printf("game_fps: %d frames (%d of the menu, then level 1) at a fixed step of %s s, %s, on %d CPU%s, "
                "%d repeat%s\n",
                s.frames, o.menuFrames, kFixedStep, s.display ? "X display" : "offscreen driver", CPU_COUNT(&s.cpus),
                CPU_COUNT(&s.cpus) == 1 ? "" : "s", o.repeat, o.repeat == 1 ? "" : "s");
    Samples samples;
    bool ok = true;
    for (int r = 0; r < o.repeat && ok; ++r)
        for (const std::string& res : o.resolutions)
            for (const Setup& setup : kSetups) {
                Figures f;
                ok = ok && Measure(s, setup, res, f);
                samples[{setup.name, res}].push_back(f);
                if (ok)
                    std::printf("  run %d  %-9s %-19s %7.1f fps  start-up %.3f s\n", r + 1, res.c_str(),
                                setup.name.c_str(), f.fps, f.startup);
                std::fflush(stdout);
            }
    if (ok)
        PrintTable(o, samples);
    fs::remove_all(s.dir);
    return ok ? 0 : 1;
}
