// The renderer plug-in binding: finds the plug-in's library, loads it and
// fills the renderer's function table `gfx` by name from it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scene/renderer_functions.h"

// Plug-in file for a renderer index (kGlideRenderer, kOpenGLRenderer); null
// for any other.
const char* RendererPluginFileName(int rendererIndex);

// The path of `fileName` in the first of `folders` that holds such a file;
// empty when none does.
std::string FindRendererPlugin(const std::string& fileName, const std::vector<std::filesystem::path>& folders);

// Loads the library at `path` and binds all 24 names (every lookup is made).
// False when the library cannot be loaded or lacks any name; the library is
// then released, the table is left empty, and `error` says why.
bool LoadRendererPlugin(const std::string& path, std::string& error);

// Releases the library and empties the table.
void UnloadRendererPlugin();
