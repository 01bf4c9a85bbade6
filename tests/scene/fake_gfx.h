// A renderer table of plain functions that remembers what the scene code
// asked of it: the polygons drawn (with the style current at the time), the
// fog switches and the clear colour. Installed into the global `gfx`.
#pragma once

#include <string>
#include <vector>

#include "scene/renderer_functions.h"

struct DrawnPolygon {
    int style = -1;  // style number current when drawn (-1: none)
    std::vector<GfxVertex> vertices;
    int count = 0;   // as passed
};

struct FakeGfxState {
    static constexpr int kStyleCount = 40;
    TexStyle styles[kStyleCount] = {};
    float texSize[kStyleCount] = {};
    int currentStyle = -1;
    int clearColour = -1;
    std::vector<DrawnPolygon> polygons;
    std::vector<std::string> events;  // "fog on", "fog off", "polygon <style>"
};

inline FakeGfxState fakeGfx;

namespace fake_gfx_detail {

inline int StyleIndex(const TexStyle* style)
{
    if (style < fakeGfx.styles || style >= fakeGfx.styles + FakeGfxState::kStyleCount)
        return -1;
    return static_cast<int>(style - fakeGfx.styles);
}

inline TexStyle* GetTexStyle(int style)
{
    return style >= 0 && style < FakeGfxState::kStyleCount ? &fakeGfx.styles[style] : nullptr;
}

inline float GetTexSize(int style)
{
    return style >= 0 && style < FakeGfxState::kStyleCount ? fakeGfx.texSize[style] : 0.0f;
}

inline bool UseTexStylePtr(TexStyle* style)
{
    fakeGfx.currentStyle = StyleIndex(style);
    return true;
}

inline void DrawPolygon(GfxVertex* vertices, int count)
{
    DrawnPolygon p;
    p.style = fakeGfx.currentStyle;
    p.count = count;
    const int n = count < 0 ? -count : count;
    p.vertices.assign(vertices, vertices + n);
    fakeGfx.polygons.push_back(p);
    fakeGfx.events.push_back("polygon " + std::to_string(p.style));
}

inline void FoggingOn() { fakeGfx.events.push_back("fog on"); }
inline void FoggingOff() { fakeGfx.events.push_back("fog off"); }
inline void SetClearColor(int colour) { fakeGfx.clearColour = colour; }

}  // namespace fake_gfx_detail

// Resets the state (every texture 256 texels) and fills `gfx`.
inline void InstallFakeGfx()
{
    fakeGfx = FakeGfxState{};
    for (int i = 0; i < FakeGfxState::kStyleCount; ++i) {
        fakeGfx.styles[i] = TexStyle{i, 5};
        fakeGfx.texSize[i] = 256.0f;
    }
    gfx = RendererFunctions{};
    gfx.GFXGetTexStyle = fake_gfx_detail::GetTexStyle;
    gfx.GFXGetTexSize = fake_gfx_detail::GetTexSize;
    gfx.GFXUseTexStylePtr = fake_gfx_detail::UseTexStylePtr;
    gfx.GFXDrawPolygon = fake_gfx_detail::DrawPolygon;
    gfx.GFXFoggingOn = fake_gfx_detail::FoggingOn;
    gfx.GFXFoggingOff = fake_gfx_detail::FoggingOff;
    gfx.GFXSetClearColor = fake_gfx_detail::SetClearColor;
}

inline void RemoveFakeGfx()
{
    gfx = RendererFunctions{};
}
