/*
 * Builds the mesh of one raised wall block and draws it lit. Build works out two nested squares,
 * the outer on the cell's border and the inner for the cap, and joins them with side, bevel and
 * top quads.
 */
#include "environment/wall_block.h"

#include "environment/mesh_drawing.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/world_geometry.h"

WallBlock::WallBlock()
{
    SetEnabled(true, false);
}

void WallBlock::Build(float cx, float cy, bool plusY, bool plusX, bool minusY, bool minusX)
{
    // Outer edges on the cell's border (z 96 to 104), cap edges at +-24 (z 112).
    const float half = kCellSize / 2.0f;
    const float lo = kBoardTopZ, mid = 104.0f, cap = 112.0f;
    const float x0 = cx - half, x1 = cx + half, y0 = cy - half, y1 = cy + half;
    const float i0x = cx - 24.0f, i1x = cx + 24.0f, i0y = cy - 24.0f, i1y = cy + 24.0f;
    // Every quad below lists its corners clockwise as seen from outside the block; a new one must
    // keep that turn to face the same way as the rest.
    auto quad = [this](const float (&a)[3], const float (&b)[3], const float (&c)[3], const float (&d)[3]) {
        AddQuad(a, b, c, d, kStyleWall);
    };
    if (minusY)
        quad({x0, y0, mid}, {x1, y0, mid}, {x1, y0, lo}, {x0, y0, lo});
    if (plusX)
        quad({x1, y0, mid}, {x1, y1, mid}, {x1, y1, lo}, {x1, y0, lo});
    if (plusY)
        quad({x1, y1, mid}, {x0, y1, mid}, {x0, y1, lo}, {x1, y1, lo});
    if (minusX)
        quad({x0, y1, mid}, {x0, y0, mid}, {x0, y0, lo}, {x0, y1, lo});
    quad({i0x, i1y, cap}, {i1x, i1y, cap}, {i1x, i0y, cap}, {i0x, i0y, cap});
    // Each bevel drops 8 in z over 8 in width: with cx = 32 the cap ends at x = 56 and the border
    // is at x = 64.
    if (minusY)
        quad({i0x, i0y, cap}, {i1x, i0y, cap}, {x1, y0, mid}, {x0, y0, mid});
    if (plusX)
        quad({i1x, i0y, cap}, {i1x, i1y, cap}, {x1, y1, mid}, {x1, y0, mid});
    if (plusY)
        quad({i1x, i1y, cap}, {i0x, i1y, cap}, {x0, y1, mid}, {x1, y1, mid});
    if (minusX)
        quad({i0x, i1y, cap}, {i0x, i0y, cap}, {x0, y0, mid}, {x0, y1, mid});
}

void WallBlock::Draw()
{
    DrawLit(*this);
}
