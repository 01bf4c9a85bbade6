/*
 * Carries a ball in a straight line over a set time and rolls it on the way. StartMove records the
 * end points and the timing, and each Update then works out where the ball should be and applies
 * the same shift to the ball, its shadow and its rings, which keeps them together.
 */
#include "game/ball_controller.h"

#include "game/ball.h"
#include "game/effects.h"

BallController::BallController()
{
    SetEnabled(false, true);
}

void BallController::SetRing(int slot, RageRing* value)
{
    if (slot >= 0 && slot < kRingCount)
        rings[slot] = value;
}

RageRing* BallController::ring(int slot) const
{
    return (slot >= 0 && slot < kRingCount) ? rings[slot] : nullptr;
}

void BallController::StartMove(float dx, float dy, float duration, float speed)
{
    if (moving || !ballMesh)
        return;
    const float* centre = ballMesh->Centroid();
    for (int i = 0; i < 3; ++i)
        moveFrom[i] = centre[i];
    moveTo[0] = moveFrom[0] + dx;
    moveTo[1] = moveFrom[1] + dy;
    moveTo[2] = moveFrom[2];
    rollSpeed = speed;
    // The exact comparison holds because a dx of zero leaves x unchanged. Travel along y rolls
    // about x; a move with any change in x rolls about y.
    rollAboutXAxis = moveFrom[0] == moveTo[0];
    startTime = -1.0;
    moveDuration = duration;
    moving = true;
}

void BallController::Update(double now)
{
    BeginUpdate(now);
    if (moving)
        StepMove(now);
    EndUpdate(now);
}

void BallController::StepMove(double now)
{
    if (!ballMesh) {
        moving = false;
        return;
    }
    const float* centre = ballMesh->Centroid();
    // A duration of zero or less counts as finished, which avoids the division and lands the ball
    // in a single step.
    const float t = moveDuration > 0.0f ? SecondsSinceStart(now) / moveDuration : 1.0f;
    float dx;
    float dy;
    if (t >= 1.0f) {
        dx = moveTo[0] - centre[0];
        dy = moveTo[1] - centre[1];
        moving = false;
    } else {
        // The shift is measured from the ball's present centroid, not from the last step, so
        // rounding does not build up. Going from x = 0 to 100 at t = 0.25 aims for 25; a centroid
        // at 20 gives dx = 5.
        dx = ((1.0f - t) * moveFrom[0] + t * moveTo[0]) - centre[0];
        dy = ((1.0f - t) * moveFrom[1] + t * moveTo[1]) - centre[1];
    }
    ballMesh->Translate(dx, dy);
    if (shadowMesh)
        shadowMesh->Translate(dx, dy);
    for (RageRing* r : rings)
        if (r)
            r->Translate(dx, dy);
    const float turn = StepSeconds(now) * rollSpeed;
    if (rollAboutXAxis)
        ballMesh->RollAboutX(turn);
    else
        ballMesh->RollAboutY(turn);
}
