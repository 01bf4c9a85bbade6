// The message loop: handles every waiting event, and when none is waiting
// and the window is active runs one frame.
#pragma once

#include <vector>

#include "app/command_line.h"
#include "app/keys/key_script.h"
#include "app/keys/virtual_controller.h"

class Engine;
class ReplayRecorder;
class SettingsKeeper;

class KeyBindings;

struct LoopControl {
    long frameLimit = 0;  // 0: until quit
    std::vector<ScriptEvent> script;
    std::vector<ScreenshotRequest> screenshots;
    bool unattended = false;  // keep running when the window loses focus
    // A replay: the durations of its frames from frame 1 (its keys are in
    // `script`). Until its last frame has run, the keyboard and controllers
    // work only the program's own keys; then the key table is cleared and
    // the game is the player's.
    const std::vector<double>* replayFrameMs = nullptr;
    std::vector<VirtualControllerStep> controllerSteps;
    ReplayRecorder* recorder = nullptr;   // when recording
    SettingsKeeper* settings = nullptr;   // told after every frame
    // The player's keys: what a typed or scripted key stands for (a
    // replay's keys are the game's keys already).
    const KeyBindings* keys = nullptr;
};

// Runs until SDL_QUIT (or the frame limit). Returns the exit code: 0, or 1
// when a requested screenshot could not be written.
int RunMainLoop(Engine& engine, const LoopControl& control);

// The same loop a turn at a time, for a host that calls back once a frame
// (the browser) instead of letting it block.
struct MainLoopSteps;
MainLoopSteps* BeginMainLoop(Engine& engine, const LoopControl& control);
// Handles the waiting events and runs at most one frame. False once the
// loop has ended: `exitCode` is then set and `steps` freed and null.
bool StepMainLoop(MainLoopSteps*& steps, int& exitCode);
