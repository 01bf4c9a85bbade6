#include "app/engine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/keyboard.h"
#include "app/renderer_plugin.h"
#include "app/resolution.h"
#include "app/texture_catalogue.h"
#include "kernel/object_registry.h"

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
        (void)res;
    }

    // 3. Key state.
    if (!InstallKeyboardHook())
        return false;

    // 4-5. Frame clock.
    counterFrequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    if (counterFrequency <= 0)
        return false;
    gameTime = 0.0f;

    // 6-7. Sound (its failure only makes the game silent).

    // 8-9. Renderer.
    if (!gfx.GFXInitialize())
        return false;
    if (!gfx.GFXOpenWindow(resolutionIndex, window, windowed))
        return false;

    // 10. Texture catalogue.
    if (!LoadTextureCatalogue())
        return false;

    // 11-18. The top-level tasks and their registry slots.
    const unsigned seed = randomSeed ? *randomSeed : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);

    // 19. Start-up music.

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
    (void)text;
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
    gfx.GFXShutdown();
    RemoveKeyboardHook();
}
