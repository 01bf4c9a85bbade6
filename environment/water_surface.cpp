#include "environment/water_surface.h"

#include <cmath>

#include "environment/mesh_drawing.h"
#include "environment/water_sheet.h"

namespace {

constexpr float kFar = 4096.0f;
constexpr float kHeight = 2.0f;
constexpr float kTextureStretch = 0.5f;
constexpr double kDriftTexelsPerSecond = 64.0;
// Texture coordinates repeat every 256 texels on either side of every
// texture (a side of fewer texels repeats a whole number of times in 256).
constexpr double kTexturePeriod = 256.0;

}  // namespace

WaterSurface::WaterSurface(int style)
{
    SetEnabled(true, true);
    AddWaterSheet(*this, kFar, kHeight, kTextureStretch, style);
}

void WaterSurface::Update(double now)
{
    BeginUpdate(now);
    if (start.empty())
        for (const UvNode* node = texCoords.head; node; node = node->next)
            start.push_back({node->u, node->v});
    drift = std::fmod(drift + (now - lastTime) * kDriftTexelsPerSecond, kTexturePeriod);
    // Each coordinate is its first value plus the drift folded into one
    // period: the same picture as an unbounded drift, without growing.
    const float shift = static_cast<float>(drift);
    size_t i = 0;
    for (texCoords.cursor = texCoords.head; texCoords.cursor && i < start.size();
         texCoords.cursor = texCoords.cursor->next, ++i) {
        texCoords.cursor->u = start[i][0] + shift;
        texCoords.cursor->v = start[i][1] + shift;
    }
    EndUpdate(now);
}

void WaterSurface::Draw()
{
    DrawFoggedHalfAlpha(*this);
}
