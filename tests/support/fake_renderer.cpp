#include "tests/support/fake_renderer.h"

#include <string>

#include "scene/renderer_functions.h"

namespace {

FakeRenderer* current = nullptr;
TexStyle styles[FakeRenderer::kStyleCount];

void Record(const char* name, std::vector<std::string> args = {}, std::vector<GfxVertex> vertices = {})
{
    if (current && current->recording)
        current->calls.push_back(RecordedCall{name, std::move(args), std::move(vertices)});
}

TexStyle* GetTexStyle(int style)
{
    return style >= 0 && style < FakeRenderer::kStyleCount ? &styles[style] : nullptr;
}

}  // namespace

FakeRenderer::FakeRenderer(bool record) : recording(record)
{
    current = this;
    for (int i = 0; i < kStyleCount; ++i)
        styles[i] = TexStyle{i, 5};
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
        if (current)
            ++current->polygons;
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
    gfx.GFXGetTexStyle = GetTexStyle;
    gfx.GFXUseTexStyle = [](int style) {
        Record("GFXUseTexStyle", {std::to_string(style)});
        return true;
    };
    gfx.GFXUseTexStylePtr = [](TexStyle* style) {
        Record("GFXUseTexStylePtr", {style ? std::to_string(style - styles) : "null"});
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

TexStyle* FakeRenderer::Style(int n)
{
    return GetTexStyle(n);
}
