// The three choices made at start (setup window or command line); they hold
// for the whole run.
#pragma once

// The renderers by renderer index, and the names the command line and the
// settings file give them.
constexpr int kGlideRenderer = 0;
constexpr int kOpenGLRenderer = 1;
constexpr int kRendererCount = 2;
inline constexpr const char* kRendererNames[kRendererCount] = {"glide", "opengl"};

struct StartupSettings {
    int rendererIndex = kGlideRenderer;
    int resolutionIndex = 0;  // an index of kResolutions
    bool windowed = false;
};
