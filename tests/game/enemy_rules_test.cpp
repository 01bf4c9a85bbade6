// The enemies' choice of move: chase, flee and wander, in their order.
#include "game/ball.h"
#include "game/enemy_controller.h"
#include "tests/game/game_fixture.h"

namespace {

// Small boards are built with one or two enemies, Decide is called by hand, and the cell each
// enemy picks is compared with the expected one. An enemy's cell changes as soon as it decides,
// while its ball gets there only through later Update calls, so the tests finish a move before
// asking for the next decision. Place sets up the board for a case and FinishMove runs the clock
// forward. The step counter matters because it selects the axis that is tried first. The world
// must be in game mode and have run one frame before enemies are spawned.
struct Cell {
    int x, y;
};

// One board and the decisions expected on it. Cells are column and row with y growing upward, so
// {7, 8} lies above {7, 7}. A step equal to the cell before it means that the enemy stays where it
// is.
struct EnemyCase {
    const char* what;
    Cell enemy;   // its pen
    Cell player;  // the start cell
    std::vector<Cell> walls;
    bool rage;
    int stepCounter;
    std::vector<Cell> steps;  // the cell after each decision, in turn
};

class EnemyRules : public GameFixture {
protected:
    // Returns the one enemy on the board. The pointer is good only as long as this world is, so it
    // must not be kept past the next Place. The tag is set in the corner (0, 14), which the cases
    // have to leave free.
    EnemyController* Place(const EnemyCase& c)
    {
        Grid g;
        g.Set(c.enemy.x, c.enemy.y, '5').Set(c.player.x, c.player.y, 'X');
        for (const Cell& w : c.walls)
            g.Set(w.x, w.y, '0');
        g.Set(0, 14, '1');
        MakeWorld(LevelFile({g}));
        input->SetMode(InGame);
        Frame();
        world->SpawnEnemy();
        EnemyController* enemy = world->enemyList().back();
        enemy->SetStepCounter(c.stepCounter);
        // A positive value makes the enemies flee and a negative one makes them chase.
        world->SetRage(c.rage ? 5.0f : -1.0f);
        return enemy;
    }

    // Carries a move that has been started through to its end.
    void FinishMove(EnemyController& enemy)
    {
        // The first update is a short one just after the decision, the second comes half a second
        // later, which is enough for a whole move. The assertion leaves only this helper, so the
        // calling test carries on after a failure.
        now += 0.01f;
        enemy.Update(now);
        now += 0.5f;
        enemy.Update(now);
        ASSERT_FALSE(enemy.IsMoving());
    }
};

TEST_F(EnemyRules, EachDecisionTakesTheStepTheRulesGive)
{
    // Chasing tries x first when the counter divides by 3, fleeing when it is even. With the
    // player at (5, 8), counter 0 gives (6, 7) and counter 1 gives (7, 8). In the last case the
    // first flight raises the counter from 0 to 1, so the second goes along y: (6, 7), then (6,
    // 6). A fleeing enemy with no way out stays put even if the cell towards the player is open,
    // as in the dead end case.
    const std::vector<EnemyCase> cases = {
        {"chase: x first when the counter is a multiple of 3", {7, 7}, {5, 8}, {}, false, 0, {{6, 7}}},
        {"chase: y first otherwise", {7, 7}, {5, 8}, {}, false, 1, {{7, 8}}},
        {"chase: x first again at 3", {7, 7}, {5, 8}, {}, false, 3, {{6, 7}}},
        {"chase: y down", {7, 7}, {7, 2}, {}, false, 0, {{7, 6}}},
        {"chase: right", {7, 7}, {12, 7}, {}, false, 0, {{8, 7}}},
        {"chase along x blocked: along y", {7, 7}, {5, 9}, {{6, 7}}, false, 0, {{7, 8}}},
        {"nothing to chase: wander right", {7, 7}, {3, 7}, {{6, 7}}, false, 0, {{8, 7}}},
        {"wander: up when left and right are shut", {7, 7}, {3, 7}, {{6, 7}, {8, 7}}, false, 0, {{7, 8}}},
        {"wander: down last", {7, 7}, {3, 7}, {{6, 7}, {8, 7}, {7, 8}}, false, 0, {{7, 6}}},
        {"boxed in: no move", {7, 7}, {3, 7}, {{6, 7}, {8, 7}, {7, 8}, {7, 6}}, false, 0, {{7, 7}}},
        // Chase ignores the last move; wander never undoes it.
        {"wander right, chase back left, then wander up, not right",
         {7, 7}, {3, 7}, {{6, 7}}, false, 0, {{8, 7}, {7, 7}, {7, 8}}},
        {"flee: right of the player steps right", {7, 7}, {3, 7}, {}, true, 0, {{8, 7}}},
        {"flee: x first on an even counter", {7, 7}, {5, 5}, {}, true, 0, {{8, 7}}},
        {"flee: y first on an odd counter", {7, 7}, {5, 5}, {}, true, 1, {{7, 8}}},
        {"flee: then the other axis", {7, 7}, {5, 5}, {{8, 7}}, true, 0, {{7, 8}}},
        {"flee: a dead end keeps it", {7, 7}, {3, 7}, {{8, 7}, {7, 6}, {7, 8}}, true, 0, {{7, 7}}},
        {"flee: the board's edge keeps it", {14, 7}, {10, 7}, {}, true, 0, {{14, 7}}},
        {"flee: down and left away from above right", {7, 7}, {9, 9}, {}, true, 0, {{6, 7}, {6, 6}}},
    };
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyController* enemy = Place(c);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("decision " + std::to_string(i + 1));
            enemy->Decide();
            EXPECT_EQ(enemy->cellX(), c.steps[i].x);
            EXPECT_EQ(enemy->cellY(), c.steps[i].y);
            if (enemy->IsMoving())
                FinishMove(*enemy);
            // Cells are 64 units wide and the ball rests in the middle: cell 7 gives 64 * 7 + 32 =
            // 480. This also holds for an enemy that did not move.
            EXPECT_NEAR(enemy->ball()->Centroid()[0], 64.0f * c.steps[i].x + 32.0f, 1e-3f);
            EXPECT_NEAR(enemy->ball()->Centroid()[1], 64.0f * c.steps[i].y + 32.0f, 1e-3f);
        }
        world.reset();
    }
}

