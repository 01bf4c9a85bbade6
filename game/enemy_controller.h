// EnemyController: a ball that picks its own moves, one cell at a time.
//
// At rest it decides once per update: with RAGE off it chases the player
// along one axis, then the other, and wanders when neither brings it closer;
// with RAGE on it flees along one axis, then the other, and stays put when it
// cannot get away. It never steps into a wall, off the board or into a cell
// that another enemy holds. It moves only while a game is being played.
#pragma once

#include <cstdint>

#include "game/ball_controller.h"
#include "game/board_view.h"

class EnemyController : public BallController {
public:
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kRollSpeed = 350.0f;

    // Moves on `board`, which outlives it; update on, draw off.
    explicit EnemyController(const BoardView& onBoard) : board(onBoard) {}

    // The pen it starts on; forgets any earlier moves.
    void SetCell(int32_t x, int32_t y);
    int32_t cellX() const { return cell[0]; }
    int32_t cellY() const { return cell[1]; }
    int32_t stepCounter() const { return steps; }
    void SetStepCounter(int32_t value) { steps = value; }
    // The column / row it left on its last move along x / y; -1 before.
    int32_t prevX() const { return previous[0]; }
    int32_t prevY() const { return previous[1]; }

    void Update(double now) override;

    // One decision at rest (the rules above); starts at most one move.
    void Decide();

private:
    bool TryStep(int dx, int dy, bool wandering);
    void ChaseX();
    void ChaseY();
    void FleeX();
    void FleeY();
    void Wander();

    const BoardView& board;
    int32_t cell[2] = {0, 0};
    int32_t previous[2] = {-1, -1};
    int32_t steps = 0;
    bool movedThisStep = false;
};
