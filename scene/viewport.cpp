/*
 * Builds the view pyramid in camera space once and turns it into world-space clipping planes for a
 * given camera. Setup must come before UpdatePlanes, which has to run again after the camera moves
 * or turns; it works from the angles themselves, not from the camera's cached sines.
 */
#include "scene/viewport.h"

#include <cmath>

#include "scene/camera.h"
#include "scene/vector.h"

void Viewport::Setup(float width, float height, float fov)
{
    VecSet(eye, 0.0f, 0.0f, 0.0f);
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    // A width of 640 and a field of view of 90 degrees give 640 / (2 * 1) = 320.
    focal = width / (2.0f * std::tan(fov * 0.5f * kDegreesToRadians));
    // The corners run left bottom, left top, right top, right bottom, so the edge from corner k to
    // the next gives the left, top, right and bottom plane in turn.
    VecSet(corners[0], -halfWidth, focal, -halfHeight);
    VecSet(corners[1], -halfWidth, focal, halfHeight);
    VecSet(corners[2], halfWidth, focal, halfHeight);
    VecSet(corners[3], halfWidth, focal, -halfHeight);
}

namespace {

// Camera space to world space: roll, then pitch, then heading and position;
// the exact inverse of the projection's camera transform.
void CameraToWorld(const Camera& camera, const float* p, float* out)
{
    const float h = camera.heading * kDegreesToRadians;
    const float pi = camera.pitch * kDegreesToRadians;
    const float r = camera.roll * kDegreesToRadians;
    const float cr = std::cos(r), sr = std::sin(r);
    const float cp = std::cos(pi), sp = std::sin(pi);
    const float ch = std::cos(h), sh = std::sin(h);

    const float x1 = p[0] * cr + p[2] * sr;
    const float z1 = -p[0] * sr + p[2] * cr;
    const float y1 = p[1] * cp + z1 * sp;
    const float z2 = z1 * cp - p[1] * sp;
    VecSet(out, x1 * sh + y1 * ch + camera.x, -x1 * ch + y1 * sh + camera.y, z2 + camera.z);
}

}  // namespace

void Viewport::UpdatePlanes(const Camera& camera)
{
    float worldEye[3];
    float worldCorner[4][3];
    CameraToWorld(camera, eye, worldEye);
    for (int k = 0; k < 4; ++k)
        CameraToWorld(camera, corners[k], worldCorner[k]);

    for (int k = 0; k < PlaneCount; ++k) {
        const float* from = worldCorner[k];
        const float* to = worldCorner[(k + 1) % 4];
        float a[3];
        float b[3];
        float n[3];
        VecSubtract(to, from, a);
        VecSubtract(worldEye, from, b);
        // This order of factors makes the normal point into the pyramid, as clipping expects.
        VecCross(a, b, n);
        // A viewport that was never set up has no pyramid: its planes stay 0.
        const float length = VecLength(n);
        if (length > 0.0f)
            VecScaleToUnit(n, length, n);
        planes[k] = ViewPlane{n[0], n[1], n[2], VecDot(n, worldEye)};
    }
}
