// Camera: the eye's position and orientation.
//
// World space is right-handed with z up. Angles are in degrees: heading 0
// looks along +x and 90 along +y, positive pitch looks down, roll turns the
// picture about the view axis. The eye looks along
// (cos h cos p, sin h cos p, -sin p).
#pragma once

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;

struct Camera {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    // Cached by UpdateTrig, used by every projection of the frame.
    float cosPitch = 1.0f, cosRoll = 1.0f, sinHeading = 0.0f, sinPitch = 0.0f, sinRoll = 0.0f, cosHeading = 1.0f;

    // Caches the sines and cosines of the three angles.
    void UpdateTrig();
    // Turns the eye toward target (three floats): heading and pitch from the
    // direction, roll 0. The cache is not updated. A target on the eye
    // leaves the angles as they are.
    void LookAt(const float* target);
};
