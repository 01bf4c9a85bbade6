// The renderer plug-in over Glide 3: the exported entry points.
#include <climits>
#include <string>
#include <vector>

#include "plugins/common/gfx_api.h"
#include "plugins/common/resolution.h"
#include "plugins/common/texture_manager.h"
#include "plugins/glide/glide3x/glide.h"
#include "plugins/glide/glide3x/resolution_codes.h"
#include "plugins/glide/glide_screenshot.h"
#include "plugins/glide/glide_textures.h"

namespace {

constexpr float kFogFar = 31744.0f;
constexpr GrColor_t kStartFogColour = 0x615A5B;

GrContext_t context = 0;
GrColor_t clearColour = 0;
FxU32 depthClear = 0xFFFF;
int screenWidth = kResolutions[0].width;
int screenHeight = kResolutions[0].height;
// Activation that arrives before the board is open is applied when it opens.
bool active = true;
// Why GFXInitialize or GFXOpenWindow failed last; empty while neither has.
std::string lastError;
// From GFXSetFrameOptions: swaps wait for the board's retrace at this rate
// (0: never), and the board is renderScale times the screen in each
// direction, the vertices scaled to it.
int swapRate = 0;
int renderScale = 1;
std::vector<GfxVertex> scaledVertices;

// The vertices as the board of renderScale times the screen takes them.
GfxVertex* ScaledToBoard(GfxVertex* vertices, int count)
{
    if (renderScale == 1)
        return vertices;
    scaledVertices.assign(vertices, vertices + count);
    const float scale = static_cast<float>(renderScale);
    for (GfxVertex& v : scaledVertices) {
        v.x *= scale;
        v.y *= scale;
    }
    return scaledVertices.data();
}

// The backend before the manager: it must outlive it.
GlideTextures glideTextures;
// Objects of one file are built in order and destroyed in reverse, so this order must stay.
TextureManager textures(glideTextures);

// Any index outside the table opens the first resolution.
GrScreenResolution_t ScreenResolution(int resolution)
{
    const int index = IsValidResolutionIndex(resolution) ? resolution : 0;
    screenWidth = kResolutions[index].width;
    screenHeight = kResolutions[index].height;
    return kResolutionCodes[index];
}

// W from 0 to kFogFar maps linearly onto full fog of `colour`.
void SetUpFog(GrColor_t colour)
{
    FxI32 entries = 0;
    // The board decides the table's length; without a usable answer both fog table and colour stay
    // as they are.
    if (grGet(GR_FOG_TABLE_ENTRIES, 4, &entries) == 0 || entries <= 0)
        return;
    std::vector<GrFog_t> table(static_cast<size_t>(entries));
    guFogGenerateLinear(table.data(), 0.0f, kFogFar);
    grFogTable(table.data());
    grFogColorValue(colour);
}

void SetBothUnitsFilter(GrTextureFilterMode_t filter)
{
    grTexFilterMode(GR_TMU0, filter, filter);
    grTexFilterMode(GR_TMU1, filter, filter);
}

}  // namespace

const char* GFXGetID()
{
    return "Glide";
}

bool GFXInitialize()
{
    FxI32 boards = 0;
    if (grGet(GR_NUM_BOARDS, 4, &boards) == 0 || boards <= 0) {
        lastError = "the Glide layer reports no board";
        return false;
    }
    grGlideInit();
    return true;
}

bool GFXOpenWindow(int resolution, void* window, bool)
{
    grSstSelect(0);
    grSstScreenScaleExt(static_cast<FxU32>(renderScale));
    if (swapRate > 0)
        grRetraceRateExt(static_cast<FxU32>(swapRate));
    context = grSstWinOpen(window, ScreenResolution(resolution), GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                           GR_ORIGIN_LOWER_LEFT, 2, 1);
    if (!context) {
        lastError = std::string("the Glide layer cannot open a board of ") + ResolutionOrFirst(resolution).name;
        return false;
    }

    grCoordinateSpace(GR_WINDOW_COORDS);
    grVertexLayout(GR_PARAM_XY, 0, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_Q, 8, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_RGB, 12, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_A, 24, GR_PARAM_ENABLE);
    grVertexLayout(GR_PARAM_ST0, 28, GR_PARAM_ENABLE);

    SetBothUnitsFilter(GR_TEXTUREFILTER_BILINEAR);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexMipMapMode(GR_TMU1, GR_MIPMAP_NEAREST, FXFALSE);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    grTexClampMode(GR_TMU1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);

    grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    grDepthBufferFunction(GR_CMP_LESS);
    grDepthMask(FXTRUE);

    FxI32 depthRange[2] = {0, 0xFFFF};
    if (grGet(GR_WDEPTH_MIN_MAX, 8, depthRange) != 0)
        depthClear = static_cast<FxU32>(depthRange[1]);

    grBufferClear(0, 0, depthClear);
    grBufferSwap(0);

    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    grChromakeyValue(0);
    SetUpFog(kStartFogColour);

    if (active)
        grEnable(GR_PASSTHRU);
    else
        grDisable(GR_PASSTHRU);
    return true;
}

