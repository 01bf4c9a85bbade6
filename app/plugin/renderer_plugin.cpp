/*
 * Maps a renderer index to a file name, finds that file and binds its functions by name into gfx.
 * LoadRendererPlugin checks the file before loading it, fills a local table, and sets gfx and
 * pluginHandle only once the required names are all found. The two belong together:
 * UnloadRendererPlugin must run before another load, which would overwrite the handle, and
 * pointers copied from gfx must not be called after it.
 */
#include "app/plugin/renderer_plugin.h"

#include <SDL.h>

#include <system_error>

#include "app/plugin/library_file.h"
#include "app/startup_settings.h"

const char* RendererPluginFileName(int rendererIndex)
{
#ifdef _WIN32
    static const char* const files[kRendererCount] = {"vorna3dfx.dll", "vornaogl.dll"};
#else
    static const char* const files[kRendererCount] = {"vorna3dfx.so", "vornaogl.so"};
#endif
    return rendererIndex >= 0 && rendererIndex < kRendererCount ? files[rendererIndex] : nullptr;
}

// Where nothing can be loaded at run time (the web), the plug-ins are linked
// in and these three are in linked_renderer_plugins.cpp.
#if !defined(__EMSCRIPTEN__)
namespace {

void* pluginHandle = nullptr;

struct Binding {
    const char* name;
    void** slot;
};

}  // namespace

std::string FindRendererPlugin(const std::string& fileName, const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path path = folder / fileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    return std::string();
}

bool LoadRendererPlugin(const std::string& path, std::string& error)
{
    if (!IsCompleteLibraryFile(path, error))
        return false;
    void* handle = SDL_LoadObject(path.c_str());
    if (!handle) {
        error = SDL_GetError();
        return false;
    }

    RendererFunctions table;
    // Each row pairs a function's name with the address of its slot in table, so one loop can fill
    // slots of different function types.
    const Binding bindings[] = {
#define VORNA_GFX_BINDING(name, result, params, args) {#name, reinterpret_cast<void**>(&table.name)},
        VORNA_GFX_FUNCTIONS(VORNA_GFX_BINDING)
#undef VORNA_GFX_BINDING
    };

    // Gathered over the whole loop, so the error names each function that is absent, as in "x.so
    // lacks A, B".
    std::string missing;
    for (const Binding& b : bindings) {
        *b.slot = SDL_LoadFunction(handle, b.name);
        if (!*b.slot)
            missing += missing.empty() ? b.name : std::string(", ") + b.name;
    }
    if (!missing.empty()) {
        error = path + " lacks " + missing;
        SDL_UnloadObject(handle);
        return false;
    }
    SDL_ClearError();
    // From here on the names are optional: one that is not found is stored as null without failing
    // the load, and the error SDL records for it is cleared below.
    table.GFXSaveScreenshot =
        reinterpret_cast<GfxSaveScreenshotFn>(SDL_LoadFunction(handle, VORNA_GFX_SCREENSHOT_NAME));
    table.GFXLastError = reinterpret_cast<GfxLastErrorFn>(SDL_LoadFunction(handle, VORNA_GFX_LAST_ERROR_NAME));
    table.GFXSetFrameOptions =
        reinterpret_cast<GfxSetFrameOptionsFn>(SDL_LoadFunction(handle, VORNA_GFX_FRAME_OPTIONS_NAME));
    SDL_ClearError();

    pluginHandle = handle;
    gfx = table;
    return true;
}

void UnloadRendererPlugin()
{
    if (pluginHandle)
        SDL_UnloadObject(pluginHandle);
    // A null handle makes a second call skip the unloading.
    pluginHandle = nullptr;
    gfx = RendererFunctions{};
}
#endif
