/*
 * Chooses and starts the moves of an enemy ball, using the world's grid and the player's cell.
 * While a move is under way Update only advances it; at rest Decide tries directions in turn, and
 * the first TryStep that succeeds blocks the rest through movedThisStep. The step counter decides
 * which axis is tried first.
 */
#include "game/enemy_controller.h"

#include "frontend/input_task.h"
#include "game/game_world.h"
#include "kernel/object_registry.h"

// No column or row is -1, so the first wander is free to go either way.
void EnemyController::SetCell(int32_t x, int32_t y)
{
    cell[0] = x;
    cell[1] = y;
    previous[0] = -1;
    previous[1] = -1;
    steps = 0;
}

void EnemyController::Update(float now)
{
    BeginUpdate(now);
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    if (input && input->mode() == InGame) {
        if (moving)
            StepMove(now);
        else
            Decide();
    }
    EndUpdate(now);
}

void EnemyController::Decide()
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (!world)
        return;
    movedThisStep = false;
    if (world->rageTimeLeft() == -1.0f) {
        // With RAGE off the counter grows only in Wander, so the order of axes holds until the
        // enemy has been stuck. When fleeing it grows at every decision and the axes alternate.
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
        ++steps;
    }
}

// Returns true only when a move was started.
bool EnemyController::TryStep(int dx, int dy, bool wandering)
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (movedThisStep || !world)
        return false;
    const int x = cell[0] + dx;
    const int y = cell[1] + dy;
    if (world->CellAt(x, y) == '0' || !world->IsCellFree(x, y))
        return false;
    // Refuses to go straight back to the column or row it last left, which keeps a wandering ball
    // from swinging between two cells.
    if (wandering && ((dx != 0 && x == previous[0]) || (dy != 0 && y == previous[1])))
        return false;
    // The cell changes when the move starts, so other enemies see the target as taken while the
    // ball is still rolling.
    if (dx != 0) {
        previous[0] = cell[0];
        cell[0] = x;
    } else {
        previous[1] = cell[1];
        cell[1] = y;
    }
    // The sign makes the ball roll forward: positive for left and down, negative for right and up,
    // as for the player.
    const float speed = (dx < 0 || dy < 0) ? kRollSpeed : -kRollSpeed;
    StartMove(GameWorld::kCellSize * dx, GameWorld::kCellSize * dy, kMoveSeconds, speed);
    movedThisStep = true;
    return true;
}

// Relies on Decide having found the world; the pointer is not tested again here, nor in the three
// methods like it.
void EnemyController::ChaseX()
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (world->playerCellX() < cell[0])
        TryStep(-1, 0, false);
    if (world->playerCellX() > cell[0])
        TryStep(1, 0, false);
}

void EnemyController::ChaseY()
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (world->playerCellY() > cell[1])
        TryStep(0, 1, false);
    if (world->playerCellY() < cell[1])
        TryStep(0, -1, false);
}

void EnemyController::FleeX()
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (world->playerCellX() > cell[0])
        TryStep(-1, 0, false);
    if (world->playerCellX() < cell[0])
        TryStep(1, 0, false);
}

void EnemyController::FleeY()
{
    const GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    if (world->playerCellY() < cell[1])
        TryStep(0, 1, false);
    if (world->playerCellY() > cell[1])
        TryStep(0, -1, false);
}

// Fixed order of preference: left, right, up, down. The counter grows even when all four fail, so
// the next decision may start with the other axis.
void EnemyController::Wander()
{
    TryStep(-1, 0, true);
    TryStep(1, 0, true);
    TryStep(0, 1, true);
    TryStep(0, -1, true);
    ++steps;
}
