#include "environment/water_surface.h"

#include "environment/mesh_drawing.h"
#include "environment/water_sheet.h"

namespace {

constexpr float kFar = 4096.0f;
constexpr float kHeight = 2.0f;
constexpr float kTextureStretch = 0.5f;
constexpr float kDriftTexelsPerSecond = 64.0f;

}  // namespace

WaterSurface::WaterSurface(int style)
{
    SetEnabled(true, true);
    AddWaterSheet(*this, kFar, kHeight, kTextureStretch, style);
}

void WaterSurface::Update(double now)
{
    BeginUpdate(now);
    const float drift = StepSeconds(now) * kDriftTexelsPerSecond;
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
