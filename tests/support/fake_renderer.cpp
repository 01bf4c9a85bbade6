/*
 * Fills the global renderer table with functions that capture nothing and reach the one live
 * FakeRenderer through a file-level pointer. Drawing and state calls go through Record into that
 * instance's list, each as a name, its arguments as text and copies of its vertices. The readers
 * at the end replay the list and carry the current style along, since a polygon call does not name
 * its own. The style records are shared by successive instances, and the constructor sets them
 * anew.
 */
#include "tests/support/fake_renderer.h"

#include <string>

#include "scene/renderer_functions.h"

namespace {

FakeRenderer* current = nullptr;
TexStyle styles[FakeRenderer::kStyleCount];

void Record(const char* name, std::vector<std::string> args = {}, std::vector<GfxVertex> vertices = {})
{
    // The flag is looked at on every call, so a test can switch recording on or off between
    // frames.
    if (current && current->recording)
        current->calls.push_back(RecordedCall{name, std::move(args), std::move(vertices)});
}

// The style current after `call`, given the one before it (-1: none).
int StyleAfter(const RecordedCall& call, int style)
{
    if (call.name != "GFXUseTexStyle" && call.name != "GFXUseTexStylePtr")
        return style;
    // A null style pointer is recorded as "null" and reads back as -1, the same as no style chosen
    // yet.
    return call.args.at(0) == "null" ? -1 : std::stoi(call.args.at(0));
}

TexStyle* GetTexStyle(int style)
{
    return style >= 0 && style < FakeRenderer::kStyleCount ? &styles[style] : nullptr;
}

}  // namespace

FakeRenderer::FakeRenderer(bool record) : recording(record)
{
    current = this;
    // The style records outlive an instance, so without this refill a change made through Style
    // would reach the next test.
    for (int i = 0; i < kStyleCount; ++i) {
        styles[i] = TexStyle{i, 5};
        textureSize[i] = 256.0f;
    }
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
        // The count may be negative: -4 copies four vertices, while the recorded argument keeps
        // the sign as "-4".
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
        // The distance from the start of the table gives the style number, so &styles[21] is
        // logged as "21", just as GFXUseTexStyle would log it. This holds only for pointers into
        // this table.
        Record("GFXUseTexStylePtr", {style ? std::to_string(style - styles) : "null"});
        return true;
    };
    gfx.GFXGetTexSize = [](int style) {
        return current && style >= 0 && style < kStyleCount ? current->textureSize[style] : 0.0f;
    };
    gfx.GFXSetClearColor = [](int colour) {
        if (current)
            current->clearColour = colour;
    };
}

FakeRenderer::~FakeRenderer()
{
    // The table is emptied whoever filled it, so one instance must be gone before the next is
    // made.
    gfx = RendererFunctions{};
    current = nullptr;
}

TexStyle* FakeRenderer::Style(int n)
{
    return GetTexStyle(n);
}

std::vector<DrawnPolygon> FakeRenderer::Polygons() const
{
    std::vector<DrawnPolygon> drawn;
    int style = -1;
    for (const RecordedCall& call : calls) {
        // Updated before the polygon test, so each polygon gets the last style recorded ahead of
        // it. If recording began after a style was chosen, polygons read -1 until the next style
        // call.
        style = StyleAfter(call, style);
        if (call.name == "GFXDrawPolygon")
            drawn.push_back(DrawnPolygon{style, call.vertices, std::stoi(call.args.at(0))});
    }
    return drawn;
}

std::vector<std::string> FakeRenderer::FogAndPolygons() const
{
    std::vector<std::string> events;
    int style = -1;
    for (const RecordedCall& call : calls) {
        style = StyleAfter(call, style);
        if (call.name == "GFXDrawPolygon")
            events.push_back("polygon " + std::to_string(style));
        else if (call.name == "GFXFoggingOn")
            events.push_back("fog on");
        else if (call.name == "GFXFoggingOff")
            events.push_back("fog off");
    }
    return events;
}
