/*
 * Fills its mesh once, in the constructor, with a sheet reaching 32768 units out, its planar
 * texture coordinates quartered.
 */
#include "frontend/water_bed.h"

#include "frontend/mesh_drawing.h"
#include "frontend/water_sheet.h"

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