void GFXShutdown()
{
    // The window closes before Glide shuts down, and the zeroed context keeps later activation
    // calls off the board.
    if (context)
        grSstWinClose(context);
    context = 0;
    grGlideShutdown();
}

void GFXClearBuffer()
{
    // Clearing to the farthest depth lets anything nearer pass the GR_CMP_LESS test in the new
    // frame.
    grBufferClear(clearColour, 0, depthClear);
}

void GFXSwapBuffer()
{
    grBufferSwap(swapRate > 0 ? 1 : 0);
}

void GFXActivate()
{
    // Recorded even without a window, for GFXOpenWindow to apply.
    active = true;
    if (context)
        grEnable(GR_PASSTHRU);
}

void GFXDeActivate()
{
    active = false;
    if (context)
        grDisable(GR_PASSTHRU);
}

void GFXDrawLine(GfxVertex* a, GfxVertex* b)
{
    if (!a || !b || glideTextures.DrawingBlocked())
        return;
    GfxVertex ends[2] = {*a, *b};
    GfxVertex* scaled = ScaledToBoard(ends, 2);
    grDrawLine(&scaled[0], &scaled[1]);
}

void GFXDrawPolygon(GfxVertex* vertices, int count)
{
    // INT_MIN has no positive counterpart: nothing to draw.
    if (!vertices || count == 0 || count == INT_MIN)
        return;
    if (count < 0) {
        count = -count;
        for (int i = 0; i < count; ++i)
            vertices[i].q = 1.0f;  // no perspective, the nearest W
    }
    if (glideTextures.DrawingBlocked())
        return;
    grDrawVertexArrayContiguous(GR_POLYGON, static_cast<FxU32>(count), ScaledToBoard(vertices, count),
                                sizeof(GfxVertex));
}

void GFXTexFilterBilinear()
{
    SetBothUnitsFilter(GR_TEXTUREFILTER_BILINEAR);
}

void GFXTexFilterPointSample()
{
    SetBothUnitsFilter(GR_TEXTUREFILTER_POINT_SAMPLED);
}

void GFXWBufferOn()
{
    grDepthMask(FXTRUE);
}

void GFXWBufferOff()
{
    // Stops depth writes only; the comparison stays on, so what is drawn can still be hidden by
    // nearer pixels.
    grDepthMask(FXFALSE);
}

void GFXFoggingOn()
{
    // Switches the mode alone; the table and colour are those last loaded by SetUpFog.
    grFogMode(GR_FOG_WITH_TABLE_ON_Q);
}

void GFXFoggingOff()
{
    grFogMode(GR_FOG_DISABLE);
}

bool GFXInitTexture(int textureCount, int styleCount)
{
    return textures.InitTables(textureCount, styleCount);
}

bool GFXLoadTexture(int texture, char* path)
{
    return textures.LoadTexture(texture, path);
}

int GFXSetTexStyle(int style, int texture, int kind)
{
    return textures.SetStyle(style, texture, kind);
}

TexStyle* GFXGetTexStyle(int style)
{
    return textures.Style(style);
}

bool GFXUseTexStyle(int style)
{
    return textures.UseStyle(style);
}

bool GFXUseTexStylePtr(TexStyle* style)
{
    return textures.UseStylePtr(style);
}

float GFXGetTexSize(int style)
{
    return textures.TexSize(style);
}

void GFXSetClearColor(int color)
{
    // 0xRRGGBB, read by Glide as ARGB with alpha 0.
    clearColour = static_cast<GrColor_t>(color) & 0xFFFFFFu;
    // The fog takes the background's colour, so distant things fade into what the buffer is
    // cleared to.
    SetUpFog(clearColour);
}

void GFXSetFrameOptions(const GfxFrameOptions* options)
{
    if (!options)
        return;
    swapRate = options->framesPerSecond > 0 ? options->framesPerSecond : 0;
    renderScale = GfxUsableRenderScale(options->renderScale);
}

bool GFXSaveScreenshot(const char* path)
{
    return context && SaveFrontBufferPng(path, screenWidth * renderScale, screenHeight * renderScale);
}

const char* GFXLastError()
{
    return lastError.c_str();
}

// The plug-in's texture state, for tests that link the plug-in's code.
GlideTextures& GlideTextureBackendForTest()
{
    return glideTextures;
}
