/*
 * Builds a flat, half-transparent sheet of water around a square hole and makes its texture drift.
 * The constructor lays the quads and scales their texture coordinates once; Update() then shifts
 * those same coordinates, so the drift adds up from call to call.
 */
#include "frontend/water_surface.h"

#include "frontend/mesh_drawing.h"

namespace {

constexpr float kFar = 4096.0f;
constexpr float kHole = 1024.0f;
constexpr float kHeight = 2.0f;
constexpr float kTextureStretch = 0.5f;
constexpr float kDriftTexelsPerSecond = 64.0f;

}  // namespace

WaterSurface::WaterSurface(int style)
{
    SetEnabled(true, true);
    // Together the quads cover -4096..4096 both ways except x and y 0..1024. All list their
    // corners in the same turning order.
    const float quads[4][4][3] = {
        {{-kFar, kFar, kHeight}, {0, kFar, kHeight}, {0, -kFar, kHeight}, {-kFar, -kFar, kHeight}},
        {{kHole, kFar, kHeight}, {kFar, kFar, kHeight}, {kFar, -kFar, kHeight}, {kHole, -kFar, kHeight}},
        {{0, kFar, kHeight}, {kHole, kFar, kHeight}, {kHole, kHole, kHeight}, {0, kHole, kHeight}},
        {{0, 0, kHeight}, {kHole, 0, kHeight}, {kHole, -kFar, kHeight}, {0, -kFar, kHeight}},
    };
    for (const auto& q : quads)
        AddQuad(q[0], q[1], q[2], q[3], style);
    for (UvNode* node = texCoords.head; node; node = node->next) {
        node->u *= kTextureStretch;
        node->v *= kTextureStretch;
    }
}

void WaterSurface::Update(float now)
{
    BeginUpdate(now);
    // Half a second adds 32 to both u and v, a diagonal drift.
    const float drift = (now - lastTime) * kDriftTexelsPerSecond;
    for (texCoords.cursor = texCoords.head; texCoords.cursor; texCoords.cursor = texCoords.cursor->next) {
        texCoords.cursor->u += drift;
        texCoords.cursor->v += drift;
    }
    EndUpdate(now);
}

void WaterSurface::Draw()
{
    DrawFoggedHalfAlpha(*this);
}
