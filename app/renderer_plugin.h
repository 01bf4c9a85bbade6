// The renderer plug-in binding: one process-wide table of the 24 entry
// points, filled by name from the loaded library. Every renderer call of the
// game goes through `gfx`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/common/gfx_api.h"

struct RendererFunctions {
#define VORNA_GFX_TABLE_ENTRY(name, result, params, args) name##Fn name = nullptr;
    VORNA_GFX_FUNCTIONS(VORNA_GFX_TABLE_ENTRY)
#undef VORNA_GFX_TABLE_ENTRY
    // Optional; null when the plug-in does not provide it.
    GfxSaveScreenshotFn GFXSaveScreenshot = nullptr;
};

extern RendererFunctions gfx;

// Plug-in file for a renderer index: 0 Glide, 1 OpenGL; null for any other.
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
