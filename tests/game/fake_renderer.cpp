/*
 * Fills the global gfx table with functions that draw nothing, count polygons and, while recording
 * is on, append each recorded call with its arguments and vertices to a list. The functions
 * capture nothing, so the styles, the count and the list are file-wide and outlive a test.
 * InstallFakeRenderer therefore has to run first, to reset them and turn recording off.
 */
#include "tests/game/fake_renderer.h"

#include <string>

#include "scene/renderer_functions.h"

namespace {

TexStyle styles[64];
int polygons = 0;
std::vector<RecordedCall> calls;
bool recording = false;

void Record(const char* name, std::vector<std::string> args = {}, std::vector<GfxVertex> vertices = {})
{
    // Polygons are counted before this check, so the count is right in long runs without a record.
    if (recording)
        calls.push_back(RecordedCall{name, std::move(args), std::move(vertices)});
}

TexStyle* GetTexStyle(int style) { return (style >= 0 && style < 64) ? &styles[style] : nullptr; }

}  // namespace

void InstallFakeRenderer()
{
    for (int i = 0; i < 64; ++i)
        styles[i] = TexStyle{i, 5};
    polygons = 0;
    calls.clear();
    recording = false;
    // Clears the whole table, so no function set earlier stays behind in an entry not filled
    // below.
    gfx = RendererFunctions{};
    gfx.GFXGetTexStyle = GetTexStyle;
    gfx.GFXGetTexSize = [](int) { return 256.0f; };
    gfx.GFXDrawPolygon = [](GfxVertex* v, int count) {
        ++polygons;
        // The count may be negative; its size gives the vertices to copy, while the record keeps
        // the sign.
        const int n = count < 0 ? -count : count;
        Record("GFXDrawPolygon", {std::to_string(count)}, std::vector<GfxVertex>(v, v + n));
    };
    gfx.GFXDrawLine = [](GfxVertex* a, GfxVertex* b) { Record("GFXDrawLine", {}, {*a, *b}); };
    gfx.GFXTexFilterBilinear = [] { Record("GFXTexFilterBilinear"); };
    gfx.GFXTexFilterPointSample = [] { Record("GFXTexFilterPointSample"); };
    gfx.GFXWBufferOn = [] { Record("GFXWBufferOn"); };
    gfx.GFXWBufferOff = [] { Record("GFXWBufferOff"); };
    gfx.GFXFoggingOn = [] { Record("GFXFoggingOn"); };
    gfx.GFXFoggingOff = [] { Record("GFXFoggingOff"); };
    gfx.GFXSetClearColor = [](int) {};
    gfx.GFXUseTexStyle = [](int style) {
        Record("GFXUseTexStyle", {std::to_string(style)});
        return true;
    };
    gfx.GFXUseTexStylePtr = [](TexStyle* style) {
        // The pointer's distance from the start of styles is the style number.
        Record("GFXUseTexStylePtr", {style ? std::to_string(style - styles) : "null"});
        return true;
    };
}

int FakePolygonCount() { return polygons; }

TexStyle* FakeTexStyle(int n) { return GetTexStyle(n); }

const std::vector<RecordedCall>& FakeCalls() { return calls; }

void ClearFakeCalls() { calls.clear(); }

void RecordFakeCalls(bool on) { recording = on; }
