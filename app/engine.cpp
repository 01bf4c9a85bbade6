#include "app/engine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "app/keyboard.h"
#include "app/renderer_plugin.h"
#include "app/resolution.h"
#include "frontend/scene_group.h"
#include "frontend/credits_task.h"
#include "frontend/input_task.h"
#include "frontend/menu_task.h"
#include "frontend/text.h"
#include "kernel/object_registry.h"
#include "scene/camera_task.h"
#include "scene/screen_rect.h"

int Engine::FrameRate(double ms, int previous)
{
    if (!(ms > 0.0))
        return previous;
    const double rate = 1000.0 / ms;
    return rate >= 1e6 ? 1000000 : static_cast<int>(rate);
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
        return false;

    // 4-5. Frame clock.
    counterFrequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    if (counterFrequency <= 0)
        return false;
    gameTime = 0.0f;

    // 6-7. Sound (its failure only makes the game silent).
    sound.Init(window);
    ObjectRegistry::Set(SoundSystemSlot, &sound);

    // 8-9. Renderer.
    if (!gfx.GFXInitialize())
        return false;
    if (!gfx.GFXOpenWindow(resolutionIndex, window, windowed))
        return false;

    // 10. Texture catalogue.

    // 11-18. The top-level tasks and their registry slots.
    const unsigned seed = randomSeed ? *randomSeed : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);

    // 11. The polygon renderer.
    ObjectRegistry::Set(PolygonRendererSlot, &polygonRenderer);

    // 12. Input task: the front end's mode, first of all tasks.
    if (InputTask* input = new (std::nothrow) InputTask) {
        ObjectRegistry::Set(InputTaskSlot, input);
        input->SetPriority(100);
        if (!taskList.Insert(input)) {
            ObjectRegistry::Set(InputTaskSlot, nullptr);
            delete input;
        }
    }

    // 14. Camera task; the camera and viewport it moves.
    if (CameraTask* cameraTask = new (std::nothrow) CameraTask) {
        ObjectRegistry::Set(CameraSlot, &camera);
        ObjectRegistry::Set(ViewportSlot, &viewport);
        ObjectRegistry::Set(CameraTaskSlot, cameraTask);
        cameraTask->SetPriority(102);
        if (!taskList.Insert(cameraTask)) {
            ObjectRegistry::Set(CameraTaskSlot, nullptr);
            delete cameraTask;
        }
    }

    // 15. Scene group with a random environment: the sky set takes the
    // first number drawn, the ground type the second.
    if (SceneGroup* sceneGroup = new (std::nothrow) SceneGroup) {
        ObjectRegistry::Set(SceneGroupSlot, sceneGroup);
        sceneGroup->SetPriority(200);
        const int sky = std::rand() % 4;
        const int ground = std::rand() % 4;
        sceneGroup->SelectEnvironment(ground, sky);
        if (!taskList.Insert(sceneGroup)) {
            ObjectRegistry::Set(SceneGroupSlot, nullptr);
            delete sceneGroup;
        }
    }

    // 17-18. Menu and credits, drawn over everything else.
    if (MenuTask* menu = new (std::nothrow) MenuTask) {
        menu->SetPriority(500);
        if (!taskList.Insert(menu))
            delete menu;
    }
    if (CreditsTask* credits = new (std::nothrow) CreditsTask) {
        credits->SetPriority(501);
        if (!taskList.Insert(credits))
            delete credits;
    }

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
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %i", fps);
    DrawString(text, 0.0f, 0.0f, 0.5f, 255.0f, 255.0f, 255.0f);
    gfx.GFXSwapBuffer();
    const Uint64 end = SDL_GetPerformanceCounter();

    const double ms = fixedStepSeconds > 0.0
                          ? fixedStepSeconds * 1000.0
                          : static_cast<double>(end - start) * 1000.0 / static_cast<double>(counterFrequency);
    fps = FrameRate(ms, fps);
    gameTime += static_cast<float>(ms * 0.001);
}

void Engine::Shutdown()
{
    sound.Shutdown();
    gfx.GFXShutdown();
    RemoveKeyboardHook();
}
