// A real renderer plug-in, loaded from its file through the game's own
// binding, with a window and its texture tables ready, the way the game
// starts it. Headless: the Glide plug-in draws into memory under any video
// driver, the OpenGL plug-in gets its context from the offscreen driver
// (or the display the environment names).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/plugin/renderer_plugin.h"

enum class Renderer { Glide, OpenGL };
const char* RendererName(Renderer renderer);

class PluginSession {
public:
    PluginSession() = default;
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    // False with `error` when SDL, the window, the plug-in or its start fails.
    bool Open(Renderer renderer, int textureCount = 38, int styleCount = 40);
    std::string error;

private:
    SDL_Window* window = nullptr;
    bool sdlStarted = false;
    bool loaded = false;
    bool opened = false;
};

// Loads a path through a writable copy (the plug-in may lower-case it).
bool LoadTextureFile(int slot, const std::string& path);

// Four corners of an axis-aligned rectangle; u, v over 0..256 (times q when
// `perspective`).
std::vector<GfxVertex> Quad(float x0, float y0, float x1, float y1, float q, bool perspective);
