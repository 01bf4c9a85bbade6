/*
 * Steers an enemy ball one cell at a time: towards the player normally, away while RAGE is on.
 * When no move is under way, Decide tries directions in order of preference, and the first that
 * TryStep accepts starts a rolling move and blocks the remaining tries. Later updates only advance
 * that move until it ends.
 */
#include "game/enemy_controller.h"

#include "scene/world_geometry.h"

void EnemyController::SetCell(int32_t x, int32_t y)
{
    cell[0] = x;
    cell[1] = y;
    previous[0] = -1;
    previous[1] = -1;
    steps = 0;
}

void EnemyController::Update(double now)
{
    BeginUpdate(now);
    if (board.InPlay()) {
        if (moving)
            StepMove(now);
        else
            Decide();
    }
    EndUpdate(now);
}

void EnemyController::Decide()
{
    movedThisStep = false;
    // The board reports exactly -1 when RAGE is off, so the equality test is reliable.
    if (board.rageTimeLeft() == -1.0f) {
        // The axis tried first has priority. During a chase steps grows only in Wander, so the
        // order holds until both chase directions fail.
        if (steps % 3 == 0) {
            ChaseX();
            ChaseY();
        } else {
            ChaseY();
            ChaseX();
        }
        if (!movedThisStep)
            Wander();
    } else {
        if (steps % 2 == 0) {
            FleeX();
            FleeY();
        } else {
            FleeY();
            FleeX();
        }
        // Counted even if no step was possible, so a blocked enemy tries its axes in changing
        // order.
        ++steps;
    }
}

// Expects a step of one cell along a single axis; with dx set, dy would not reach the cell.
bool EnemyController::TryStep(int dx, int dy, bool wandering)
{
    if (movedThisStep)
        return false;
    const int x = cell[0] + dx;
    const int y = cell[1] + dy;
    if (board.CellAt(x, y) == '0' || !board.IsCellFree(x, y))
        return false;
    // Only wandering refuses to turn back. After a step from column 4 to 5, previous[0] is 4, and
    // moves along y leave it so.
    if (wandering && ((dx != 0 && x == previous[0]) || (dy != 0 && y == previous[1])))
        return false;
    if (dx != 0) {
        previous[0] = cell[0];
        // The cell names the target from the start of the roll, before the ball gets there.
        cell[0] = x;
    } else {
        previous[1] = cell[1];
        cell[1] = y;
    }
    const float speed = (dx < 0 || dy < 0) ? kRollSpeed : -kRollSpeed;
    StartMove(kCellSize * dx, kCellSize * dy, kMoveSeconds, speed);
    movedThisStep = true;
    return true;
}

void EnemyController::ChaseX()
{
    if (board.playerCellX() < cell[0])
        TryStep(-1, 0, false);
    if (board.playerCellX() > cell[0])
        TryStep(1, 0, false);
}

void EnemyController::ChaseY()
{
    if (board.playerCellY() > cell[1])
        TryStep(0, 1, false);
    if (board.playerCellY() < cell[1])
        TryStep(0, -1, false);
}

void EnemyController::FleeX()
{
    // In the player's own column neither test holds, leaving escape to FleeY.
    if (board.playerCellX() > cell[0])
        TryStep(-1, 0, false);
    if (board.playerCellX() < cell[0])
        TryStep(1, 0, false);
}

void EnemyController::FleeY()
{
    if (board.playerCellY() < cell[1])
        TryStep(0, 1, false);
    if (board.playerCellY() > cell[1])
        TryStep(0, -1, false);
}

void EnemyController::Wander()
{
    TryStep(-1, 0, true);
    TryStep(1, 0, true);
    TryStep(0, 1, true);
    TryStep(0, -1, true);
    ++steps;
}
