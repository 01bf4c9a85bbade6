// The renderer's function table: one process-wide table of the 24 entry
// points of the loaded renderer plug-in. Every renderer call of the game goes
// through `gfx`; the program fills it when it loads the plug-in (see
// app/plugin/renderer_plugin.h) and empties it when it releases the plug-in.
#pragma once

#include "plugins/common/gfx_api.h"

struct RendererFunctions {
#define VORNA_GFX_TABLE_ENTRY(name, result, params, args) name##Fn name = nullptr;
    VORNA_GFX_FUNCTIONS(VORNA_GFX_TABLE_ENTRY)
#undef VORNA_GFX_TABLE_ENTRY
    // Optional; null when the plug-in does not provide them.
    GfxSaveScreenshotFn GFXSaveScreenshot = nullptr;
    GfxLastErrorFn GFXLastError = nullptr;
    GfxSetFrameOptionsFn GFXSetFrameOptions = nullptr;
};

extern RendererFunctions gfx;
