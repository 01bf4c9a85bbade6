// Camera angles, viewport focal lengths and the view pyramid's planes.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/screen_rect.h"
#include "scene/viewport.h"

namespace {

// LookAt turns the offset from eye to target into angles: heading from x and y, pitch from the
// drop against the horizontal distance. In the last case the offset is (-800, 0, -192), so the
// heading is 180 and the pitch atan(192 / 800) = 13.5 degrees.
TEST(Camera, LookAtGivesHeadingAndPitch)
{
    struct Case {
        float eye[3];
        float target[3];
        float heading;
        float pitch;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 0.0f, 0.0f},
        {{0, 0, 0}, {0, 10, 0}, 90.0f, 0.0f},
        {{0, 0, 0}, {-10, 0, -10}, 180.0f, 45.0f},  // down is positive pitch
        {{1280, 480, 320}, {480, 480, 128}, 180.0f, 13.5f},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.x = c.eye[0];
        camera.y = c.eye[1];
        camera.z = c.eye[2];
        // A roll left from before must not survive: LookAt sets it to 0.
        camera.roll = 5.0f;
        camera.LookAt(c.target);
        EXPECT_NEAR(camera.heading, c.heading, 0.01f);
        EXPECT_NEAR(camera.pitch, c.pitch, 0.01f);
        EXPECT_EQ(camera.roll, 0.0f);
    }
}

// A target on the eye gives a zero offset, which has no direction, so LookAt has to leave the
// angles as they were. The case relies on a new Camera having y and z at 0.
TEST(Camera, LookAtTheEyeItselfKeepsTheAngles)
{
    Camera camera;
    camera.x = 3;
    camera.heading = 30;
    camera.pitch = 10;
    const float target[3] = {3, 0, 0};
    camera.LookAt(target);
    EXPECT_EQ(camera.heading, 30.0f);
    EXPECT_EQ(camera.pitch, 10.0f);
    EXPECT_FALSE(std::isnan(camera.heading));
}

TEST(Camera, UpdateTrigCachesTheAngles)
{
    Camera camera;
    camera.heading = 30;
    camera.pitch = -20;
    camera.roll = 7;
    // Assigning an angle does not touch the cache; UpdateTrig has to be called after the last
    // change and before the sines are read.
    camera.UpdateTrig();
    EXPECT_NEAR(camera.sinHeading, 0.5f, 1e-6f);
    EXPECT_NEAR(camera.cosHeading, std::sqrt(3.0f) / 2, 1e-6f);
    EXPECT_NEAR(camera.sinPitch, std::sin(-20 * 0.017453292f), 1e-6f);
    EXPECT_NEAR(camera.cosRoll, std::cos(7 * 0.017453292f), 1e-6f);
}

// The 85 degrees span the width, so focal = width / (2 tan 42.5), for example 640 / 1.8327 =
// 349.219. All three sizes are 4:3, which is why they share one vertical angle.
TEST(Viewport, FocalLengthsAtTheThreeResolutions)
{
    struct Case {
        float width, height, focal;
    };
    for (const Case& c : {Case{640, 480, 349.219f}, Case{800, 600, 436.523f}, Case{1024, 768, 558.75f}}) {
        Viewport viewport;
        viewport.Setup(c.width, c.height, 85.0f);
        EXPECT_NEAR(viewport.focal, c.focal, 0.001f) << c.width;
        EXPECT_EQ(viewport.halfWidth, c.width / 2);
        EXPECT_EQ(viewport.halfHeight, c.height / 2);
        // Vertical field of view from the aspect ratio.
        const float vertical = 2 * std::atan(viewport.halfHeight / viewport.focal) * 57.295776f;
        EXPECT_NEAR(vertical, 68.997f, 0.001f) << c.width;
        // A corner is stored as (across, depth, height), with the focal length as its depth.
        EXPECT_EQ(viewport.corners[1][0], -c.width / 2);
        EXPECT_EQ(viewport.corners[1][1], viewport.focal);
        EXPECT_EQ(viewport.corners[1][2], c.height / 2);
    }
}

