#include "app/engine.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "app/quit_request.h"
#include "app/saved/score_table.h"
#include "app/texture_catalogue.h"
#include "environment/scene_group.h"
#include "environment/text.h"
#include "frontend/credits_task.h"
#include "frontend/help_panel.h"
#include "frontend/hud_task.h"
#include "frontend/input_task.h"
#include "frontend/menu_task.h"
#include "frontend/notice_line.h"
#include "game/camera_task.h"
#include "game/game_world.h"
#include "kernel/game_random.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "plugins/common/resolution.h"
#include "scene/renderer_functions.h"
#include "scene/screen_rect.h"

namespace {

// One line on stderr naming the start-up step that failed and why; false.
bool StepFailed(const std::string& step, const std::string& why)
{
    std::fprintf(stderr, "vorna: cannot %s: %s\n", step.c_str(), why.c_str());
    return false;
}

// The plug-in's own reason for its last failure, where it gives one.
std::string PluginReason()
{
    const char* why = gfx.GFXLastError ? gfx.GFXLastError() : nullptr;
    return why && *why ? why : "the plug-in gives no reason";
}

std::string PluginName()
{
    const char* id = gfx.GFXGetID ? gfx.GFXGetID() : nullptr;
    return std::string("the ") + (id ? id : "") + " renderer";
}

}  // namespace

int Engine::FrameRate(double ms, int previous)
{
    if (!(ms > 0.0))
        return previous;
    const double rate = 1000.0 / ms;
    return rate >= 1e6 ? 1000000 : static_cast<int>(rate);
}

namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;

// Whole microseconds in `ticks` of a counter of `frequency` ticks a second,
// without overflow for years of ticks.
uint64_t WholeMicroseconds(uint64_t ticks, uint64_t frequency)
{
    return ticks / frequency * kMicrosecondsPerSecond + ticks % frequency * kMicrosecondsPerSecond / frequency;
}

}  // namespace

int64_t Engine::CountedMicroseconds(uint64_t ticks, int64_t frequency, uint64_t& measured)
{
    const uint64_t perSecond = static_cast<uint64_t>(frequency);
    const uint64_t before = WholeMicroseconds(measured, perSecond);
    measured += ticks;
    return static_cast<int64_t>(WholeMicroseconds(measured, perSecond) - before);
}

void Engine::AddTask(Task* task, int priority)
{
    task->SetPriority(priority);
    taskList.Insert(task);
}

