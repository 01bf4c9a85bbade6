#include "app/main_loop.h"

#include <SDL.h>

#include <cstdio>

#include "app/engine.h"
#include "app/keys/game_controller.h"
#include "app/keys/key_bindings.h"
#include "app/keys/key_router.h"
#include "app/keys/replay_recorder.h"
#include "app/keys/sdl_key_map.h"
#include "app/saved/kept_settings.h"
#include "app/saved/screenshot_key.h"
#include "app/window_mode.h"
#include "frontend/input_task.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "scene/renderer_functions.h"

namespace {

enum class LoopTurn { Handled, Idle, Frame, Finished };

// Scripted keys travel as user events so that they take the same path as
// real ones, in order with them.
Uint32 scriptEventType = 0;

// SDL's queue holds 65535 events; a script may give one frame many more.
// They go in batches well below that, each handled before the next is
// queued, so none is lost.
constexpr size_t kScriptEventBatch = 4096;

// False when SDL's queue refuses the event.
bool PushScriptEvent(const ScriptEvent& event)
{
    SDL_Event e{};
    if (event.type == ScriptEvent::QuitEvent) {
        e.type = SDL_QUIT;
    } else {
        e.type = scriptEventType;
        e.user.code = event.virtualKey;
        e.user.data1 = event.type == ScriptEvent::KeyDownEvent ? &e : nullptr;  // non-null: pressed
    }
    return SDL_PushEvent(&e) >= 0;  // 0: taken by an event filter
}

bool QuitQuestionShown()
{
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    return input && input->mode() == QuitQuestion;
}

// What the loop keeps between events and frames.
struct Loop {
    explicit Loop(const LoopControl& c) : control(c) {}

    const LoopControl& control;
    KeyRouter router;
    bool appActive = true;
    long frame = 0;          // frames run so far
    long scriptedFrame = 0;  // the last frame whose scripted steps are queued
    size_t nextScript = 0;
    size_t nextControllerStep = 0;
    bool scriptAltHeld = false;  // Alt as the script has it
    bool scriptLost = false;     // SDL refused a scripted event into an empty queue

    bool Replaying() const
    {
        return control.replayFrameMs && frame < static_cast<long>(control.replayFrameMs->size());
    }

    // The game's key that a typed key stands for, by the player's keys.
    int GameKeyFor(int virtualKey) const
    {
        return virtualKey >= 0 && control.keys ? control.keys->GameKeyFor(virtualKey) : virtualKey;
    }