// Camera-space point to world space through the inverse of the camera's
// rotation, checked independently of the viewport: project it back.
GfxVertex ProjectWorld(const Camera& camera, const Viewport& viewport, float x, float y, float z)
{
    PolygonRenderer renderer;
    // The setters take pointers to non-const objects, so copies stand in for the const arguments.
    // They carry the trig and planes as the caller last updated them.
    Camera c = camera;
    Viewport v = viewport;
    renderer.SetCamera(&c);
    renderer.SetViewport(&v);
    GfxVertex vertex{x, y, z, 0, 0, 0, 0, 0, 0};
    // Project overwrites the world position in x and y with the screen position. A failure is
    // recorded but does not stop the calling test.
    EXPECT_TRUE(renderer.Project(vertex));
    return vertex;
}

// Compares two independent answers for each point, the planes and the projection, so planes that
// are too wide fail as well as planes that are too narrow.
TEST(Viewport, PlanesBoundWhatProjectsOntoTheScreen)
{
    struct Pose {
        float x, y, z, heading, pitch, roll;
    };
    const Pose poses[] = {
        {0, 0, 0, 0, 0, 0},
        {992, 480, 256, 180, -9.96f, 0},
        {100, -40, 520, 73, 31, 12},
        {-300, 700, 50, 250, -60, -40},
    };
    for (const Pose& pose : poses) {
        Camera camera;
        camera.x = pose.x;
        camera.y = pose.y;
        camera.z = pose.z;
        camera.heading = pose.heading;
        camera.pitch = pose.pitch;
        camera.roll = pose.roll;
        // The trig is refreshed before the planes are built from this camera, and both before
        // anything is projected.
        camera.UpdateTrig();
        Viewport viewport;
        viewport.Setup(640, 480, 85);
        viewport.UpdatePlanes(camera);

        // The view direction lies inside all four planes, a point far to
        // either side outside one of them; points inside project on screen.
        const float h = pose.heading * 0.017453292f, p = pose.pitch * 0.017453292f;
        // The minus on the last component follows from positive pitch looking down.
        const float dir[3] = {std::cos(h) * std::cos(p), std::sin(h) * std::cos(p), -std::sin(p)};
        // s is the tangent of the angle off the axis. The screen reaches 320 / 349.2 = 0.916
        // sideways, 0.687 vertically and 1.145 to a corner, so 0.1 and 0.4 are inside all round,
        // 1.2 and 3.0 outside, and 0.7 depends on the ring angle and roll.
        for (float s : {0.1f, 0.4f, 0.7f, 1.2f, 3.0f}) {
            for (float a : {0.0f, 1.3f, 2.6f, 4.0f, 5.5f}) {
                // A point on a ring around the axis at 100 units depth.
                const float right[3] = {std::sin(h), -std::cos(h), 0};
                const float up[3] = {dir[1] * right[2] - dir[2] * right[1], dir[2] * right[0] - dir[0] * right[2],
                                     dir[0] * right[1] - dir[1] * right[0]};
                float point[3];
                for (int i = 0; i < 3; ++i)
                    point[i] = (&camera.x)[i] + 100 * dir[i] + 100 * s * (std::cos(a) * right[i] + std::sin(a) * up[i]);
                const GfxVertex screen = ProjectWorld(camera, viewport, point[0], point[1], point[2]);
                const bool onScreen = screen.x > 0.01f && screen.x < 639.99f && screen.y > 0.01f && screen.y < 479.99f;
                bool inside = true;
                for (const ViewPlane& plane : viewport.planes)
                    inside = inside && plane.nx * point[0] + plane.ny * point[1] + plane.nz * point[2] - plane.d >= 0;
                EXPECT_EQ(onScreen, inside) << "pose " << pose.heading << " s " << s << " a " << a << " at "
                                            << screen.x << ", " << screen.y;
            }
        }
    }
}

TEST(ScreenRect, StoresEdgesAndCentre)
{
    // The edges are inclusive pixel numbers, so the centre is (0 + 639) / 2 = 319.5 and not 320.
    // The rectangle is a global and keeps these values after the test.
    SetScreenRect(0, 0, 639, 479);
    EXPECT_EQ(screenRect.right, 639.0f);
    EXPECT_EQ(screenRect.top, 479.0f);
    EXPECT_EQ(screenRect.centreX, 319.5f);
    EXPECT_EQ(screenRect.centreY, 239.5f);
}

}  // namespace
