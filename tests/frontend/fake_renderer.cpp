/*
 * Points entries of the global `gfx` table at lambdas that capture nothing, so they reach the live
 * instance through the file's `current` pointer. Drawing and state calls are appended to `calls`,
 * with arguments as text and vertices copied; set-up and query entries just answer with a fixed or
 * passed-in value. Destruction empties the table and clears the pointer, so a second instance
 * alive at the same time would take over the recording and lose it when either one ends.
 */
#include "tests/frontend/fake_renderer.h"

#include <string>

#include "scene/renderer_functions.h"

namespace {

FakeRenderer* current = nullptr;

void Record(const char* name, std::vector<std::string> args = {}, std::vector<GfxVertex> vertices = {})
{
    if (current)
        current->calls.push_back({name, std::move(args), std::move(vertices)});
}

}  // namespace

FakeRenderer::FakeRenderer()
{
    current = this;
    gfx = RendererFunctions{};
    gfx.GFXGetID = [] { return "Fake"; };
    gfx.GFXInitialize = [] { return true; };
    gfx.GFXOpenWindow = [](int, void*, bool) { return true; };
    gfx.GFXShutdown = [] { Record("GFXShutdown"); };
    gfx.GFXClearBuffer = [] { Record("GFXClearBuffer"); };
    gfx.GFXSwapBuffer = [] { Record("GFXSwapBuffer"); };
    gfx.GFXActivate = [] {};
    gfx.GFXDeActivate = [] {};
    gfx.GFXDrawLine = [](GfxVertex* a, GfxVertex* b) { Record("GFXDrawLine", {}, {*a, *b}); };
    gfx.GFXDrawPolygon = [](GfxVertex* v, int count) {
        // A negative count still stands for that many vertices: -4 copies four of them, while the
        // recorded argument stays "-4" so the sign is not lost.
        const int n = count < 0 ? -count : count;
        Record("GFXDrawPolygon", {std::to_string(count)}, std::vector<GfxVertex>(v, v + n));
    };
    gfx.GFXTexFilterBilinear = [] { Record("GFXTexFilterBilinear"); };
    gfx.GFXTexFilterPointSample = [] { Record("GFXTexFilterPointSample"); };
    gfx.GFXWBufferOn = [] { Record("GFXWBufferOn"); };
    gfx.GFXWBufferOff = [] { Record("GFXWBufferOff"); };
    gfx.GFXFoggingOn = [] { Record("GFXFoggingOn"); };
    gfx.GFXFoggingOff = [] { Record("GFXFoggingOff"); };
    gfx.GFXInitTexture = [](int, int) { return true; };
    gfx.GFXLoadTexture = [](int, char*) { return true; };
    gfx.GFXSetTexStyle = [](int style, int, int) { return style; };
    gfx.GFXGetTexStyle = [](int) -> TexStyle* { return nullptr; };
    gfx.GFXUseTexStyle = [](int style) {
        Record("GFXUseTexStyle", {std::to_string(style)});
        return true;
    };
    gfx.GFXUseTexStylePtr = [](TexStyle*) {
        Record("GFXUseTexStylePtr");
        return true;
    };
    gfx.GFXGetTexSize = [](int) { return 256.0f; };
    gfx.GFXSetClearColor = [](int) {};
}

FakeRenderer::~FakeRenderer()
{
    gfx = RendererFunctions{};
    current = nullptr;
}
