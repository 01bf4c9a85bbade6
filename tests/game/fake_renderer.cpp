#include "tests/game/fake_renderer.h"

#include "app/renderer_plugin.h"

namespace {

TexStyle styles[64];
int polygons = 0;

TexStyle* GetTexStyle(int style) { return (style >= 0 && style < 64) ? &styles[style] : nullptr; }
float GetTexSize(int) { return 256.0f; }
void DrawPolygon(GfxVertex*, int) { ++polygons; }
void DrawLine(GfxVertex*, GfxVertex*) {}
void Nothing() {}
void SetColour(int) {}
bool UseStyle(int) { return true; }
bool UseStylePtr(TexStyle*) { return true; }

}  // namespace

void InstallFakeRenderer()
{
    for (int i = 0; i < 64; ++i)
        styles[i] = TexStyle{i, 5};
    polygons = 0;
    gfx = RendererFunctions{};
    gfx.GFXGetTexStyle = GetTexStyle;
    gfx.GFXGetTexSize = GetTexSize;
    gfx.GFXDrawPolygon = DrawPolygon;
    gfx.GFXDrawLine = DrawLine;
    gfx.GFXTexFilterBilinear = Nothing;
    gfx.GFXTexFilterPointSample = Nothing;
    gfx.GFXWBufferOn = Nothing;
    gfx.GFXWBufferOff = Nothing;
    gfx.GFXFoggingOn = Nothing;
    gfx.GFXFoggingOff = Nothing;
    gfx.GFXSetClearColor = SetColour;
    gfx.GFXUseTexStyle = UseStyle;
    gfx.GFXUseTexStylePtr = UseStylePtr;
}

int FakePolygonCount() { return polygons; }

TexStyle* FakeTexStyle(int n) { return GetTexStyle(n); }
