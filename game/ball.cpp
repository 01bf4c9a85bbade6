/*
 * Builds, moves and draws a textured sphere and the flat disc used as its shadow. Each mesh is
 * built once at its starting place and from then on carried along by changing its vertices. The
 * sphere rolls about its stored centroid, so the centroid has to be refreshed after a shift and
 * before the next roll. Drawing fetches the renderer, and for the sphere the camera, from the
 * object registry and submits nothing without them.
 */
#include "game/ball.h"

#include <cmath>

#include "game/mesh_planes.h"
#include "kernel/object_registry.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"

namespace {

constexpr float kTexelsPerDegree = 1.4166666f;  // 255 / 180
constexpr float kBallStep = 22.5f;
constexpr float kShadowZ = 97.1f;
constexpr float kShadowRadius = 26.0f;
constexpr float kShadowGrey = 64.0f;

}  // namespace

// Longitude 0 at latitude 90 gives (24, 0, 0), longitude 90 at latitude 90 gives (0, 24, 0), and
// latitude 0 gives (0, 0, 24) whatever the longitude.
void BallSurfacePoint(float longitude, float latitude, float* out)
{
    const float a = longitude * kDegreesToRadians;
    const float b = latitude * kDegreesToRadians;
    out[0] = kBallRadius * std::cos(a) * std::sin(b);
    out[1] = kBallRadius * std::sin(a) * std::sin(b);
    out[2] = kBallRadius * std::cos(b);
}

void AddBallPatch(MeshObject& mesh, float longitude, float latitude, float step, int style)
{
    const float a = longitude;
    const float b = latitude;
    const float k = kTexelsPerDegree;
    float p[4][3];
    BallSurfacePoint(a, b, p[0]);
    BallSurfacePoint(a + step, b, p[1]);
    BallSurfacePoint(a + step, b + step, p[2]);
    BallSurfacePoint(a, b + step, p[3]);
    // The far edge uses a + step without wrapping. The last patch round the ball spans 337.5 to
    // 360 degrees, so u runs from 478.125 to 510; folding 360 back to 0 would run the texture
    // backwards across that patch.
    const float uv[4][2] = {
        {a * k, b * k}, {(a + step) * k, b * k}, {(a + step) * k, (b + step) * k}, {a * k, (b + step) * k}};
    mesh.AddQuadUV(p[0], p[1], p[2], p[3], uv[0], uv[1], uv[2], uv[3], style);
}

Ball::Ball()
{
    SetEnabled(true, false);
}

void Ball::Build(float cx, float cy, int ballStyle)
{
    style = ballStyle;
    // 22.5 is exact in binary, so the sums hit 360 and 180 without drift and give 16 by 8 patches.
    for (float a = 0.0f; a < 360.0f; a += kBallStep)
        for (float b = 0.0f; b < 180.0f; b += kBallStep)
            AddBallPatch(*this, a, b, kBallStep, ballStyle);
    // The patches were made round the origin. The walk covers the whole vertex list, so the mesh
    // must be empty before Build.
    for (PointNode* v = vertices.head; v; v = v->next) {
        v->x += cx;
        v->y += cy;
        v->z += kBallCentreZ;
    }
    // A plane's distance term depends on where its vertices are, so planes are recomputed after
    // the shift.
    for (MeshPolygon* p = polygons.head; p; p = p->next)
        RecomputePlane(*p);
    ComputeCentroid();
}

void Ball::Translate(float dx, float dy)
{
    ShiftVertices(*this, dx, dy);
    ComputeCentroid();
}

void Ball::RollAboutX(float degrees)
{
    // Turning about the centroid leaves it in place, so it needs no recomputing here.
    TurnVertices(*this, &PointNode::y, &PointNode::z, centroid[1], centroid[2], degrees);
}

void Ball::RollAboutY(float degrees)
{
    TurnVertices(*this, &PointNode::x, &PointNode::z, centroid[0], centroid[2], degrees);
}

void Ball::Draw()
{
    PolygonRenderer* renderer = ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
    const Camera* camera = ObjectRegistry::Get<Camera>(CameraSlot);
    for (MeshPolygon* p = polygons.head; p; p = p->next) {
        RecomputePlane(*p);
        if (!renderer || !camera)
            continue;
        const PlaneNode& plane = *p->plane;
        // Signed distance of the camera from the plane, scaled by the normal's length; zero, a
        // triangle seen edge on, is not drawn.
        const float side = plane.nx * camera->x + plane.ny * camera->y + plane.nz * camera->z - plane.d;
        if (side < 0.0f) {
            MeshPolygon copy = *p;
            renderer->LoadPolygonLit(copy);
            renderer->SubmitTwoSidedHalfAlpha();
        }
    }
}

BallShadow::BallShadow()
{
    SetEnabled(true, false);
}

void BallShadow::Build(float cx, float cy)
{
    AddFlatDisc(*this, cx, cy, kShadowZ, kShadowRadius, kStyleTranslucentFlat);
    for (PointNode* c = colours.head; c; c = c->next) {
        c->x = kShadowGrey;
        c->y = kShadowGrey;
        c->z = kShadowGrey;
    }
    ComputeCentroid();
}

void BallShadow::Translate(float dx, float dy)
{
    ShiftVertices(*this, dx, dy);
}

void BallShadow::Draw()
{
    PolygonRenderer* renderer = ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
    if (!renderer)
        return;
    for (MeshPolygon* p = polygons.head; p; p = p->next) {
        renderer->LoadPolygon(*p);
        renderer->SubmitHalfAlpha();
    }
}
