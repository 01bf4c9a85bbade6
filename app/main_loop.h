// The message loop: handles every waiting event, and when none is waiting
// and the window is active runs one frame.
#pragma once

#include <vector>

#include "app/command_line.h"
#include "app/key_script.h"

class Engine;

struct LoopControl {
    long frameLimit = 0;  // 0: until quit
    std::vector<ScriptEvent> script;
    std::vector<ScreenshotRequest> screenshots;
    bool unattended = false;  // keep running when the window loses focus
};

// Runs until SDL_QUIT (or the frame limit). Returns the exit code: 0, or 1
// when a requested screenshot could not be written.
int RunMainLoop(Engine& engine, const LoopControl& control);
