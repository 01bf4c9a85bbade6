/*
 * Builds and animates the meshes that mark cells: a spinning disc, a fixed pole and a waving flag.
 * Build creates the geometry, after which Update moves the vertices of disc and flag in place. The
 * disc turns by the time since its last update, whereas the flag works out its shape from the game
 * time alone and needs no previous step.
 */
#include "game/markers.h"

#include <cmath>

#include "environment/mesh_drawing.h"
#include "game/mesh_planes.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/camera.h"
#include "scene/renderer_functions.h"
#include "scene/world_geometry.h"

namespace {

constexpr float kDiscZ = 97.0f;
constexpr float kDiscRadius = 31.0f;
constexpr float kDiscSpin = 45.0f;  // degrees per second
constexpr float kPoleTopZ = 224.0f;
// The flag's wave repeats every 0.9 seconds (400 degrees per second); its
// clock is folded into a whole number of waves.
constexpr double kWaveCycleSeconds = 6400 * 0.9;

}  // namespace

MarkerDisc::MarkerDisc()
{
    SetEnabled(true, true);
}

void MarkerDisc::SetStyles(int32_t takenValue, int32_t baseValue)
{
    takenLook = takenValue;
    base = baseValue;
}

void MarkerDisc::Build(float cx, float cy)
{
    AddFlatDisc(*this, cx, cy, kDiscZ, kDiscRadius, base);
    ComputeCentroid();
    taken = false;
}

void MarkerDisc::SetCell(int32_t x, int32_t y)
{
    cellX = x;
    cellY = y;
}

void MarkerDisc::Take()
{
    // Only the style pointers change and the vertices stay, so a disc keeps its angle when taken.
    TexStyle* style = gfx.GFXGetTexStyle ? gfx.GFXGetTexStyle(takenLook) : nullptr;
    for (MeshPolygon* p = polygons.head; p; p = p->next)
        p->style = style;
    taken = true;
}

void MarkerDisc::Update(double now)
{
    BeginUpdate(now);
    // EndUpdate must come after this, as the step is measured from the time it last recorded; a
    // step of 1/64 s turns the disc by about 0.7 degrees.
    TurnVertices(*this, &PointNode::x, &PointNode::y, centroid[0], centroid[1], StepSeconds(now) * kDiscSpin);
    EndUpdate(now);
}

void MarkerDisc::Draw()
{
    DrawLit(*this);
}

FlagPole::FlagPole()
{
    SetEnabled(true, false);
}

void FlagPole::Build(float x, float y)
{
    const float top = kPoleTopZ, foot = kBoardTopZ;
    const float v[8][3] = {
        {x - 2, y - 2, top},  {x + 2, y - 2, top},  {x + 2, y + 2, top},  {x - 2, y + 2, top},
        {x - 2, y - 2, foot}, {x + 2, y - 2, foot}, {x + 2, y + 2, foot}, {x - 2, y + 2, foot},
    };
    AddQuad(v[3], v[2], v[1], v[0], kStyleFlat);
    AddQuad(v[0], v[1], v[5], v[4], kStyleFlat);
    AddQuad(v[1], v[2], v[6], v[5], kStyleFlat);
    AddQuad(v[2], v[3], v[7], v[6], kStyleFlat);
    AddQuad(v[3], v[0], v[4], v[7], kStyleFlat);
}

void FlagPole::Draw()
{
    DrawLit(*this);
}

Flag::Flag()
{
    SetEnabled(true, true);
}

void Flag::Build(float x, float y)
{
    // Half the height at distance s from the pole: 16 at s = 0, so z runs from 192 to 224 there,
    // and 0 at the tip, s = 48.
    const auto half = [](float s) { return (48.0f - s) / 3.0f; };
    for (int i = 0; i < 12; ++i) {
        const float a = 4.0f * i;
        const float b = a + 4.0f;
        const float p0[3] = {x + a, y, 208.0f + half(a)};
        const float p1[3] = {x + a, y, 208.0f - half(a)};
        const float p2[3] = {x + b, y, 208.0f - half(b)};
        const float p3[3] = {x + b, y, 208.0f + half(b)};
        AddQuad(p0, p1, p2, p3, kStyleFlag);
    }
    ComputeCentroid();
    // Replaces the computed x and y with the pole's, from which Update measures; z keeps its
    // computed value.
    centroid[0] = x;
    centroid[1] = y;
}

void Flag::Update(double now)
{
    const float px = centroid[0];
    const float py = centroid[1];
    for (PointNode* v = vertices.head; v; v = v->next) {
        // Zero at the pole and -48 at the tip. Since y is set afresh from the anchor each time, no
        // error builds up.
        const float d = px - v->x;
        v->y = py + 4.0f * (0.07f * d) * std::sin((40.0f * CycleTime(now, kWaveCycleSeconds) + d) * 10.0f * kDegreesToRadians);
    }
}

void Flag::Draw()
{
    DrawTwoSided(*this);
}
