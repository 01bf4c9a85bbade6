// The raster stage: one band of rows of a batch, drawn by one thread. Each
// triangle command is set up, its rows walked (the span of every row from
// the edges), and each span handed to the span set-up; clears fill their
// rectangle's rows.
//
// Every row is computed from the set-up alone, never from the rows before
// it, so any split of the rows between threads gives the same picture. A
// row's span is computed whole (its values step along it from its first
// pixel), so work is split between threads by rows, never inside a row.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline.h"
#include "setup_triangle.h"

namespace glide3x {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> color[2];
    std::vector<uint16_t> depth;
    int back = 1;  // the buffer drawn into; the other one is shown
    int front() const { return 1 - back; }
};

// The buffers one batch draws into, fixed when the batch is handed to the
// raster threads: the board may flip its colour buffers while it is drawn.
struct RasterTarget {
    uint16_t* color = nullptr;
    uint16_t* depth = nullptr;
    int width = 0;
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};

struct ClearRequest {
    ClipRect rect;
    uint16_t color = 0;
    uint16_t depth = 0xFFFF;
};
void ClearRect(const ClearRequest& request, const RasterTarget& target, RowRange rows);

// 8-bit channels to a 565 pixel, undithered.
uint16_t PackPixel(int r, int g, int b);

struct RasterBatch;

// Rows per band: small enough to share a frame between many threads,
// large enough that a band's rows stay in the caches.
constexpr int kBandRows = 8;

// Draws one band's share of every command of the batch that touches it.
void DrawBand(const RasterBatch& batch, int band, const RasterTarget& target);

}  // namespace glide3x