// The wall at (6, 7) makes the first decision a wander to (8, 7), which counts. From there the way
// left is open again, so the second is a chase and the counter stays at 1. The flight then raises
// it to 2.
TEST_F(EnemyRules, WanderCountsItsDecisionsAndFleeingCountsEveryOne)
{
    // The list of steps is empty because this test makes the decisions itself.
    EnemyController* enemy = Place({"", {7, 7}, {3, 7}, {{6, 7}}, false, 0, {}});
    enemy->Decide();
    EXPECT_EQ(enemy->stepCounter(), 1) << "a wander";
    FinishMove(*enemy);
    enemy->Decide();  // a chase back left: not counted
    EXPECT_EQ(enemy->stepCounter(), 1);
    FinishMove(*enemy);
    world->SetRage(5.0f);
    enemy->Decide();
    EXPECT_EQ(enemy->stepCounter(), 2);
}

TEST_F(EnemyRules, TwoEnemiesNeverShareADestination)
{
    Grid g;
    g.Set(6, 7, '5').Set(8, 7, '5').Set(7, 12, 'X').Set(0, 0, '1');
    MakeWorld(LevelFile({g}));
    input->SetMode(InGame);
    Frame();
    world->SpawnEnemy();
    world->SpawnEnemy();
    ASSERT_EQ(EnemyCount(), 2);
    EnemyController* a = world->enemyList()[0];
    EnemyController* b = world->enemyList()[1];
    // Both would chase into (7, 7) first; the second finds it taken and goes up.
    a->SetStepCounter(0);
    b->SetStepCounter(0);
    // No update runs between the two decisions, so the first enemy's ball is still on its pen. The
    // destination is taken from the moment of the decision, not on arrival. The checks below hold
    // whichever pen comes first in the list.
    a->Decide();
    b->Decide();
    EXPECT_FALSE(a->cellX() == b->cellX() && a->cellY() == b->cellY());
    EXPECT_EQ(a->cellX(), 7);
    EXPECT_EQ(b->cellY(), 8);
}

TEST_F(EnemyRules, AnEnemyMayRollOntoThePlayersCellAndOverPensAndTags)
{
    Grid g;
    g.Set(7, 7, '5').Set(6, 7, '5').Set(5, 7, '1').Set(4, 7, 'X').Set(0, 0, '1');
    MakeWorld(LevelFile({g}));
    input->SetMode(InGame);
    Frame();
    world->SpawnEnemy();
    world->SpawnEnemy();
    // The enemy nearer to the player is found by its cell, so the test does not rely on the order
    // of spawning.
    EnemyController* enemy = world->enemyList()[0]->cellX() == 6 ? world->enemyList()[0] : world->enemyList()[1];
    EnemyController* other = enemy == world->enemyList()[0] ? world->enemyList()[1] : world->enemyList()[0];
    other->SetEnabled(false, false);  // destroyed enemies still hold their cell
    enemy->SetStepCounter(0);
    // The player is in the same row, so both decisions go left: over the tag at 5, then onto the
    // player's cell at 4.
    for (int x : {5, 4}) {
        enemy->Decide();
        EXPECT_EQ(enemy->cellX(), x);
        FinishMove(*enemy);
    }
    EXPECT_EQ(world->CellAt(5, 7), '1') << "an enemy takes no tag";
    EXPECT_FALSE(world->IsCellFree(7, 7));
}

TEST_F(EnemyRules, OutsideAGameAnEnemyStandsStillEvenInMidMove)
{
    EnemyController* enemy = Place({"", {7, 7}, {3, 7}, {}, false, 0, {}});
    enemy->Decide();
    ASSERT_TRUE(enemy->IsMoving());
    // Two updates bring the ball into its move towards (6, 7) before the mode changes. The ten
    // updates that follow cover a full second, far longer than the move needs, so an enemy that
    // still moved would be seen.
    now += 0.01f;
    enemy->Update(now);
    now += 0.1f;
    enemy->Update(now);
    const float x = enemy->ball()->Centroid()[0];
    input->SetMode(QuitQuestion);
    for (int i = 0; i < 10; ++i) {
        now += 0.1f;
        enemy->Update(now);
    }
    EXPECT_EQ(enemy->ball()->Centroid()[0], x);
    // On resuming the move's clock has run on: it ends at once, on the cell.
    input->SetMode(InGame);
    now += 0.01f;
    enemy->Update(now);
    EXPECT_FALSE(enemy->IsMoving());
    EXPECT_NEAR(enemy->ball()->Centroid()[0], 64.0f * 6 + 32.0f, 1e-3f);
}

}  // namespace
