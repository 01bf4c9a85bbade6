// The three choices made at start (setup window or command line); they hold
// for the whole run.
#pragma once

struct StartupSettings {
    int rendererIndex = 0;    // 0 Glide, 1 OpenGL
    int resolutionIndex = 0;  // 0 640x480, 1 800x600, 2 1024x768
    bool windowed = false;
};
