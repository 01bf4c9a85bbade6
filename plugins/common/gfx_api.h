// The contract between the game executable and its renderer plug-ins.
//
// A plug-in is a shared library that exports the 24 functions listed in
// VORNA_GFX_FUNCTIONS with C linkage, plus optionally GFXSaveScreenshot and
// GFXLastError.
// The executable binds them by name at run time and calls nothing else of
// the library. This header includes no SDL or OpenGL header: the window is
// handed over as an opaque pointer (the executable's SDL_Window*).
//
// Screen coordinates are pixels with the origin at the lower-left corner and
// y upward. Depth is q = 1 / distance along the view axis (larger is nearer).
// Texture coordinates are texels of a texture whose longer side spans 0..256.
#pragma once

#include <cstdint>

extern "C" {

// One corner of a polygon: nine floats, 36 bytes, contiguous in arrays.
// For a perspective polygon (positive count) u and v are premultiplied by q;
// for a screen-space polygon (negative count) they are plain and q is 0.
struct GfxVertex {
    float x;  // screen x in pixels, from the left edge
    float y;  // screen y in pixels, from the bottom edge
    float q;  // 1 / depth; 0 for screen-space polygons
    float r;  // colour channels 0..255
    float g;
    float b;
    float a;  // alpha 0..255 (translucent styles use 128)
    float u;  // texture coordinates, see above
    float v;
};

// How frames are drawn and presented, handed to GFXSetFrameOptions before
// GFXOpenWindow.
struct GfxFrameOptions {
    int32_t framesPerSecond;  // the pace of presented frames; 0: as fast as they come
    int32_t displayRate;      // 1: framesPerSecond is the display's refresh, which a synced swap may keep
    int32_t renderScale;      // 1..4: drawn that many times larger in each direction than W x H
};

// A texture style: which texture a polygon uses and how it is blended.
// Owned by the plug-in; a pointer from GFXGetTexStyle stays valid until the
// plug-in is unloaded.
struct TexStyle {
    int32_t texture;  // index into the plug-in's texture table
    int32_t kind;     // a GfxKind
};

// How a style's polygons are coloured and blended. Both plug-ins draw the
// two textured kinds, the only ones the game uses; the Glide plug-in also
// draws the others, and the OpenGL plug-in changes no blending for them.
enum GfxKind : int32_t {
    kGfxConstantColour = 1,        // the constant colour, opaque
    kGfxVertexColour = 2,          // the vertex colour, untextured, opaque
    kGfxVertexTranslucent = 3,     // the vertex colour, blended by the vertices' alpha
    kGfxTextureByConstant = 4,     // texture times the constant colour, opaque
    kGfxTexturedOpaque = 5,        // texture times the vertex colour, opaque
    kGfxTexturedTranslucent = 6,   // the same, blended by the vertices' alpha
    kGfxTextureTimesFrame = 7,     // the frame multiplied by texture times vertex colour
};

}  // extern "C"

static_assert(sizeof(GfxVertex) == 36, "GfxVertex must be nine packed floats");
// The largest render scale a plug-in takes, and the scale a plug-in draws
// at for the one asked (1 for anything out of range).
constexpr int kGfxLargestRenderScale = 4;
inline int GfxUsableRenderScale(int asked)
{
    return asked >= 1 && asked <= kGfxLargestRenderScale ? asked : 1;
}

static_assert(sizeof(GfxFrameOptions) == 12, "GfxFrameOptions must be three 32-bit integers");
static_assert(sizeof(TexStyle) == 8, "TexStyle must be two 32-bit integers");

