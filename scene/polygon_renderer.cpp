/*
 * Takes one mesh triangle at a time from world space to the screen inside a single working buffer.
 * A load call fills the buffer, and a submit call then culls, clips, projects and draws it;
 * projection overwrites the world positions, so each submit needs a fresh load. The camera's
 * cached sines and cosines and the viewport's planes must describe the same view before a submit,
 * because the planes decide what is cut and the cache decides where it lands.
 */
#include "scene/polygon_renderer.h"

#include <cmath>

#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/renderer_functions.h"
#include "scene/viewport.h"

// Until projection the first three floats of a working vertex (x, y, q)
// hold its world position x, y, z.

namespace {

// Points up to this far outside a plane still count as inside.
constexpr float kInsideTolerance = 0.001f;
// A vertex at or behind this depth lies on the eye: it has no finite
// projection and is left out of the polygon.
constexpr float kMinDepth = 1e-6f;
constexpr float kHalfAlpha = 128.0f;

// The fixed light along (-1, -0.5, 0.1) / sqrt(1.26).
const double kLightScale = 1.0 / std::sqrt(static_cast<double>(1.26f));

float PlaneDot(const GfxVertex& v, float nx, float ny, float nz)
{
    return nx * v.x + ny * v.y + nz * v.q;
}

// The point at t along from -> to, every field but alpha interpolated;
// alpha stays what the target slot held.
void Interpolate(const GfxVertex& from, const GfxVertex& to, float t, GfxVertex& out)
{
    // Linear steps are exact here because clipping works on world positions, before the division
    // by depth.
    out.x = from.x + t * (to.x - from.x);
    out.y = from.y + t * (to.y - from.y);
    out.q = from.q + t * (to.q - from.q);
    out.r = from.r + t * (to.r - from.r);
    out.g = from.g + t * (to.g - from.g);
    out.b = from.b + t * (to.b - from.b);
    out.u = from.u + t * (to.u - from.u);
    out.v = from.v + t * (to.v - from.v);
}

}  // namespace

float PolygonRenderer::LightFactor(float nx, float ny, float nz)
{
    // The scaled dot product of a unit normal lies in -1..1, which maps to 0.5..1. For n = (0, 0,
    // -1) it is about -0.089, giving 0.728.
    const double facing = -1.0 * nx - 0.5 * ny + 0.1 * nz;
    return static_cast<float>(facing * kLightScale * 0.25 + 0.75);
}

void PolygonRenderer::LoadPolygon(const MeshPolygon& polygon)
{
    count = 3;
    style = polygon.style;
    plane = polygon.plane;
    for (int i = 0; i < 3; ++i) {
        GfxVertex& v = vertices[i];
        v.x = polygon.vertex[i]->x;
        v.y = polygon.vertex[i]->y;
        v.q = polygon.vertex[i]->z;
        v.r = polygon.colour[i]->x;
        v.g = polygon.colour[i]->y;
        v.b = polygon.colour[i]->z;
        v.u = polygon.uv[i]->u;
        v.v = polygon.uv[i]->v;
    }
}

void PolygonRenderer::LoadPolygonLit(const MeshPolygon& polygon)
{
    LoadPolygon(polygon);
    const float light = LightFactor(plane->nx, plane->ny, plane->nz);
    for (int i = 0; i < 3; ++i) {
        vertices[i].r *= light;
        vertices[i].g *= light;
        vertices[i].b *= light;
    }
}

