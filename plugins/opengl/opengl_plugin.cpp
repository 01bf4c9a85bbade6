// The renderer plug-in over OpenGL 1.1: the exported entry points.
#include "plugins/common/gfx_api.h"
#include "plugins/common/resolution.h"
#include "plugins/common/texture_manager.h"
#include "plugins/opengl/frame_target.h"
#include "plugins/opengl/gl_api.h"
#include "plugins/opengl/gl_drawing.h"
#include "plugins/opengl/gl_render_state.h"
#include "plugins/opengl/gl_textures.h"
#include "plugins/opengl/gl_window.h"

namespace {

// The identification record: the name, then the texture-coordinate scale of
// the sky side textures.
struct Identification {
    // First in the record, so the pointer GFXGetID returns is also the address of the whole
    // record. "OpenGL" and its terminator use 7 of the 8 bytes.
    char name[8];
    // Written by the texture backend on a style switch and read by GFXDrawPolygon.
    float tScale;
};
Identification identification = {"OpenGL", 1.0f};

Resolution screen = kResolutions[0];

// Drawn this many times larger in each direction than the screen.
int renderScale = 1;

// The backend before the manager: it must outlive it.
OpenGLTextures glTextures;
TextureManager textures(glTextures);

}  // namespace

const char* GFXGetID()
{
    // Points into static storage, so the caller must not free it.
    return identification.name;
}

bool GFXInitialize()
{
    return true;
}

bool GFXOpenWindow(int resolution, void* window, bool windowed)
{
    screen = ResolutionOrFirst(resolution);
    glTextures.SetScaleStorage(&identification.tScale);
    if (!OpenGLContext(window, screen.width, screen.height, windowed))
        return false;
    // The same projection onto a picture renderScale times larger.
    OpenFrameTarget(screen.width * renderScale, screen.height * renderScale);
    SetUpRenderState(screen.width, screen.height);
    return true;
}

void GFXShutdown()
{
    // The off-screen buffer can only be released while its context exists. CloseGLContext runs
    // regardless, because a failed open may have left the window pointer set.
    if (HasGLContext())
        CloseFrameTarget();
    CloseGLContext();
}

void GFXClearBuffer()
{
    if (HasGLContext())
        ClearFrame();
}

void GFXSwapBuffer()
{
    if (!HasGLContext())
        return;
    PresentFrame();
    // Each frame starts with an identity modelview matrix, and modelview stays the selected matrix
    // mode.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GFXActivate() {}
void GFXDeActivate() {}

// Filtering is fixed per texture when it is uploaded.
void GFXTexFilterBilinear() {}
void GFXTexFilterPointSample() {}

void GFXDrawLine(GfxVertex* a, GfxVertex* b)
{
    if (HasGLContext() && a && b)
        DrawLine(*a, *b);
}

void GFXDrawPolygon(GfxVertex* vertices, int count)
{
    // The scale is that of the style used last, so the style has to be chosen before its polygons
    // are drawn. A null array is handled in DrawPolygon.
    if (HasGLContext())
        DrawPolygon(vertices, count, identification.tScale);
}

void GFXWBufferOn()
{
    if (HasGLContext())
        SetDepthTest(true);
}

void GFXWBufferOff()
{
    if (HasGLContext())
        SetDepthTest(false);
}

void GFXFoggingOn()
{
    if (HasGLContext())
        SetFog(true);
}

void GFXFoggingOff()
{
    if (HasGLContext())
        SetFog(false);
}

void GFXSetClearColor(int color)
{
    // This also turns fog on, so a caller that wants none must call GFXFoggingOff afterwards.
    if (HasGLContext())
        SetClearAndFogColor(color);
}

bool GFXInitTexture(int textureCount, int styleCount)
{
    return textures.InitTables(textureCount, styleCount);
}

bool GFXLoadTexture(int texture, char* path)
{
    // There is no context test here; the backend's PrepareTexture makes its own and returns false
    // without one.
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
    // The context is tested first, so without one the manager is not asked and the current style
    // does not change.
    return HasGLContext() && textures.UseStyle(style);
}

bool GFXUseTexStylePtr(TexStyle* style)
{
    return HasGLContext() && textures.UseStylePtr(style);
}

float GFXGetTexSize(int style)
{
    return textures.TexSize(style);
}

void GFXSetFrameOptions(const GfxFrameOptions* options)
{
    if (!options)
        return;
    PaceGLSwaps(options->framesPerSecond, options->displayRate != 0);
    renderScale = GfxUsableRenderScale(options->renderScale);
}

bool GFXSaveScreenshot(const char* path)
{
    return HasGLContext() && SaveFrameAsPng(path);
}

// GFXInitialize never fails; GFXOpenWindow fails only in the error boxes.
const char* GFXLastError()
{
    return LastGLError();
}
