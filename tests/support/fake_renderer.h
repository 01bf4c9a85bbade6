// A renderer table for unit tests: fills the global `gfx` with functions
// that record every call in memory, in the form the recording plug-in's log
// is read back into, so the same readers (DrawnTexts, DrawnPanels, CallNames)
// serve both. Texture styles are records of a table of its own, numbered
// like the game's; every texture is 256 texels wide unless a test says
// otherwise. One at a time.
#pragma once

#include <string>
#include <vector>

#include "tests/support/call_log.h"

struct TexStyle;

// A polygon drawn, with the style made current last before it among the
// recorded calls (-1: none).
struct DrawnPolygon {
    int style = -1;
    std::vector<GfxVertex> vertices;
    int count = 0;  // as passed
};

class FakeRenderer {
public:
    static constexpr int kStyleCount = 64;

    // Installs itself into `gfx`. With `record` false nothing is recorded
    // until `recording` is set (long runs draw a lot).
    explicit FakeRenderer(bool record = true);
    ~FakeRenderer();  // empties `gfx`
    FakeRenderer(const FakeRenderer&) = delete;
    FakeRenderer& operator=(const FakeRenderer&) = delete;

    // The style record handed out for style number n; null outside the table.
    TexStyle* Style(int n);

    // The polygons among `calls`, each with its style.
    std::vector<DrawnPolygon> Polygons() const;
    // The fog switches and the polygons among `calls`, in order: "fog on",
    // "fog off", "polygon <style>".
    std::vector<std::string> FogAndPolygons() const;

    std::vector<RecordedCall> calls;
    bool recording;
    // GFXDrawPolygon calls since it was made, recorded or not.
    int polygons = 0;
    // The texture width GFXGetTexSize answers for each style number.
    float textureSize[kStyleCount];
    // The last colour given to GFXSetClearColor; -1 before any.
    int clearColour = -1;
};
