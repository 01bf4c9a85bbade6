// Drawing the executable's screen-space polygons and lines. Plain OpenGL 1.1.
#pragma once

#include "plugins/common/gfx_api.h"

// count > 0: a perspective polygon, u and v premultiplied by q, v scaled by
// texCoordScale; count < 0: -count vertices in screen space with v / 128;
// 0: an empty polygon. Coloured flat by the first vertex.
void DrawPolygon(const GfxVertex* vertices, int count, float texCoordScale);

// A line carrying each end's colour.
void DrawLine(const GfxVertex& a, const GfxVertex& b);
