// The soak: the real engine with a real renderer plug-in and the sound
// system, fed random keys (seeded) at a fixed frame step for a given number
// of frames. Every new game and restart begins on the next level in turn, so
// a long run plays every level of the level file many times, and the menus,
// the quit question and the level screens in between. After every --every
// frames it prints the frames run, the seconds taken and the resident memory
// (VmRSS), which must stay flat. Not a test: it prints figures.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "app/engine.h"
#include "app/main_window.h"
#include "app/plugin/renderer_plugin.h"
#include "bench/soak/soak_options.h"
#include "frontend/input_task.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "plugins/common/resolution.h"

namespace fs = std::filesystem;

namespace {

constexpr int kResolutionIndex = 0;  // 640 x 480, the smallest
// One frame in this many changes a key: a few key changes a second.
constexpr unsigned kKeyChangeOdds = 6;
// One key change in this many lets the key go up rather than down.
constexpr unsigned kKeyUpOdds = 3;

// Mostly arrows; now and then the keys of the menus, the mini-map and the
// quit question.
constexpr int kKeys[] = {Vk::Left,  Vk::Right, Vk::Up,     Vk::Down, Vk::Left,  Vk::Right, Vk::Up,  Vk::Down,
                         Vk::Left,  Vk::Right, Vk::Up,     Vk::Down, Vk::Enter, Vk::Space, Vk::Tab, 'N',
                         Vk::Left,  Vk::Right, Vk::Up,     Vk::Down, Vk::Enter, Vk::Escape, 'Y',    Vk::Up};

// Resident memory of this process in KiB, from /proc (0 where there is none).
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

fs::path ExecutableFolder()
{
    char* base = SDL_GetBasePath();
    fs::path folder = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return folder;
}

// What the run has seen so far, for the report lines.
struct Coverage {
    std::set<int> levelsPlayed;
    long levelStarts = 0;
    long newGames = 0;
    long menuFrames = 0;
};

// Random key changes and the level of every new start; counts what it sees.
class Player {
public:
    explicit Player(unsigned seed) : random(seed) {}

    // Outside a game the world waits on LoadLevel with the first level; the
    // frame that starts a game (or a restart) builds whichever level is set.
    void BeforeFrame(GameWorld& world, const InputTask& input)
    {
        if (random() % kKeyChangeOdds == 0)
            KeyboardEvent(kKeys[random() % std::size(kKeys)], random() % kKeyUpOdds != 0);
        if (input.mode() != InGame)
            ++coverage.menuFrames;
        loading = world.state() == LoadLevel;
        if (loading && world.levelCount() > 0)
            world.SetLevelIndex(static_cast<int>(nextLevel % world.levelCount()));
    }

    void AfterFrame(const GameWorld& world, const InputTask& input)
    {
        const bool inGame = input.mode() == InGame;
        if (loading && world.state() != LoadLevel) {
            coverage.levelsPlayed.insert(world.levelNumber());
            ++coverage.levelStarts;
            ++nextLevel;
        }
        if (inGame && !wasInGame)
            ++coverage.newGames;
        wasInGame = inGame;
    }

    Coverage coverage;

private:
    std::mt19937 random;
    long nextLevel = 0;
    bool loading = false;
    bool wasInGame = false;
};

void Report(long frame, double seconds, const Coverage& c)
{
    std::printf("frames %9ld  seconds %8.1f  VmRSS %7ld KiB  levels played %2zu  level starts %6ld  games %5ld  "
                "menu frames %8ld\n",
                frame, seconds, ResidentKiB(), c.levelsPlayed.size(), c.levelStarts, c.newGames, c.menuFrames);
    std::fflush(stdout);
}

// Window, plug-in and engine up; the frames; everything down again.
int Soak(const SoakOptions& options)
{
    const fs::path dataDir = options.dataDir.empty() ? fs::path(VORNA_SOAK_DATA_DIR) : fs::absolute(options.dataDir);
    const fs::path plugin = ExecutableFolder() / RendererPluginFileName(options.rendererIndex);
    std::error_code ec;
    fs::current_path(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "vorna_soak: cannot enter the data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string error;
    if (!LoadRendererPlugin(plugin.string(), error)) {
        std::fprintf(stderr, "vorna_soak: %s\n", error.c_str());
        return 1;
    }
    const Resolution res = kResolutions[kResolutionIndex];
    const bool opengl = options.rendererIndex == kOpenGLRenderer;
    SDL_Window* window = CreateMainWindow(res.width, res.height, opengl, opengl);
    if (!window) {
        std::fprintf(stderr, "vorna_soak: cannot create the window: %s\n", SDL_GetError());
        UnloadRendererPlugin();
        return 1;
    }
    gfx.GFXActivate();
    auto engine = std::make_unique<Engine>();
    engine->SetFixedStep(options.stepSeconds);
    engine->SetRandomSeed(options.seed);
    int code = 0;
    if (!engine->Init(window, kResolutionIndex, opengl)) {
        std::fprintf(stderr, "vorna_soak: the engine did not start\n");
        code = 1;
    } else {
        GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
        const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
        Player player(options.seed);
        const auto start = std::chrono::steady_clock::now();
        Report(0, 0.0, player.coverage);
        for (long frame = 1; frame <= options.frames; ++frame) {
            // Window events (and the quit that the menu's quit sends) are
            // taken and dropped: the soak ends only after its frames.
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            player.BeforeFrame(*world, *input);
            engine->Frame();
            player.AfterFrame(*world, *input);
            if (frame % options.every == 0 || frame == options.frames)
                Report(frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                       player.coverage);
        }
    }
    engine->Shutdown();
    UnloadRendererPlugin();
    engine.reset();
    SDL_DestroyWindow(window);
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    SoakOptions options;
    std::string error;
    if (!ParseSoakOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vorna_soak: %s\n%s", error.c_str(), SoakUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(SoakUsage(), stdout);
        return 0;
    }
    // Headless unless a display is there; silent output unless a driver is named.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VORNA_NO_MESSAGE_BOX", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vorna_soak: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    const int code = Soak(options);
    SDL_Quit();
    return code;
}