// The 24 entry points in binding order: X(name, result, parameters, arguments).
//   GFXGetID            renderer name ("OpenGL" or "Glide"), owned by the plug-in
//   GFXInitialize       prepare the graphics API; false: no usable hardware
//   GFXOpenWindow       attach to the window, set the mode and start state; false on failure
//   GFXShutdown         release the context and restore the display
//   GFXClearBuffer      clear colour (to the clear colour) and depth
//   GFXSwapBuffer       present the frame
//   GFXActivate         the window was activated (may come before GFXInitialize)
//   GFXDeActivate       the window lost activation
//   GFXDrawLine         a line between two vertices; the plug-in keeps no pointer
//   GFXDrawPolygon      a convex polygon; count < 0: screen space (Glide writes q = 1 back)
//   GFXTexFilterBilinear / GFXTexFilterPointSample   filtering for what follows
//   GFXWBufferOn / GFXWBufferOff                     depth test and write for what follows
//   GFXFoggingOn / GFXFoggingOff                     table fog
//   GFXInitTexture      empty tables of textures and styles; false when out of memory
//   GFXLoadTexture      read a .mip file into a slot; path is writable and may be lower-cased
//   GFXSetTexStyle      set a style to (texture, kind); returns the style index
//   GFXGetTexStyle      address of a style record, valid until unload; null when out of range
//   GFXUseTexStyle / GFXUseTexStylePtr   make a style current; false if its texture is not ready
//   GFXGetTexSize       the longer side of the style's texture in texels
//   GFXSetClearColor    clear and fog colour, 0xRRGGBB
#define VORNA_GFX_FUNCTIONS(X)                                                           \
    X(GFXGetID, const char*, (void), ())                                                 \
    X(GFXInitialize, bool, (void), ())                                                   \
    X(GFXOpenWindow, bool, (int resolution, void* window, bool windowed),                \
      (resolution, window, windowed))                                                    \
    X(GFXShutdown, void, (void), ())                                                     \
    X(GFXClearBuffer, void, (void), ())                                                  \
    X(GFXSwapBuffer, void, (void), ())                                                   \
    X(GFXActivate, void, (void), ())                                                     \
    X(GFXDeActivate, void, (void), ())                                                   \
    X(GFXDrawLine, void, (GfxVertex * a, GfxVertex * b), (a, b))                         \
    X(GFXDrawPolygon, void, (GfxVertex * vertices, int count), (vertices, count))        \
    X(GFXTexFilterBilinear, void, (void), ())                                            \
    X(GFXTexFilterPointSample, void, (void), ())                                         \
    X(GFXWBufferOn, void, (void), ())                                                    \
    X(GFXWBufferOff, void, (void), ())                                                   \
    X(GFXFoggingOn, void, (void), ())                                                    \
    X(GFXFoggingOff, void, (void), ())                                                   \
    X(GFXInitTexture, bool, (int textureCount, int styleCount), (textureCount, styleCount)) \
    X(GFXLoadTexture, bool, (int texture, char* path), (texture, path))                  \
    X(GFXSetTexStyle, int, (int style, int texture, int kind), (style, texture, kind))   \
    X(GFXGetTexStyle, TexStyle*, (int style), (style))                                   \
    X(GFXUseTexStyle, bool, (int style), (style))                                        \
    X(GFXUseTexStylePtr, bool, (TexStyle * style), (style))                              \
    X(GFXGetTexSize, float, (int style), (style))                                        \
    X(GFXSetClearColor, void, (int color), (color))

// Optional export beside the 24: write the last presented frame as a PNG of
// its drawn size (W x H times the render scale). True on success. The
// executable never requires it.
#define VORNA_GFX_SCREENSHOT_NAME "GFXSaveScreenshot"
typedef bool (*GfxSaveScreenshotFn)(const char* path);

// Optional export beside the 24: why the last GFXInitialize or
// GFXOpenWindow that returned false failed, a short phrase owned by the
// plug-in; empty while neither has failed. The executable never requires it.
#define VORNA_GFX_LAST_ERROR_NAME "GFXLastError"
typedef const char* (*GfxLastErrorFn)(void);

// Optional export: how the next GFXOpenWindow draws and presents. Without
// it (or before it is called) frames come unpaced at scale 1.
#define VORNA_GFX_FRAME_OPTIONS_NAME "GFXSetFrameOptions"
typedef void (*GfxSetFrameOptionsFn)(const GfxFrameOptions* options);

// Function pointer types GfxGetIDFn, GfxInitializeFn, ... one per entry point.
#define VORNA_GFX_DECLARE_TYPE(name, result, params, args) typedef result(*name##Fn) params;
VORNA_GFX_FUNCTIONS(VORNA_GFX_DECLARE_TYPE)
#undef VORNA_GFX_DECLARE_TYPE

// Inside a plug-in: the exported prototypes, the only visible symbols.
#ifdef VORNA_BUILDING_PLUGIN
#ifdef _WIN32
#define VORNA_EXPORT extern "C" __declspec(dllexport)
#else
#define VORNA_EXPORT extern "C" __attribute__((visibility("default")))
#endif
#define VORNA_GFX_DECLARE_EXPORT(name, result, params, args) VORNA_EXPORT result name params;
VORNA_GFX_FUNCTIONS(VORNA_GFX_DECLARE_EXPORT)
#undef VORNA_GFX_DECLARE_EXPORT
VORNA_EXPORT bool GFXSaveScreenshot(const char* path);
VORNA_EXPORT const char* GFXLastError(void);
VORNA_EXPORT void GFXSetFrameOptions(const GfxFrameOptions* options);
#endif
