// The camera during a game: circling the board on the title, moving in at
// the level start, following the ball in play.
#include <cmath>

#include "game/ball.h"
#include "game/camera_task.h"
#include "tests/game/game_fixture.h"

namespace {

class CameraInGame : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ObjectRegistry::Set(CameraTaskSlot, &cameraTask);
        cameraTask.SetFrontEnd(&input->state());
        // The ball starts on cell (7, 7), centre (480, 480).
        MakeWorld(LevelFile({Grid().Set(7, 7, 'X').Set(1, 1, '1').Set(14, 14, '5')}));
        // A menu frame (the attract flight) and then the game.
        CameraFrame();
        circleFrom = now;
        input->SetMode(InGame);
    }
    // A frame with the camera task in it, as the Engine runs them.
    void CameraFrame()
    {
        now += kStep;
        world->Update(now);
        cameraTask.Update(now);
    }
    void ExpectCameraAt(float x, float y, float z)
    {
        EXPECT_NEAR(camera.x, x, 0.01f);
        EXPECT_NEAR(camera.y, y, 0.01f);
        EXPECT_NEAR(camera.z, z, 0.01f);
    }

    CameraTask cameraTask;
    float circleFrom = 0.0f;  // the circling's angle 0
};

TEST_F(CameraInGame, TheTitleCirclesFromAngleZero)
{
    CameraFrame();
    ASSERT_EQ(world->state(), LevelIntro);
    for (int i = 0; i < 50; ++i)
        CameraFrame();
    const float a = (now - circleFrom) * 32.0f * 0.017453292f;
    ExpectCameraAt(std::cos(a) * 800.0f + 480.0f, std::sin(a) * 800.0f + 480.0f, 320.0f);
    EXPECT_NEAR(camera.pitch, 13.5f, 0.05f);
    // A lost ball: the world asks for the level again (the camera sees that
    // frame), builds it in the next, and the circling starts again at angle 0.
    world->SetState(LoadLevel);
    cameraTask.Update(now);
    CameraFrame();
    ASSERT_EQ(world->state(), LevelIntro);
    ExpectCameraAt(std::cos(kStep * 32.0f * 0.017453292f) * 800.0f + 480.0f,
                   std::sin(kStep * 32.0f * 0.017453292f) * 800.0f + 480.0f, 320.0f);
}

TEST_F(CameraInGame, TheApproachTakesMoreThanThreeSecondsThenPlayBegins)
{
    CameraFrame();
    CameraFrame();
    Press(Vk::Space);
    CameraFrame();
    Release(Vk::Space);
    ASSERT_EQ(world->state(), LevelStart);
    const float approachFrom = now - kStep;  // the last title frame
    int frames = 0;
    while (world->state() == LevelStart && frames < 400) {
        CameraFrame();
        ++frames;
        if (std::fabs(now - approachFrom - 1.5f) < kStep / 2) {
            // Halfway between the circling and the following positions.
            float circling[3];
            float following[3];
            CameraTask::CirclingPosition(now - circleFrom, circling);
            CameraTask::FollowingPosition(world->player()->ball()->Centroid(), false, following);
            EXPECT_NEAR(camera.x, (circling[0] + following[0]) * 0.5f, 0.5f);
            EXPECT_NEAR(camera.y, (circling[1] + following[1]) * 0.5f, 0.5f);
            EXPECT_NEAR(camera.z, (circling[2] + following[2]) * 0.5f, 0.5f);
        }
    }
    EXPECT_EQ(world->state(), Playing);
    EXPECT_GT(now - approachFrom, 3.0f);
    EXPECT_LT(now - approachFrom, 3.0f + 2 * kStep);
}

TEST_F(CameraInGame, PlayFollowsTheBallFarOrNear)
{
    CameraFrame();
    world->SetState(Playing);
    CameraFrame();
    ExpectCameraAt(500.0f, -40.0f, 520.0f);
    cameraTask.SetNearCamera(true);
    CameraFrame();
    ExpectCameraAt(500.0f, 140.0f, 320.0f);
    EXPECT_NEAR(camera.heading, std::atan2(340.0f, -20.0f) * 57.295776f, 0.01f);
}

TEST_F(CameraInGame, TheMessagesKeepTheView)
{
    CameraFrame();
    world->SetState(Playing);
    CameraFrame();
    world->SetState(Died);
    camera.x = 1.0f;
    CameraFrame();
    EXPECT_EQ(camera.x, 1.0f);
}

}  // namespace
