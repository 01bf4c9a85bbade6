#include "game/mesh_planes.h"

#include "kernel/object_registry.h"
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
    if (!(length > 0.0f))
        return;
    VecScaleToUnit(n, length, n);
    PlaneNode* plane = polygon.plane;
    plane->nx = n[0];
    plane->ny = n[1];
    plane->nz = n[2];
    plane->d = VecDot(n, v0);
}

void DrawTwoSided(MeshObject& mesh)
{
    PolygonRenderer* renderer = ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
    for (MeshPolygon* p = mesh.polygons.head; p; p = p->next) {
        RecomputePlane(*p);
        if (!renderer)
            continue;
        renderer->LoadPolygonLit(*p);
        renderer->SubmitTwoSidedHalfAlpha();
    }
}
