#include "app/main_loop.h"

#include <SDL.h>

#include <cstdio>

#include "app/engine.h"
#include "app/keyboard.h"
#include "app/renderer_plugin.h"
#include "app/sdl_key_map.h"

namespace {

// Scripted keys travel as user events so that they take the same path as
// real ones, in order with them.
Uint32 scriptEventType = 0;

void PushScriptEvent(const ScriptEvent& event)
{
    SDL_Event e{};
    if (event.type == ScriptEvent::QuitEvent) {
        e.type = SDL_QUIT;
    } else {
        e.type = scriptEventType;
        e.user.code = event.virtualKey;
        e.user.data1 = event.type == ScriptEvent::KeyDownEvent ? &e : nullptr;  // non-null: pressed
    }
    SDL_PushEvent(&e);
}

void HandleWindowEvent(const SDL_WindowEvent& e, bool& appActive, bool unattended)
{
    if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        gfx.GFXActivate();
        appActive = true;
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && !unattended) {
        gfx.GFXDeActivate();
        appActive = false;
    }
}

void HandleEvent(const SDL_Event& e, bool& appActive, bool unattended)
{
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        const int vk = VirtualKeyFromSdl(e.key.keysym.sym);
        if (vk >= 0)
            KeyboardEvent(vk, e.type == SDL_KEYDOWN);
    } else if (e.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(e.window, appActive, unattended);
    } else if (scriptEventType != 0 && e.type == scriptEventType) {
        KeyboardEvent(e.user.code, e.user.data1 != nullptr);
    }
}

bool SaveScreenshots(const LoopControl& control, long frame)
{
    bool ok = true;
    for (const ScreenshotRequest& shot : control.screenshots) {
        if (shot.frame != frame)
            continue;
        if (!gfx.GFXSaveScreenshot) {
            std::fprintf(stderr, "vorna: this renderer cannot save screenshots (%s)\n", shot.path.c_str());
            ok = false;
        } else if (!gfx.GFXSaveScreenshot(shot.path.c_str())) {
            std::fprintf(stderr, "vorna: cannot write screenshot %s\n", shot.path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int RunMainLoop(Engine& engine, const LoopControl& control)
{
    if (scriptEventType == 0)
        scriptEventType = SDL_RegisterEvents(1);
    bool appActive = true;
    long frame = 0;
    long scriptedFrame = 0;  // the last frame whose script events are queued
    size_t nextScript = 0;
    int exitCode = 0;

    for (;;) {
        SDL_Event e;
        if (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                break;
            HandleEvent(e, appActive, control.unattended);
            continue;
        }
        if (!appActive) {
            SDL_WaitEventTimeout(nullptr, 20);
            continue;
        }
        if (scriptedFrame < frame + 1) {
            scriptedFrame = frame + 1;
            bool queued = false;
            for (; nextScript < control.script.size() && control.script[nextScript].frame <= scriptedFrame; ++nextScript) {
                PushScriptEvent(control.script[nextScript]);
                queued = true;
            }
            if (queued)
                continue;  // handle them before the frame runs
        }
        engine.Frame();
        ++frame;
        if (!SaveScreenshots(control, frame))
            exitCode = 1;
        if (control.frameLimit > 0 && frame >= control.frameLimit)
            break;
    }
    return exitCode;
}
