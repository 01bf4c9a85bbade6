#include "game/ball.h"

#include <cmath>

#include "game/mesh_planes.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"

namespace {

constexpr float kTexelsPerDegree = 1.4166666f;  // 255 / 180
constexpr float kBallStep = 22.5f;
constexpr float kShadowZ = 97.1f;
constexpr float kShadowRadius = 26.0f;
constexpr float kShadowGrey = 64.0f;
constexpr int kShadowStyle = 21;

}  // namespace

void BallSurfacePoint(float longitude, float latitude, float* out)
{
    const float a = longitude * kDegreesToRadians;
    const float b = latitude * kDegreesToRadians;
    out[0] = kBallRadius * std::cos(a) * std::sin(b);
    out[1] = kBallRadius * std::sin(a) * std::sin(b);
    out[2] = kBallRadius * std::cos(b);
}

Ball::Ball()
{
    SetEnabled(true, false);
}

void Ball::Build(float cx, float cy, int ballStyle)
{
    style = ballStyle;
    for (float a = 0.0f; a < 360.0f; a += kBallStep) {
        for (float b = 0.0f; b < 180.0f; b += kBallStep) {
            float p[4][3];
            BallSurfacePoint(a, b, p[0]);
            BallSurfacePoint(a + kBallStep, b, p[1]);
            BallSurfacePoint(a + kBallStep, b + kBallStep, p[2]);
            BallSurfacePoint(a, b + kBallStep, p[3]);
            const float uv[4][2] = {{a * kTexelsPerDegree, b * kTexelsPerDegree},
                                    {(a + kBallStep) * kTexelsPerDegree, b * kTexelsPerDegree},
                                    {(a + kBallStep) * kTexelsPerDegree, (b + kBallStep) * kTexelsPerDegree},
                                    {a * kTexelsPerDegree, (b + kBallStep) * kTexelsPerDegree}};
            AddQuadUV(p[0], p[1], p[2], p[3], uv[0], uv[1], uv[2], uv[3], ballStyle);
        }
    }
    for (PointNode* v = vertices.head; v; v = v->next) {
        v->x += cx;
        v->y += cy;
        v->z += kBallCentreZ;
    }
    for (MeshPolygon* p = polygons.head; p; p = p->next)
        RecomputePlane(*p);
    ComputeCentroid();
}

void Ball::Translate(float dx, float dy)
{
    for (PointNode* v = vertices.head; v; v = v->next) {
        v->x += dx;
        v->y += dy;
    }
    ComputeCentroid();
}

void Ball::RollAboutX(float degrees)
{
    const float t = degrees * kDegreesToRadians;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float cy = centroid[1];
    const float cz = centroid[2];
    for (PointNode* v = vertices.head; v; v = v->next) {
        const float y = v->y - cy;
        const float z = v->z - cz;
        v->y = cy + y * c - z * s;
        v->z = cz + z * c + y * s;
    }
}

void Ball::RollAboutY(float degrees)
{
    const float t = degrees * kDegreesToRadians;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float cx = centroid[0];
    const float cz = centroid[2];
    for (PointNode* v = vertices.head; v; v = v->next) {
        const float x = v->x - cx;
        const float z = v->z - cz;
        v->x = cx + x * c - z * s;
        v->z = cz + z * c + x * s;
    }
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
    const float middle[3] = {cx, cy, kShadowZ};
    for (int i = 0; i < 16; ++i) {
        const float t0 = 22.5f * i * kDegreesToRadians;
        const float t1 = 22.5f * (i + 1) * kDegreesToRadians;
        const float p0[3] = {cx + kShadowRadius * std::cos(t0), cy + kShadowRadius * std::sin(t0), kShadowZ};
        const float p1[3] = {cx + kShadowRadius * std::cos(t1), cy + kShadowRadius * std::sin(t1), kShadowZ};
        AddTriangle(middle, p1, p0, kShadowStyle);
    }
    for (PointNode* c = colours.head; c; c = c->next) {
        c->x = kShadowGrey;
        c->y = kShadowGrey;
        c->z = kShadowGrey;
    }
    ComputeCentroid();
}

void BallShadow::Translate(float dx, float dy)
{
    for (PointNode* v = vertices.head; v; v = v->next) {
        v->x += dx;
        v->y += dy;
    }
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
