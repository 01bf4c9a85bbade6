/*
 * Animates and draws spinning rings and flying fragments, both by changing mesh vertices in place
 * on each update. They share a tumbling helper that turns a mesh about its stored centroid, so
 * code that shifts a mesh recomputes the centroid before the next tumble. Time steps come from the
 * task clock between BeginUpdate and EndUpdate, which makes the turning depend on elapsed time and
 * not on the number of frames.
 */
#include "game/effects.h"

#include <algorithm>
#include <cmath>

#include "game/mesh_planes.h"
#include "kernel/object_registry.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"

namespace {

constexpr float kRingRadius = 26.0f;
constexpr float kRingHalfWidth = 3.0f;
constexpr float kFragmentDoneZ = -30.0f;
// Half the acceleration, as used in the t * t term: fragments fall at 1000 units per second
// squared.
constexpr float kHalfGravity = 500.0f;

// Turns (a, b, c) about the vertical by `first` radians, then in the y-z
// plane by `second` radians.
void Tumble(float& a, float& b, float& c, float first, float second)
{
    // Both turns work on saved results, because each new coordinate needs the old values of the
    // others. With two quarter turns (1, 0, 0) becomes (0, 1, 0) and then (0, 0, 1).
    const float a1 = a * std::cos(first) - b * std::sin(first);
    const float b1 = b * std::cos(first) + a * std::sin(first);
    const float b2 = b1 * std::cos(second) - c * std::sin(second);
    const float c2 = b1 * std::sin(second) + c * std::cos(second);
    a = a1;
    b = b2;
    c = c2;
}

void TumbleAboutCentroid(MeshObject& mesh, float first, float second)
{
    // The pivot is read but not updated: a turn about the centroid does not move it.
    const float* m = mesh.centroid;
    for (PointNode* v = mesh.vertices.head; v; v = v->next) {
        float a = v->x - m[0];
        float b = v->y - m[1];
        float c = v->z - m[2];
        Tumble(a, b, c, first, second);
        v->x = m[0] + a;
        v->y = m[1] + b;
        v->z = m[2] + c;
    }
}

}  // namespace

RageRing::RageRing()
{
    SetEnabled(false, false);
}

void RageRing::Build(float x, float y, float z, int32_t ringAxis, float r, float g, float b)
{
    axis = ringAxis;
    // Sixteen flat quads of 22.5 degrees close the circle. Corners 0 and 3 lie at the segment's
    // start angle and corners 1 and 2 at its end, on opposite edges of the band.
    for (int i = 0; i < 16; ++i) {
        const float t0 = 22.5f * i * kDegreesToRadians;
        const float t1 = t0 + 22.5f * kDegreesToRadians;
        const float c0 = kRingRadius * std::cos(t0);
        const float s0 = kRingRadius * std::sin(t0);
        const float c1 = kRingRadius * std::cos(t1);
        const float s1 = kRingRadius * std::sin(t1);
        const float w = kRingHalfWidth;
        float p[4][3];
        if (ringAxis == 1) {
            const float q[4][3] = {{c0, w, s0}, {c1, w, s1}, {c1, -w, s1}, {c0, -w, s0}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
        } else if (ringAxis == 2) {
            const float q[4][3] = {{c0, s0, w}, {c1, s1, w}, {c1, s1, -w}, {c0, s0, -w}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
        } else {
            const float q[4][3] = {{w, c0, s0}, {w, c1, s1}, {-w, c1, s1}, {-w, c0, s0}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
        }
        AddQuad(p[0], p[1], p[2], p[3], kStyleWater);
    }
    for (PointNode* v = vertices.head; v; v = v->next) {
        v->x += x;
        v->y += y;
        v->z += z;
    }
    ComputeCentroid();
    // All corners point to one colour node, so changing that node would recolour the whole ring.
    PointNode* colour = FindOrAddColour(r, g, b);
    for (MeshPolygon* p = polygons.head; p; p = p->next)
        for (PointNode*& c : p->colour)
            c = colour;
}

void RageRing::Translate(float dx, float dy)
{
    ShiftVertices(*this, dx, dy);
    ComputeCentroid();
}

void RageRing::Update(double now)
{
    BeginUpdate(now);
    const float theta = StepSeconds(now) * 180.0f * kDegreesToRadians;
    // A step of 0.02 seconds gives 1.8 degrees about the vertical and 3.6 about x.
    TumbleAboutCentroid(*this, theta * 0.5f, theta);
    EndUpdate(now);
}

void RageRing::Draw()
{
    DrawTwoSided(*this);
}

ExplosionFragment::ExplosionFragment()
{
    SetEnabled(true, true);
}

// Only the tracked position is set here; the vertices stay put. The mesh should already lie at
// this point, since Update moves both by equal amounts.
void ExplosionFragment::SetStart(const float* p)
{
    position[0] = p[0];
    position[1] = p[1];
    position[2] = p[2];
    startZ = p[2];
}

void ExplosionFragment::SetVelocity(float vx, float vy, float vz)
{
    velocity[0] = vx;
    velocity[1] = vy;
    velocity[2] = vz;
}

void ExplosionFragment::Translate(const float* v)
{
    for (PointNode* n = vertices.head; n; n = n->next) {
        n->x += v[0];
        n->y += v[1];
        n->z += v[2];
    }
}

void ExplosionFragment::Update(double now)
{
    BeginUpdate(now);
    const float dt = StepSeconds(now);
    // A negative time step is skipped, so the fragment is not carried backwards.
    if (!done && dt >= 0.0f) {
        const float t = SecondsSinceStart(now);
        const float dx = dt * velocity[0];
        const float dy = dt * velocity[1];
        // Height is computed afresh from the total flight time, while x and y add up step by step.
        // With an upward velocity of 400 the fragment is 60 above its start at 0.2 seconds, peaks
        // 80 above it at 0.4 and is level with it again at 0.8.
        const float z = startZ + t * velocity[2] - kHalfGravity * t * t;
        const float move[3] = {dx, dy, z - position[2]};
        Translate(move);
        position[0] += dx;
        position[1] += dy;
        position[2] = z;
        // The centroid must follow the shift first, or the tumble would swing the fragment round
        // its former place.
        ComputeCentroid();
        const float phi = dt * 180.0f * kDegreesToRadians;
        TumbleAboutCentroid(*this, phi, phi);
        // Nothing in the class clears this flag again, so a finished fragment stays finished.
        if (position[2] < kFragmentDoneZ)
            done = true;
    }
    EndUpdate(now);
}

void ExplosionFragment::Draw()
{
    if (done)
        return;
    PolygonRenderer* renderer = ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
    if (!renderer)
        return;
    for (MeshPolygon* p = polygons.head; p; p = p->next) {
        renderer->LoadPolygonLit(*p);
        renderer->SubmitTwoSidedHalfAlpha();
    }
}
