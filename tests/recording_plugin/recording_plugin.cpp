// A renderer plug-in that records every call instead of drawing.
//
// Log lines (one per call, to $VORNA_RECORD_LOG, appended):
//   NAME arg arg ...
//   GFXDrawPolygon count | x y q r g b a u v | x y q ... (one group per vertex)
// $VORNA_RECORD_FAIL names one function (GFXInitialize, GFXOpenWindow,
// GFXInitTexture or GFXLoadTexture) that then reports failure; GFXLastError
// then says "told to fail" and the function's name.
// With $VORNA_RECORD_WINDOW set, each GFXSwapBuffer line is followed by
//   Window fullscreen|windowed WIDTH HEIGHT resizable|fixed
// telling how the game's window stands after the frame.
// GFXLoadTexture reads the .mip header so that GFXGetTexSize answers truly.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "plugins/common/gfx_api.h"
#include "plugins/common/mip_file.h"

namespace {

// Stands in for a renderer: the entry points write what they were called with through Log, and the
// few that must answer with real data keep just enough state to do so. GFXInitTexture sizes the
// two tables, GFXLoadTexture fills textureSides, GFXSetTexStyle fills styles, and GFXGetTexSize
// follows a style to its texture's side. ShouldFail turns a chosen call into a failure and leaves
// the text for GFXLastError. Before GFXInitTexture both tables are empty, so every index counts as
// out of range.
std::FILE* logFile = nullptr;
SDL_Window* gameWindow = nullptr;
std::vector<TexStyle> styles;
std::vector<int> textureSides;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file is opened on the first call that finds a path, then stays open. With no path, or one
// that cannot be opened, the line is dropped and the next call tries again.
void Log(const char* format, ...)
{
    if (!logFile) {
        const char* path = std::getenv("VORNA_RECORD_LOG");
        if (!path || !*path)
            return;
        logFile = std::fopen(path, "a");
        if (!logFile)
            return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
}

std::string lastError;

// Applies to every call of the named function, not just the first. lastError is set only here, so
// it keeps its text until another forced failure.
bool ShouldFail(const char* name)
{
    const char* fail = std::getenv("VORNA_RECORD_FAIL");
    if (!fail || std::strcmp(fail, name) != 0)
        return false;
    lastError = std::string("told to fail ") + name;
    return true;
}

std::string Vertex(const GfxVertex& v)
{
    // Nine %g values take at most 13 characters each, so the text stays under 130 and always fits.
    char text[256];
    std::snprintf(text, sizeof text, " | %g %g %g %g %g %g %g %g %g", v.x, v.y, v.q, v.r, v.g, v.b, v.a, v.u, v.v);
    return text;
}

}  // namespace

#ifndef VORNA_RECORDING_OMIT_GETID
const char* GFXGetID(void)
{
    Log("GFXGetID");
    return "Recording";
}
#endif

bool GFXInitialize(void)
{
    Log("GFXInitialize");
    return !ShouldFail("GFXInitialize");
}

bool GFXOpenWindow(int resolution, void* window, bool windowed)
{
    Log("GFXOpenWindow %d %s %d", resolution, window ? "window" : "null", windowed ? 1 : 0);
    // Kept even when the call is told to fail. The window is only borrowed: GFXShutdown forgets it
    // and does not destroy it.
    gameWindow = static_cast<SDL_Window*>(window);
    return !ShouldFail("GFXOpenWindow");
}

void GFXShutdown(void)
{
    Log("GFXShutdown");
    gameWindow = nullptr;
}
void GFXClearBuffer(void) { Log("GFXClearBuffer"); }
void GFXSwapBuffer(void)
{
    Log("GFXSwapBuffer");
    const char* reportWindow = std::getenv("VORNA_RECORD_WINDOW");
    if (gameWindow && reportWindow && *reportWindow) {
        const Uint32 flags = SDL_GetWindowFlags(gameWindow);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(gameWindow, &width, &height);
        // SDL's desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so both kinds
        // print as fullscreen.
        Log("Window %s %d %d %s", (flags & SDL_WINDOW_FULLSCREEN) ? "fullscreen" : "windowed", width, height,
            (flags & SDL_WINDOW_RESIZABLE) ? "resizable" : "fixed");
    }
    // Flushed once a frame, so the log is complete up to the last swap even if the game then
    // crashes.
    if (logFile)
        std::fflush(logFile);
}
void GFXActivate(void) { Log("GFXActivate"); }
void GFXDeActivate(void) { Log("GFXDeActivate"); }

void GFXDrawLine(GfxVertex* a, GfxVertex* b)
{
    Log("GFXDrawLine%s%s", Vertex(*a).c_str(), Vertex(*b).c_str());
}

void GFXDrawPolygon(GfxVertex* vertices, int count)
{
    std::string text = "GFXDrawPolygon " + std::to_string(count);
    // A negative count still means that many vertices: -4 is logged as -4, followed by four
    // groups.
    const int n = count < 0 ? -count : count;
    for (int i = 0; i < n; ++i)
        text += Vertex(vertices[i]);
    Log("%s", text.c_str());
}

void GFXTexFilterBilinear(void) { Log("GFXTexFilterBilinear"); }
void GFXTexFilterPointSample(void) { Log("GFXTexFilterPointSample"); }
void GFXWBufferOn(void) { Log("GFXWBufferOn"); }
void GFXWBufferOff(void) { Log("GFXWBufferOff"); }
void GFXFoggingOn(void) { Log("GFXFoggingOn"); }
void GFXFoggingOff(void) { Log("GFXFoggingOff"); }

bool GFXInitTexture(int textureCount, int styleCount)
{
    Log("GFXInitTexture %d %d", textureCount, styleCount);
    if (ShouldFail("GFXInitTexture") || textureCount < 0 || styleCount < 0)
        return false;
    // Refills both tables, which drops earlier styles and sizes and invalidates pointers handed
    // out by GFXGetTexStyle. A style not yet set refers to texture 0.
    styles.assign(static_cast<size_t>(styleCount), TexStyle{0, 0});
    textureSides.assign(static_cast<size_t>(textureCount), 0);
    return true;
}

bool GFXLoadTexture(int texture, char* path)
{
    Log("GFXLoadTexture %d %s", texture, path ? path : "(null)");
    MipImage image;
    // The index is checked before the file is read; on any failure the texture keeps its former
    // side.
    if (ShouldFail("GFXLoadTexture") || texture < 0 || static_cast<size_t>(texture) >= textureSides.size() ||
        !ReadMipFile(path, image))
        return false;
    // The longer side counts: a 256 x 128 picture gives 256.
    textureSides[static_cast<size_t>(texture)] = image.width > image.height ? image.width : image.height;
    return true;
}

int GFXSetTexStyle(int style, int texture, int kind)
{
    Log("GFXSetTexStyle %d %d %d", style, texture, kind);
    if (style >= 0 && static_cast<size_t>(style) < styles.size())
        styles[static_cast<size_t>(style)] = TexStyle{texture, kind};
    return style;
}

TexStyle* GFXGetTexStyle(int style)
{
    Log("GFXGetTexStyle %d", style);
    return style >= 0 && static_cast<size_t>(style) < styles.size() ? &styles[static_cast<size_t>(style)] : nullptr;
}

bool GFXUseTexStyle(int style)
{
    Log("GFXUseTexStyle %d", style);
    return true;
}

bool GFXUseTexStylePtr(TexStyle* style)
{
    // Logs the position in the table rather than the address, which could differ from run to run;
    // -1 stands for null or a pointer from elsewhere.
    long index = -1;
    if (style && !styles.empty() && style >= styles.data() && style < styles.data() + styles.size())
        index = style - styles.data();
    Log("GFXUseTexStylePtr %ld", index);
    return true;
}

float GFXGetTexSize(int style)
{
    Log("GFXGetTexSize %d", style);
    if (style < 0 || static_cast<size_t>(style) >= styles.size())
        return 0.0f;
    // GFXSetTexStyle stores the texture number unchecked, so it is checked here.
    const int texture = styles[static_cast<size_t>(style)].texture;
    if (texture < 0 || static_cast<size_t>(texture) >= textureSides.size())
        return 0.0f;
    return static_cast<float>(textureSides[static_cast<size_t>(texture)]);
}

// The mask keeps the log to six digits: -1 prints as 0xFFFFFF.
void GFXSetClearColor(int color) { Log("GFXSetClearColor 0x%06X", color & 0xFFFFFF); }

bool GFXSaveScreenshot(const char* path)
{
    Log("GFXSaveScreenshot %s", path);
    return true;
}

#ifndef VORNA_RECORDING_OMIT_LAST_ERROR
const char* GFXLastError(void)
{
    // Not logged itself; empty until a call has been told to fail.
    return lastError.c_str();
}
#endif
