// Viewport: the projection (screen size, field of view, focal length) and,
// once per frame, the four world-space side planes of the view pyramid.
//
// Camera space has x to the right, y forward (depth) and z up. All four
// planes pass through the eye; their unit normals point into the pyramid,
// and a point P is inside plane k when dot(n, P) - d >= -0.001.
#pragma once

struct Camera;

struct ViewPlane {
    float nx, ny, nz, d;
};

struct Viewport {
    enum { LeftPlane = 0, TopPlane = 1, RightPlane = 2, BottomPlane = 3, PlaneCount = 4 };

    float eye[3] = {0.0f, 0.0f, 0.0f};
    // Camera-space corner rays: lower left, upper left, upper right, lower right.
    float corners[4][3] = {};
    // World-space planes: left, top, right, bottom.
    ViewPlane planes[PlaneCount] = {};
    float focal = 0.0f;       // focal length in pixels
    float halfWidth = 0.0f;   // half the screen size in pixels, also the
    float halfHeight = 0.0f;  // screen position of the view centre

    // Horizontal field of view fov degrees over width x height pixels.
    void Setup(float width, float height, float fov);
    // Recomputes the four world planes for the camera's position and angles
    // (from the angles themselves, not the camera's cache).
    void UpdatePlanes(const Camera& camera);
};
