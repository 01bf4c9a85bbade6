// Triangle set-up: from three corners to the edges, the rows and the planes
// of the values the rasterizer interpolates.
//
// Pixel (i, j) covers [i, i+1) x [j, j+1) and is drawn when its centre lies
// inside the triangle; a centre exactly on an edge belongs to the triangle
// on its right (larger x) or, for a horizontal edge, above it (larger y).
// Each edge is evaluated from its lower end in one fixed way, so two
// triangles sharing an edge compute the same crossing on every row: they
// neither overlap nor leave a gap.
#pragma once

#include <cmath>
#include <cstdint>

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

// std::ceil, the same values (signed zeros, infinities and NaN included)
// without a library call where the processor has no rounding instruction: a
// value of 2^52 or more is an integer already.
inline double Ceil(double v)
{
    constexpr double kIntegral = 4503599627370496.0;  // 2^52
    if (!(std::fabs(v) < kIntegral))
        return v;
    const double i = static_cast<double>(static_cast<int64_t>(v));
    return i < v ? i + 1.0 : (i == v ? v : i);
}

}  // namespace glide3x