    void HandleWindowEvent(const SDL_WindowEvent& e)
    {
        if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            gfx.GFXActivate();
            appActive = true;
        } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && !control.unattended) {
            gfx.GFXDeActivate();
            appActive = false;
        }
    }

    void HandleEvent(const SDL_Event& e)
    {
        const bool live = !Replaying();
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            const int vk = GameKeyFor(VirtualKeyFromSdl(e.key.keysym.sym));
            if (vk >= 0)
                router.Route(vk, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_ALT) != 0, e.key.repeat != 0,
                             frame + 1, live);
        } else if (e.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(e.window);
        } else if (scriptEventType != 0 && e.type == scriptEventType) {
            const bool pressed = e.user.data1 != nullptr;
            if (e.user.code == Vk::Alt)
                scriptAltHeld = pressed;
            // A script types keys; a replay holds the game's keys already.
            const int vk = live ? GameKeyFor(e.user.code) : e.user.code;
            router.Route(vk, pressed, scriptAltHeld, false, frame + 1);
        } else {
            std::vector<ControllerKey> keys;
            HandleControllerEvent(e, QuitQuestionShown() ? ControllerScreen::QuitQuestion : ControllerScreen::Game, keys);
            for (const ControllerKey& key : keys)
                router.Route(key.virtualKey, key.pressed, false, false, frame + 1, live);
        }
    }

    // Queues the next batch of the script's events for the next frame (the
    // queue is empty when this runs) and, once per frame, works the virtual
    // controller; true when anything was done, so that the events it makes
    // are handled before the frame runs and the rest of the script's are
    // queued.
    bool QueueScriptedSteps()
    {
        bool queued = false;
        if (scriptedFrame < frame + 1) {
            scriptedFrame = frame + 1;
            const std::vector<VirtualControllerStep>& steps = control.controllerSteps;
            const size_t first = nextControllerStep;
            while (nextControllerStep < steps.size() && steps[nextControllerStep].frame <= scriptedFrame)
                ++nextControllerStep;
            if (nextControllerStep > first) {
                ApplyVirtualControllerSteps(steps.data() + first, nextControllerStep - first);
                queued = true;
            }
        }
        for (size_t batch = 0; batch < kScriptEventBatch && nextScript < control.script.size() &&
                               control.script[nextScript].frame <= scriptedFrame;
             ++batch, ++nextScript) {
            if (!PushScriptEvent(control.script[nextScript])) {
                if (batch == 0) {
                    std::fprintf(stderr, "vorna: cannot queue the script's events of frame %ld: %s\n", scriptedFrame,
                                 SDL_GetError());
                    scriptLost = true;
                }
                return true;  // what is queued goes first; the rest follows
            }
            queued = true;
        }
        return queued;
    }

    bool SaveScreenshots() const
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

    // One turn: an event handled, the script's next steps queued, or one
    // frame run; Idle when inactive with nothing to do.
    LoopTurn Turn(Engine& engine, int& exitCode)
    {
        SDL_Event e;
        if (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                return LoopTurn::Finished;
            HandleEvent(e);
            return LoopTurn::Handled;
        }
        if (!appActive)
            return LoopTurn::Idle;
        if (QueueScriptedSteps()) {
            if (scriptLost) {
                exitCode = 1;
                return LoopTurn::Finished;
            }
            return LoopTurn::Handled;  // handle them before the frame runs
        }
        RunFrame(engine);
        if (!SaveScreenshots())
            exitCode = 1;
        if (control.frameLimit > 0 && frame >= control.frameLimit)
            return LoopTurn::Finished;
        return LoopTurn::Frame;
    }

    void RunFrame(Engine& engine)
    {
        const bool replayed = Replaying();
        if (replayed)
            engine.SetNextFrameMs((*control.replayFrameMs)[static_cast<size_t>(frame)]);
        engine.Frame();
        ++frame;
        if (control.recorder)
            control.recorder->Frame(frame, engine.LastFrameMs());
        if (replayed && !Replaying())
            ResetKeyState();  // the replay is over: the keys are the player's
        if (control.settings)
            control.settings->AfterFrame();
    }
};

void PrepareLoop(Loop& loop)
{
    if (scriptEventType == 0)
        scriptEventType = SDL_RegisterEvents(1);
    loop.router.SetActions(ToggleFullScreen, SaveScreenshotNow);
    loop.router.SetRecorder(loop.control.recorder);
}

}  // namespace

int RunMainLoop(Engine& engine, const LoopControl& control)
{
    Loop loop(control);
    PrepareLoop(loop);
    int exitCode = 0;
    for (;;) {
        const LoopTurn turn = loop.Turn(engine, exitCode);
        if (turn == LoopTurn::Finished)
            break;
        if (turn == LoopTurn::Idle)
            SDL_WaitEventTimeout(nullptr, 20);
    }
    return exitCode;
}

struct MainLoopSteps {
    MainLoopSteps(Engine& e, const LoopControl& control) : engine(e), loop(control) {}
    Engine& engine;
    Loop loop;
    int exitCode = 0;
};

MainLoopSteps* BeginMainLoop(Engine& engine, const LoopControl& control)
{
    auto* steps = new MainLoopSteps(engine, control);
    PrepareLoop(steps->loop);
    return steps;
}

bool StepMainLoop(MainLoopSteps*& steps, int& exitCode)
{
    for (;;) {
        const LoopTurn turn = steps->loop.Turn(steps->engine, steps->exitCode);
        if (turn == LoopTurn::Frame || turn == LoopTurn::Idle)
            return true;
        if (turn == LoopTurn::Finished) {
            exitCode = steps->exitCode;
            delete steps;
            steps = nullptr;
            return false;
        }
    }
}
