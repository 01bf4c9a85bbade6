/*
 * Edits mesh vertices in place and rebuilds the planes that depend on them. ShiftVertices and
 * TurnVertices change coordinates only; a plane follows when RecomputePlane runs, which
 * DrawTwoSided does for each polygon before lighting it.
 */
#include "game/mesh_planes.h"

#include <cmath>

#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/polygon_renderer.h"
#include "scene/vector.h"

void RecomputePlane(MeshPolygon& polygon)
{
    const float v0[3] = {polygon.vertex[0]->x, polygon.vertex[0]->y, polygon.vertex[0]->z};
    const float v1[3] = {polygon.vertex[1]->x, polygon.vertex[1]->y, polygon.vertex[1]->z};
    const float v2[3] = {polygon.vertex[2]->x, polygon.vertex[2]->y, polygon.vertex[2]->z};
    float a[3];
    float b[3];
    VecSubtract(v2, v1, a);
    VecSubtract(v0, v1, b);
    float n[3];
    VecCross(a, b, n);
    const float length = VecLength(n);
    // Written as a negated test so that a NaN length also keeps the old plane instead of dividing
    // by it.
    if (!(length > 0.0f))
        return;
    VecScaleToUnit(n, length, n);
    PlaneNode* plane = polygon.plane;
    plane->nx = n[0];
    plane->ny = n[1];
    plane->nz = n[2];
    // V0 lies on the plane, so its dot product fixes d for every point p of the plane: normal . p
    // = d.
    plane->d = VecDot(n, v0);
}

void DrawTwoSided(MeshObject& mesh)
{
    PolygonRenderer* renderer = ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
    for (MeshPolygon* p = mesh.polygons.head; p; p = p->next) {
        // Comes before the renderer check, so planes stay current even when nothing can be drawn.
        RecomputePlane(*p);
        if (!renderer)
            continue;
        renderer->LoadPolygonLit(*p);
        renderer->SubmitTwoSidedHalfAlpha();
    }
}

void AddFlatDisc(MeshObject& mesh, float cx, float cy, float z, float radius, int style)
{
    const float middle[3] = {cx, cy, z};
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees close the circle; the last spans 337.5 to 360.
        const float t0 = 22.5f * i * kDegreesToRadians;
        const float t1 = 22.5f * (i + 1) * kDegreesToRadians;
        const float p0[3] = {cx + radius * std::cos(t0), cy + radius * std::sin(t0), z};
        const float p1[3] = {cx + radius * std::cos(t1), cy + radius * std::sin(t1), z};
        mesh.AddTriangle(middle, p1, p0, style);
    }
}

void ShiftVertices(MeshObject& mesh, float dx, float dy)
{
    for (PointNode* v = mesh.vertices.head; v; v = v->next) {
        v->x += dx;
        v->y += dy;
    }
}

void TurnVertices(MeshObject& mesh, float PointNode::*first, float PointNode::*second, float centreFirst,
                  float centreSecond, float degrees)
{
    const float t = degrees * kDegreesToRadians;
    const float c = std::cos(t);
    const float s = std::sin(t);
    for (PointNode* v = mesh.vertices.head; v; v = v->next) {
        // Both offsets are taken before either coordinate is written, since each result needs both
        // old values. At 90 degrees the offset (1, 0) becomes (0, 1), so positive angles turn
        // `first` towards `second`.
        const float a = v->*first - centreFirst;
        const float b = v->*second - centreSecond;
        v->*first = centreFirst + a * c - b * s;
        v->*second = centreSecond + b * c + a * s;
    }
}
