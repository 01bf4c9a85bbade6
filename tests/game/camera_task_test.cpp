// The camera task: the attract flight and the placements of a game.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera_task.h"
#include "game/front_end_state.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/viewport.h"

namespace {

// The task is handed only a time in Update, so the camera and viewport it moves are the ones
// registered here. Tests that need a mode give it frontEnd themselves.
class CameraTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptying the registry first keeps a slot set by an earlier test from being used.
        // TearDown empties it again because the registered pointers lead to members that die with
        // the fixture.
        ObjectRegistry::Reset();
        viewport.Setup(640, 480, 85);
        ObjectRegistry::Set(CameraSlot, &camera);
        ObjectRegistry::Set(ViewportSlot, &viewport);
    }
    void TearDown() override { ObjectRegistry::Reset(); }

    Camera camera;
    Viewport viewport;
    FrontEndState frontEnd;
    CameraTask task;
};

TEST_F(CameraTaskTest, StartsFarWithOnlyItsUpdateOn)
{
    EXPECT_FALSE(task.IsNearCamera());
    EXPECT_TRUE(task.IsUpdateEnabled());
    EXPECT_FALSE(task.IsDrawEnabled());
    task.SetNearCamera(true);
    EXPECT_TRUE(task.IsNearCamera());
}

TEST_F(CameraTaskTest, AttractFlightAtTimeZero)
{
    // At time 0 the camera stands at x = 480 + 512 = 992, level with the board's middle in y.
    // Heading 180 therefore looks along -x, back at the middle.
    task.FlyAttract(camera, 0.0f);
    EXPECT_FLOAT_EQ(camera.x, 992.0f);
    EXPECT_FLOAT_EQ(camera.y, 480.0f);
    EXPECT_FLOAT_EQ(camera.z, 256.0f);
    EXPECT_NEAR(camera.heading, 180.0f, 1e-3f);
    EXPECT_NEAR(camera.pitch, -9.96f, 0.005f);
    EXPECT_EQ(camera.roll, 0.0f);
}

TEST_F(CameraTaskTest, AttractFlightMovesAndRolls)
{
    // 22.5 s: t = 90 degrees; sin 4t = 0, cos 5t = 0, cos 2t = -1, sin 3t = -1.
    task.FlyAttract(camera, 22.5f);
    EXPECT_NEAR(camera.x, 480.0f, 0.01f);
    // The camera is 1024 from the middle on the low y side, so heading 90, along +y, faces the
    // board again.
    EXPECT_NEAR(camera.y, 480.0f - 1024.0f, 0.01f);
    EXPECT_NEAR(camera.roll, 7.0f, 1e-4f);
    EXPECT_NEAR(camera.heading, 90.0f, 1e-3f);
}

TEST_F(CameraTaskTest, UpdateInTheMenuFliesAndRefreshesCacheAndPlanes)
{
    // No front end is set in this test, and the flight runs all the same.
    task.Update(0.0f);
    EXPECT_FLOAT_EQ(camera.x, 992.0f);
    EXPECT_NEAR(camera.cosHeading, -1.0f, 1e-6f);
    EXPECT_NEAR(camera.sinPitch, std::sin(camera.pitch * kDegreesToRadians), 1e-6f);
    // The planes were recomputed: the board's middle lies inside them all,
    // the point behind the camera outside.
    const float middle[3] = {480, 480, 128};
    // The camera is at x = 992 looking towards smaller x, so x = 1500 lies 508 units behind it.
    const float behind[3] = {1500, 480, 256};
    for (const ViewPlane& p : viewport.planes) {
        // A point is inside a plane when n * p - d is positive; the middle has to pass this for
        // each plane.
        EXPECT_GT(p.nx * middle[0] + p.ny * middle[1] + p.nz * middle[2] - p.d, 0.0f);
    }
    // One plane that rejects the point is enough to put it outside the view.
    bool outside = false;
    for (const ViewPlane& p : viewport.planes)
        outside = outside || p.nx * behind[0] + p.ny * behind[1] + p.nz * behind[2] - p.d < 0;
    EXPECT_TRUE(outside);
}

TEST_F(CameraTaskTest, MenusFlyTheAttractFlightAndTheQuitQuestionHolds)
{
    task.SetFrontEnd(&frontEnd);
    struct Case {
        int mode;
        bool flies;
    };
    // The modes are plain ints so that 0 and 12 can be tried too; both must keep the view, as the
    // quit question does.
    const Case cases[] = {{MenuStartGame, true}, {MenuCredits, true}, {MenuQuit, true},   {QuitQuestion, false},
                          {CreditsScreen, true}, {MenuSetup, true},   {MenuContinue, true}, {SetupSound, true},
                          {SetupMusic, true},    {SetupCamera, true}, {0, false},           {12, false}};
    for (const Case& c : cases) {
        // A fresh camera drops what the last case left. The marks 7 and 33 differ from the
        // flight's 992 and 180 at time 0, so a held view can be told from a flown one.
        camera = Camera{};
        camera.x = 7;
        camera.heading = 33;
        frontEnd.SetMode(static_cast<FrontEndMode>(c.mode));
        task.Update(0.0f);
        if (c.flies) {
            EXPECT_FLOAT_EQ(camera.x, 992.0f) << "mode " << c.mode;
            EXPECT_NEAR(camera.heading, 180.0f, 1e-3f) << "mode " << c.mode;
        } else {
            EXPECT_EQ(camera.x, 7.0f) << "mode " << c.mode;
            EXPECT_EQ(camera.heading, 33.0f) << "mode " << c.mode;
        }
        // The cache follows the angles in every mode.
        EXPECT_NEAR(camera.sinHeading, std::sin(camera.heading * kDegreesToRadians), 1e-5f) << "mode " << c.mode;
    }
}

TEST(CameraPlacements, CirclingAndFollowing)
{
    float p[3];
    // The circle has radius 800 about (480, 480) at height 320, so angle 0 gives x = 480 + 800 =
    // 1280.
    CameraTask::CirclingPosition(0.0f, p);
    EXPECT_FLOAT_EQ(p[0], 1280.0f);
    EXPECT_FLOAT_EQ(p[1], 480.0f);
    EXPECT_FLOAT_EQ(p[2], 320.0f);
    // The turn is 32 degrees a second, so 90 degrees take 90 / 32 = 2.8125 seconds.
    CameraTask::CirclingPosition(90.0f / 32.0f, p);  // a quarter turn
    EXPECT_NEAR(p[0], 480.0f, 0.01f);
    EXPECT_NEAR(p[1], 1280.0f, 0.01f);

    // From this ball the far view is offset by (20, -520, 496) and the near one by (20, -340,
    // 296).
    const float ball[3] = {480, 480, 24};
    CameraTask::FollowingPosition(ball, false, p);
    EXPECT_FLOAT_EQ(p[0], 500.0f);
    EXPECT_FLOAT_EQ(p[1], -40.0f);
    EXPECT_FLOAT_EQ(p[2], 520.0f);
    CameraTask::FollowingPosition(ball, true, p);
    EXPECT_FLOAT_EQ(p[0], 500.0f);
    EXPECT_FLOAT_EQ(p[1], 140.0f);
    EXPECT_FLOAT_EQ(p[2], 320.0f);
}

}  // namespace
