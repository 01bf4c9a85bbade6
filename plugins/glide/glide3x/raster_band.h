// Triangle set-up and scan conversion into the board's buffers.
//
// Pixel (i, j) covers [i, i+1) x [j, j+1) and is drawn when its centre lies
// inside the triangle; a centre exactly on an edge belongs to the triangle
// on its right (larger x) or, for a horizontal edge, above it (larger y).
// Each edge is evaluated from its lower end in one fixed way, so two
// triangles sharing an edge compute the same crossing on every row: they
// neither overlap nor leave a gap.
//
// Every row is computed from the set-up alone, never from the rows before
// it, so any split of the rows between threads gives the same picture. A
// row's span is computed whole (its values step along it from its first
// pixel), so work is split between threads by rows, never inside a row.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline.h"

namespace glide3x {

// The rows one piece of work may touch: [begin, end).
struct RowRange {
    int begin = 0;
    int end = 1 << 30;
};

// The values the rasterizer interpolates at one corner. s and t are
// premultiplied by q, as the caller hands them over.
struct RasterVertex {
    float x, y;
    float q;
    float s, t;
    float r, g, b, a;
};

enum Attribute { AttrQ, AttrS, AttrT, AttrR, AttrG, AttrB, AttrA, kAttributeCount };

struct Plane {
    double at0 = 0;  // value at the reference point
    double dx = 0;
    double dy = 0;
};

struct Edge {
    double x0 = 0, y0 = 0;  // lower end
    double dxdy = 0;
    double At(double y) const { return x0 + (y - y0) * dxdy; }
};

struct Triangle {
    Edge longEdge, lowerEdge, upperEdge;
    double yMiddle = 0;
    bool longOnLeft = false;
    int rowBegin = 0, rowEnd = 0;  // rows with centres inside, before clipping
    double refX = 0, refY = 0;
    Plane planes[kAttributeCount];

    double Value(int attribute, double x, double y) const
    {
        const Plane& p = planes[attribute];
        return p.at0 + p.dx * (x - refX) + p.dy * (y - refY);
    }
};

// False for a triangle that covers no pixel centre (degenerate, not finite).
bool SetUpTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Triangle& out);

// The rows SetUpTriangle gives the triangle (rowBegin, rowEnd), without the
// rest of the set-up; false where it would refuse the positions.
bool TriangleRows(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RowRange& rows);

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> color[2];
    std::vector<uint16_t> depth;
    int back = 1;  // the buffer drawn into; the other one is shown
    int front() const { return 1 - back; }
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};

struct KernelChoice;

// shade: the span kernels for the pipeline (ChooseSpanKernels).
void RasterizeTriangle(const Triangle& triangle, const Pipeline& pipeline, const KernelChoice& shade,
                       const ClipRect& clip, Framebuffer& fb, RowRange rows);

struct ClearRequest {
    ClipRect rect;
    uint16_t color = 0;
    uint16_t depth = 0xFFFF;
};
void ClearRect(const ClearRequest& request, Framebuffer& fb, RowRange rows);

// 8-bit channels to a 565 pixel through the 4 x 4 ordered dither (x, y the
// pixel's position); a colour that is exactly representable stays exact.
uint16_t DitherPixel(int r, int g, int b, int x, int y);
uint16_t PackPixel(int r, int g, int b);

}  // namespace glide3x
