// The renderer plug-ins of a program that links them in (the web): found
// and bound by their file names, each plug-in's entry points under its own
// prefix (plugins/common/linked_plugin_names.h).
#include "app/plugin/renderer_plugin.h"

#include <filesystem>

#include "app/startup_settings.h"
#include "scene/renderer_functions.h"

// Pastes prefix and name into one symbol: vornaogl and GFXLastError give vornaogl_GFXLastError.
// The prefixes let both plug-ins sit in one program without their functions clashing.
#define VORNA_DECLARE_LINKED(prefix, name, result, params) extern "C" result prefix##_##name params;
#define VORNA_DECLARE_GLIDE(name, result, params, args) VORNA_DECLARE_LINKED(vorna3dfx, name, result, params)
#define VORNA_DECLARE_OPENGL(name, result, params, args) VORNA_DECLARE_LINKED(vornaogl, name, result, params)
// The list is expanded once per plug-in; the two functions that follow are not part of it and are
// declared by hand.
VORNA_GFX_FUNCTIONS(VORNA_DECLARE_GLIDE)
VORNA_DECLARE_GLIDE(GFXSaveScreenshot, bool, (const char* path), ())
VORNA_DECLARE_GLIDE(GFXLastError, const char*, (void), ())
#if defined(VORNA_LINKED_OPENGL)
VORNA_GFX_FUNCTIONS(VORNA_DECLARE_OPENGL)
VORNA_DECLARE_OPENGL(GFXSaveScreenshot, bool, (const char* path), ())
VORNA_DECLARE_OPENGL(GFXLastError, const char*, (void), ())
#endif

namespace {

// The entries are symbols resolved at build time, so a function the plug-in lacks stops the link.
// That holds for GFXSaveScreenshot and GFXLastError too, which a library loaded at run time may
// leave out.
RendererFunctions GlideTable()
{
    RendererFunctions table;
#define VORNA_BIND_GLIDE(name, result, params, args) table.name = vorna3dfx_##name;
    VORNA_GFX_FUNCTIONS(VORNA_BIND_GLIDE)
    table.GFXSaveScreenshot = vorna3dfx_GFXSaveScreenshot;
    table.GFXLastError = vorna3dfx_GFXLastError;
    return table;
}

#if defined(VORNA_LINKED_OPENGL)
// Exists only with VORNA_LINKED_OPENGL; without it LinkedTable does not know the OpenGL file name,
// and loading it ends in an error.
RendererFunctions OpenGLTable()
{
    RendererFunctions table;
#define VORNA_BIND_OPENGL(name, result, params, args) table.name = vornaogl_##name;
    VORNA_GFX_FUNCTIONS(VORNA_BIND_OPENGL)
    table.GFXSaveScreenshot = vornaogl_GFXSaveScreenshot;
    table.GFXLastError = vornaogl_GFXLastError;
    return table;
}
#endif

// The linked-in plug-in of a file name (any folder); false for none.
bool LinkedTable(const std::string& path, RendererFunctions& table)
{
    // Only the last part of the path counts: plugins/vorna3dfx.so matches as vorna3dfx.so.
    const std::string name = std::filesystem::path(path).filename().string();
    if (name == RendererPluginFileName(kGlideRenderer)) {
        table = GlideTable();
        return true;
    }
#if defined(VORNA_LINKED_OPENGL)
    if (name == RendererPluginFileName(kOpenGLRenderer)) {
        table = OpenGLTable();
        return true;
    }
#endif
    return false;
}

}  // namespace

// The folders go unused, as there is no file to look for. A known name comes back unchanged and
// serves as the path for LoadRendererPlugin.
std::string FindRendererPlugin(const std::string& fileName, const std::vector<std::filesystem::path>&)
{
    RendererFunctions table;
    return LinkedTable(fileName, table) ? fileName : std::string();
}

bool LoadRendererPlugin(const std::string& path, std::string& error)
{
    // Filled locally, so gfx keeps its entries when the name is unknown.
    RendererFunctions table;
    if (!LinkedTable(path, table)) {
        error = path + " is not linked into this program";
        return false;
    }
    gfx = table;
    return true;
}

void UnloadRendererPlugin() { gfx = RendererFunctions{}; }
