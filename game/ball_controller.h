// BallController: carries a ball, its shadow and (for the player) its three
// RAGE rings from one cell centre to the next in a fixed time, turning the
// ball so that it rolls. One move at a time; the game world decides where.
#pragma once

#include "kernel/task.h"

class Ball;
class BallShadow;
class RageRing;

class BallController : public Task {
public:
    static constexpr int kRingCount = 3;

    // Update on, draw off, idle, no rings.
    BallController();

    void SetBall(Ball* value) { ballMesh = value; }
    void SetShadow(BallShadow* value) { shadowMesh = value; }
    // Slot 0..2; other slots are ignored.
    void SetRing(int slot, RageRing* value);
    Ball* ball() const { return ballMesh; }
    BallShadow* shadow() const { return shadowMesh; }
    // Null for a slot never set or out of range.
    RageRing* ring(int slot) const;

    bool IsMoving() const { return moving; }

    // Begins a move by (dx, dy) taking `duration` seconds while the ball
    // turns at `speed` degrees per second. Ignored while a move is under way.
    void StartMove(float dx, float dy, float duration, float speed);

    // The move step, bracketed by BeginUpdate / EndUpdate.
    void Update(double now) override;

protected:
    // One step of the move under way, between BeginUpdate and EndUpdate:
    // places the ball on the straight line at the move's time (exactly on
    // the target once the time is up) and turns it by the frame's share.
    void StepMove(double now);

    BallShadow* shadowMesh = nullptr;
    Ball* ballMesh = nullptr;
    RageRing* rings[kRingCount] = {nullptr, nullptr, nullptr};
    float moveFrom[3] = {0.0f, 0.0f, 0.0f};
    float moveTo[3] = {0.0f, 0.0f, 0.0f};
    float moveDuration = 0.0f;
    float rollSpeed = 0.0f;
    bool rollAboutXAxis = false;
    bool moving = false;
};
