#include "game/camera_task.h"

#include <cmath>

#include "game/ball.h"
#include "game/ball_controller.h"
#include "game/game_world.h"
#include "kernel/object_registry.h"
#include "scene/camera.h"
#include "scene/vector.h"
#include "scene/viewport.h"
#include "scene/world_geometry.h"

namespace {

// The middle of the board, a little above its top.
constexpr float kBoardCentre[3] = {kBoardMiddle, kBoardMiddle, 128.0f};
constexpr float kTwoThirds = 0.6666667f;
// The attract flight turns at 4 degrees per second, once in 90 seconds; its
// clock is folded into a whole number of flights.
constexpr double kAttractCycleSeconds = 64 * 90.0;

// Front-end mode values the camera distinguishes.
enum CameraMode { AttractMode, InGameMode, HoldMode };

CameraMode CameraModeFor(FrontEndMode mode)
{
    switch (mode) {
    case MenuStartGame:
    case MenuCredits:
    case MenuQuit:
    case CreditsScreen:
    case MenuSetup:
    case MenuContinue:
    case SetupSound:
    case SetupMusic:
    case SetupCamera:
        return AttractMode;
    case InGame:
        return InGameMode;
    default:
        return HoldMode;
    }
}

}  // namespace

CameraTask::CameraTask()
{
    SetEnabled(false, true);
    nearCamera = false;
}

void CameraTask::Update(double now)
{
    Camera* camera = ObjectRegistry::Get<Camera>(CameraSlot);
    Viewport* viewport = ObjectRegistry::Get<Viewport>(ViewportSlot);
    if (!camera || !viewport)
        return;

    switch (CameraModeFor(frontEnd ? frontEnd->mode() : MenuStartGame)) {
    case AttractMode:
        FlyAttract(*camera, now);
        break;
    case InGameMode:
        PlaceInGame(*camera, now);
        break;
    case HoldMode:
        break;
    }
    camera->UpdateTrig();
    viewport->UpdatePlanes(*camera);
}

void CameraTask::FlyAttract(Camera& camera, double now)
{
    const float t = CycleTime(now, kAttractCycleSeconds) * 4.0f * kDegreesToRadians;
    camera.z = 256.0f;
    camera.x = (std::sin(4.0f * t) + 1.0f) * std::cos(5.0f * t) * 512.0f + kBoardMiddle;
    camera.y = (1.0f - std::cos(2.0f * t)) * std::sin(3.0f * t) * 512.0f + kBoardMiddle;
    camera.LookAt(kBoardCentre);
    camera.roll = 7.0f * std::sin(t);
    startTime = now;
    camera.pitch -= 24.0f;
}

// The camera of a game in progress, by the game world's state: circling the
// board in the level intro, moving in to the player's ball over three
// seconds at the level start (then play begins), following the ball during
// play, restarting the circling clock while a level loads, and staying where
// it is in every other state (and while there is no ball to look at).
void CameraTask::PlaceInGame(Camera& camera, double now)
{
    GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (!world)
        return;
    const BallController* player = world->player();
    const Ball* ball = player ? player->ball() : nullptr;
    float position[3];
    switch (world->state()) {
    case LoadLevel:
        startTime = now;
        break;
    case LevelIntro:
        CirclingPosition(SecondsSinceStart(now), position);
        camera.x = position[0];
        camera.y = position[1];
        camera.z = position[2];
        camera.LookAt(kBoardCentre);
        approachStart = now;
        break;
    case Playing:
        if (!ball)
            break;
        FollowingPosition(ball->Centroid(), nearCamera, position);
        camera.x = position[0];
        camera.y = position[1];
        camera.z = position[2];
        camera.LookAt(ball->Centroid());
        break;
    case LevelStart: {
        if (!ball)
            break;
        const float s = static_cast<float>(now - approachStart) * 0.33333334f;
        float from[3];
        float to[3];
        CirclingPosition(SecondsSinceStart(now), from);
        FollowingPosition(ball->Centroid(), nearCamera, to);
        const float* p = ball->Centroid();
        float target[3];
        for (int i = 0; i < 3; ++i) {
            position[i] = from[i] * (1.0f - s) + to[i] * s;
            target[i] = kBoardCentre[i] * (1.0f - s) + p[i] * s;
        }
        camera.x = position[0];
        camera.y = position[1];
        camera.z = position[2];
        camera.LookAt(target);
        if (s > 1.0f)
            world->SetState(Playing);
        break;
    }
    default:
        break;
    }
}

void CameraTask::CirclingPosition(float elapsed, float* position)
{
    const float a = elapsed * 32.0f * kDegreesToRadians;
    VecSet(position, std::cos(a) * 800.0f + kBoardMiddle, std::sin(a) * 800.0f + kBoardMiddle, 320.0f);
}

void CameraTask::FollowingPosition(const float* ball, bool nearCamera, float* position)
{
    if (nearCamera)
        VecSet(position, ball[0] * kTwoThirds + 180.0f, ball[1] * kTwoThirds - 180.0f, 320.0f);
    else
        VecSet(position, ball[0] * kTwoThirds + 180.0f, ball[1] * kTwoThirds - 360.0f, 520.0f);
}
