// CameraTask: places the Engine's camera once per frame by the front end's
// mode and the game's state, then refreshes the camera's cached sines and
// cosines and the viewport's planes.
//
// In the menus, the setup page and the credits the camera flies the attract
// flight over the board; in a game it circles the board during the level
// intro, moves in to the player's ball at the level start and follows the
// ball during play; otherwise it keeps its place. Runs at priority 102,
// after the input task and the game world and before everything that draws.
#pragma once

#include "game/front_end_state.h"
#include "kernel/task.h"

struct Camera;

class CameraTask : public Task {
public:
    // Update on, draw off, far camera.
    CameraTask();

    void Update(double now) override;

    // The front end's mode the camera follows; without one the front end is
    // taken to be in its start mode, the main menu.
    void SetFrontEnd(const FrontEndState* state) { frontEnd = state; }

    void SetNearCamera(bool flag) { nearCamera = flag; }
    bool IsNearCamera() const { return nearCamera; }

    // The attract flight at time now: position, view of the board's middle
    // raised by 24 degrees, a slow roll. Also restarts the circling clock.
    void FlyAttract(Camera& camera, double now);
    // The camera of a game in progress, by the game world's state.
    void PlaceInGame(Camera& camera, double now);

    // Pure placements shared by the in-game branches.
    // Circling the board: `elapsed` seconds after the circling began.
    static void CirclingPosition(float elapsed, float* position);
    // Behind and above the ball at `ball` (its centroid).
    static void FollowingPosition(const float* ball, bool nearCamera, float* position);

    double approachStart = 0.0;  // game time at which the level-start approach began
    bool nearCamera = false;

private:
    const FrontEndState* frontEnd = nullptr;
};