bool PolygonRenderer::ClipAgainst(float nx, float ny, float nz, float d)
{
    int inside = 0;
    for (int i = 0; i < count; ++i) {
        // The output overwrites vertices while later edges still need the old corners, so those
        // are read from this copy.
        scratch[i] = vertices[i];
        const float s = PlaneDot(vertices[i], nx, ny, nz) - d;
        outside[i] = s < -kInsideTolerance ? 1 : 0;
        inside += 1 - outside[i];
    }
    if (inside == 0) {
        count = 0;
        return false;
    }
    if (inside == count)
        return true;

    int k = 0;
    for (int i = 0; i < count && k < kMaxVertices; ++i) {
        const int j = i + 1 < count ? i + 1 : 0;
        if (!outside[i])
            vertices[k++] = scratch[i];
        if (outside[i] != outside[j] && k < kMaxVertices) {
            // The flags differ, so sj - si is not zero. With d = 0, si = -2 and sj = 6 the
            // crossing lies at t = 2 / 8 = 0.25.
            const float si = PlaneDot(scratch[i], nx, ny, nz);
            const float sj = PlaneDot(scratch[j], nx, ny, nz);
            Interpolate(scratch[i], scratch[j], (d - si) / (sj - si), vertices[k++]);
        }
    }
    count = k;
    return true;
}

bool PolygonRenderer::Clip()
{
    if (count < 3 || !viewport)
        return false;
    // Each plane cuts what the one before it left. There is no near plane; Project drops vertices
    // that remain at the eye.
    for (int p = 0; p < Viewport::PlaneCount && count > 2; ++p) {
        const ViewPlane& plane = viewport->planes[p];
        if (!ClipAgainst(plane.nx, plane.ny, plane.nz, plane.d))
            return false;
    }
    return count >= 3;
}

bool PolygonRenderer::Project(GfxVertex& vertex) const
{
    const Camera& c = *camera;
    const float dx = vertex.x - c.x;
    const float dy = vertex.y - c.y;
    const float dz = vertex.q - c.z;
    // Looking along +x with no pitch or roll, a point 10 ahead and 5 to the left (dy = 5) gives
    // side = -5 and depth = 10, and lands half a focal length left of the centre.
    const float a = dx * c.cosHeading + dy * c.sinHeading;
    const float side = dx * c.sinHeading - dy * c.cosHeading;
    const float depth = a * c.cosPitch - dz * c.sinPitch;
    const float up = a * c.sinPitch + dz * c.cosPitch;
    if (!(depth > kMinDepth))
        return false;
    const float q = 1.0f / depth;
    vertex.x = (side * c.cosRoll - up * c.sinRoll) * viewport->focal * q + viewport->halfWidth;
    vertex.y = (side * c.sinRoll + up * c.cosRoll) * viewport->focal * q + viewport->halfHeight;
    vertex.q = q;
    vertex.u *= q;
    vertex.v *= q;
    return true;
}

bool PolygonRenderer::IsFacingAway() const
{
    // True on the side the normal points to. A floor with n = (0, 0, -1) and d = -96 gives -104
    // for an eye at z = 200 and is drawn, but 46 at z = 50 and is dropped.
    return plane->nx * camera->x + plane->ny * camera->y + plane->nz * camera->z - plane->d > 0.0f;
}

void PolygonRenderer::ProjectAndDraw(bool halfAlpha)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (!Project(vertices[i]))
            continue;
        if (halfAlpha)
            vertices[i].a = kHalfAlpha;
        if (kept != i)
            vertices[kept] = vertices[i];
        ++kept;
    }
    count = kept;
    if (count < 3)
        return;
    if (style)
        gfx.GFXUseTexStylePtr(style);
    gfx.GFXDrawPolygon(vertices, count);
}

void PolygonRenderer::Submit()
{
    // The null checks must come first, since IsFacingAway reads plane and camera. Culling precedes
    // clipping because it needs only the stored plane.
    if (!camera || !viewport || !plane || IsFacingAway() || !Clip())
        return;
    ProjectAndDraw(false);
}

void PolygonRenderer::SubmitHalfAlpha()
{
    if (!camera || !viewport || !plane || IsFacingAway() || !Clip())
        return;
    ProjectAndDraw(true);
}

void PolygonRenderer::SubmitTwoSidedHalfAlpha()
{
    // Without the facing test no plane is needed.
    if (!camera || !viewport || !Clip())
        return;
    ProjectAndDraw(true);
}
