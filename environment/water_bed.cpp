/*
 * Lays one large flat sheet of water in the constructor, which Draw then only has to show in fog.
 */
#include "environment/water_bed.h"

#include "environment/mesh_drawing.h"
#include "environment/water_sheet.h"

namespace {

constexpr float kFar = 32768.0f;
constexpr float kHeight = 0.0f;
constexpr float kTextureStretch = 0.25f;

}  // namespace

WaterBed::WaterBed(int style)
{
    SetEnabled(true, true);
    AddWaterSheet(*this, kFar, kHeight, kTextureStretch, style);
}

void WaterBed::Draw()
{
    DrawFogged(*this);
}
