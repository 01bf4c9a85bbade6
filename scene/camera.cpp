/*
 * Derives heading and pitch from a target point and caches the sines and cosines of the angles;
 * after an angle changes, UpdateTrig must run before the cached values are read.
 */
#include "scene/camera.h"

#include <algorithm>
#include <cmath>

#include "scene/vector.h"

void Camera::UpdateTrig()
{
    cosPitch = std::cos(pitch * kDegreesToRadians);
    cosRoll = std::cos(roll * kDegreesToRadians);
    sinHeading = std::cos((90.0f - heading) * kDegreesToRadians);
    sinPitch = std::sin(pitch * kDegreesToRadians);
    sinRoll = std::sin(roll * kDegreesToRadians);
    cosHeading = std::sin((90.0f - heading) * kDegreesToRadians);
}

void Camera::LookAt(const float* target)
{
    const float eye[3] = {x, y, z};
    float n[3];
    VecSubtract(target, eye, n);
    const float length = VecLength(n);
    // Written negated so that a NaN length returns here as well.
    if (!(length > 0.0f))
        return;
    VecScaleToUnit(n, length, n);
    pitch = -std::asin(std::clamp(n[2], -1.0f, 1.0f)) * kRadiansToDegrees;
    roll = 0.0f;
    heading = std::atan2(n[1], n[0]) * kRadiansToDegrees;
}