bool Engine::Init(SDL_Window* window, int resolutionIndex, bool windowed)
{
    // 1-2. Projection and screen rectangle for the resolution; the polygon
    // renderer looks through the camera and viewport.
    if (IsValidResolutionIndex(resolutionIndex)) {
        const Resolution res = kResolutions[resolutionIndex];
        viewport.Setup(static_cast<float>(res.width), static_cast<float>(res.height), 85.0f);
        SetScreenRect(0.0f, 0.0f, static_cast<float>(res.width - 1), static_cast<float>(res.height - 1));
    }
    polygonRenderer.SetCamera(&camera);
    polygonRenderer.SetViewport(&viewport);

    // 3. Key state.
    if (!InstallKeyboardHook())
        return StepFailed("install the keyboard hook", "the key state cannot be watched");

    // 4-5. Frame clock.
    counterFrequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    if (counterFrequency <= 0)
        return StepFailed("start the frame clock", "the performance counter gives no frequency");
    gameTime = 0.0;

    // 6-7. Sound (its failure, which it reports itself, only makes the game
    // silent).
    sound.Init(window);
    ObjectRegistry::Set(SoundSystemSlot, &sound);

    // 8-9. Renderer.
    if (!gfx.GFXInitialize())
        return StepFailed("initialise " + PluginName(), PluginReason());
    if (!gfx.GFXOpenWindow(resolutionIndex, window, windowed)) {
        const std::string mode = std::string(ResolutionOrFirst(resolutionIndex).name) +
                                 (windowed ? " (windowed)" : " (full screen)");
        return StepFailed("open the window of " + PluginName() + " at " + mode, PluginReason());
    }

    // 10. Texture catalogue (it names what failed itself).
    if (!LoadTextureCatalogue())
        return false;

    // 11. The polygon renderer.
    ObjectRegistry::Set(PolygonRendererSlot, &polygonRenderer);

    // 12. Input task: the front end's mode, first of all tasks; its "Quit"
    // asks the main loop to stop.
    InputTask* input = new InputTask;
    input->SetQuitFunction(PostQuitRequest);
    ObjectRegistry::Set(InputTaskSlot, input);
    AddTask(input, 100);

    // 13. Game world, which reads the level file.
    GameWorld* world = new GameWorld(levelFile.c_str());
    world->SetFrontEnd(&input->state());
    ObjectRegistry::Set(GameWorldSlot, world);
    AddTask(world, 101);

    // 14. Camera task; the camera and viewport it moves.
    CameraTask* cameraTask = new CameraTask;
    cameraTask->SetFrontEnd(&input->state());
    ObjectRegistry::Set(CameraSlot, &camera);
    ObjectRegistry::Set(ViewportSlot, &viewport);
    ObjectRegistry::Set(CameraTaskSlot, cameraTask);
    AddTask(cameraTask, 102);

    // 15. Scene group with a random environment: the sky set takes the
    // first number drawn, the ground type the second.
    SceneGroup* sceneGroup = new SceneGroup;
    ObjectRegistry::Set(SceneGroupSlot, sceneGroup);
    usedSeed = randomSeed ? *randomSeed : static_cast<unsigned>(std::time(nullptr));
    SeedGameRandom(usedSeed);
    const int sky = GameRandom() % 4;
    const int ground = GameRandom() % 4;
    sceneGroup->SelectEnvironment(ground, sky);
    AddTask(sceneGroup, 200);

    // 16. Heads-up display, which also runs the level's objects.
    AddTask(new HudTask(kKeptScores), 210);

    // 17-18. Menu and credits, drawn over everything else.
    AddTask(new MenuTask, 500);
    AddTask(new CreditsTask, 501);

    // 19. Start-up music.
    sound.PlayMusic(4);

    fps = 1;
    return true;
}

void Engine::Frame()
{
    const Uint64 start = SDL_GetPerformanceCounter();
    gfx.GFXClearBuffer();
    taskList.Run(gameTime);
    DrawHelp();
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %i", fps);
    DrawString(text, 0.0f, 0.0f, 0.5f, kTextWhite);
    DrawNotice(lastFrameMs * 0.001);
    gfx.GFXSwapBuffer();
    const Uint64 end = SDL_GetPerformanceCounter();
    if (lastFrameEnd == 0)
        firstFrameStart = start;
    lastFrameEnd = end;

    double ms = fixedStepSeconds > 0.0
                    ? fixedStepSeconds * 1000.0
                    : static_cast<double>(CountedMicroseconds(end - start, counterFrequency, measuredTicks)) / 1000.0;
    if (nextFrameMs) {
        ms = *nextFrameMs;
        nextFrameMs.reset();
    }
    lastFrameMs = ms;
    fps = FrameRate(ms, fps);
    // The help panel pauses the game: its clock stands still under it.
    // Divided rather than multiplied by 0.001, so that a step such as 1/64 s
    // is added exactly.
    if (!HelpShown())
        gameTime += ms / 1000.0;
}

double Engine::RealSecondsOfFrames() const
{
    if (lastFrameEnd == 0 || counterFrequency <= 0)
        return 0.0;
    return static_cast<double>(lastFrameEnd - firstFrameStart) / static_cast<double>(counterFrequency);
}

void Engine::Shutdown()
{
    sound.Shutdown();
    gfx.GFXShutdown();
    RemoveKeyboardHook();
}
