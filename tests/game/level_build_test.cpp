// What a level's cells build, the order in which enemies leave the pens, and
// the pieces a destroyed ball bursts into.
#include <map>

#include "game/ball.h"
#include "game/effects.h"
#include "game/markers.h"
#include "scene/camera.h"
#include "tests/game/game_fixture.h"

namespace {

using LevelBuild = GameFixture;

struct Cell {
    int x, y;
};

struct DiscCase {
    const char* what;
    char cell;
    bool disc;
    int baseStyle;
    int takenStyle;
};

TEST_F(LevelBuild, EachCellCharacterBuildsItsMarker)
{
    const DiscCase cases[] = {
        {"tag", '1', true, 4, 5},       {"blue tag", '3', true, 6, 7}, {"pen", '5', true, 8, 8},
        {"tagged tag", '2', false, 0, 0}, {"taken blue tag", '4', false, 0, 0}, {"open floor", '.', false, 0, 0},
        {"wall", '0', false, 0, 0},
    };
    for (const DiscCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g;
        g.Set(1, 7, 'X').Set(9, 3, c.cell);
        if (c.cell != '5')
            g.Set(14, 14, '5');
        MakeWorld(LevelFile({g}));
        input->SetMode(InGame);
        Frame();
        ASSERT_EQ(world->state(), LevelIntro);
        const MarkerDisc* found = nullptr;
        for (const MarkerDisc* disc : world->discList())
            if (disc->IsAt(9, 3))
                found = disc;
        ASSERT_EQ(found != nullptr, c.disc);
        if (found) {
            EXPECT_EQ(found->baseStyle(), c.baseStyle);
            EXPECT_EQ(found->takenStyle(), c.takenStyle);
            EXPECT_FALSE(found->IsTaken());
            EXPECT_EQ(found->polygons.head->style, fake.Style(c.baseStyle));
            EXPECT_NEAR(found->Centroid()[0], 9 * 64 + 32, 1e-3f);
            EXPECT_NEAR(found->Centroid()[1], 3 * 64 + 32, 1e-3f);
        }
        EXPECT_EQ(world->tagsLeft(), c.cell == '1' ? 1 : 0);
        EXPECT_EQ(world->blueTagsLeft(), c.cell == '3' ? 1 : 0);
        EXPECT_EQ(world->spawnList().Count(), 1);
        world.reset();
    }
}

TEST_F(LevelBuild, TheStartCellBuildsTheBallItsShadowAndThreeHiddenRings)
{
    MakeWorld(LevelFile({Grid().Set(3, 11, 'X').Set(9, 3, '1').Set(14, 14, '5')}));
    input->SetMode(InGame);
    Frame();
    ASSERT_NE(world->player(), nullptr);
    EXPECT_EQ(world->playerCellX(), 3);
    EXPECT_EQ(world->playerCellY(), 11);
    const Ball* ball = world->player()->ball();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->style, 10);
    EXPECT_TRUE(ball->IsDrawEnabled());
    EXPECT_FALSE(ball->IsUpdateEnabled());
    EXPECT_NEAR(ball->Centroid()[0], 3 * 64 + 32, 1e-3f);
    EXPECT_NEAR(ball->Centroid()[1], 11 * 64 + 32, 1e-3f);
    EXPECT_NEAR(ball->Centroid()[2], 120.0f, 1e-3f);
    ASSERT_NE(world->player()->shadow(), nullptr);
    EXPECT_TRUE(world->player()->shadow()->IsDrawEnabled());
    const int axes[3] = {2, 1, 0};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const RageRing* ring = world->player()->ring(slot);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->axis, axes[slot]);
        EXPECT_FALSE(ring->IsDrawEnabled());
        EXPECT_FALSE(ring->IsUpdateEnabled());
        EXPECT_NEAR(ring->Centroid()[0], 3 * 64 + 32, 1e-3f);
        EXPECT_NEAR(ring->Centroid()[1], 11 * 64 + 32, 1e-3f);
        EXPECT_NEAR(ring->Centroid()[2], 120.0f, 1e-3f);
    }
    EXPECT_EQ(world->timeLeft(), 60.0f);
    EXPECT_EQ(world->rageTimeLeft(), -1.0f);
}

// The pens are listed column by column (x outer, y inner); each enemy leaves
// from the pen after the current one, and the first pen is chosen at random.
TEST_F(LevelBuild, EnemiesLeaveThePensInTurnFromTheOneAfterTheCursor)
{
    const Cell order[] = {{4, 2}, {4, 10}, {9, 0}, {9, 12}};
    Grid g;
    g.Set(1, 7, 'X').Set(13, 13, '1');
    for (const Cell& pen : order)
        g.Set(pen.x, pen.y, '5');
    MakeWorld(LevelFile({g}));
    input->SetMode(InGame);
    Frame();
    ASSERT_EQ(world->spawnList().Count(), 4);
    const int first = world->spawnList().Cursor();
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 4);
    const int styles[] = {11, 12, 13, 11};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        world->SpawnEnemy();
        const EnemyController* enemy = world->enemyList().back();
        const Cell& pen = order[(first + 1 + i) % 4];
        EXPECT_EQ(enemy->cellX(), pen.x);
        EXPECT_EQ(enemy->cellY(), pen.y);
        EXPECT_EQ(enemy->ball()->style, styles[i]);
        EXPECT_NEAR(enemy->ball()->Centroid()[0], pen.x * 64 + 32, 1e-3f);
        EXPECT_NEAR(enemy->ball()->Centroid()[1], pen.y * 64 + 32, 1e-3f);
    }
    // A rebuilt level starts the enemy colours again.
    world->SetTimeLeft(0.01f);
    input->SetMode(InGame);
    world->SetState(Playing);
    ASSERT_TRUE(RunUntil([&] { return world->state() == LevelIntro; }));
    world->SpawnEnemy();
    EXPECT_EQ(world->enemyList().back()->ball()->style, 11);
}

// Triangles drawn by the level's objects in one run, by texture style.
std::map<int, int> DrawnByStyle(FakeRenderer& fake, GameWorld& world, float now)
{
    fake.calls.clear();
    fake.recording = true;
    world.RunObjects(now);
    fake.recording = false;
    std::map<int, int> count;
    int style = -1;
    for (const RecordedCall& call : fake.calls) {
        if (call.name == "GFXUseTexStylePtr")
            style = std::stoi(call.args.at(0));
        else if (call.name == "GFXDrawPolygon")
            ++count[style];
    }
    return count;
}

TEST_F(LevelBuild, ABallBurstsIntoThirtyTwoPiecesThatFallBelowTheFloorInTime)
{
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(9, 3, '1').Set(14, 14, '5')}));
    input->SetMode(InGame);
    Frame();
    world->ClearLevel();
    // A camera that sees the board's middle from above and afar.
    camera.x = 480.0f;
    camera.y = -1500.0f;
    camera.z = 1500.0f;
    const float middle[3] = {480.0f, 480.0f, 120.0f};
    camera.LookAt(middle);
    camera.UpdateTrig();
    viewport.UpdatePlanes(camera);

    Ball ball;
    ball.Build(480.0f, 480.0f, 12);
    world->ExplodeBall(ball);
    // Outside, the ball's own texture: 8 wedges of 1 + 2 + 2 + 1 triangles
    // (the poles drop one of each quad). Inside, the flat style: 4 faces per
    // wedge less the one that collapses at a pole.
    const std::map<int, int> expected = {{3, 8 * (3 + 4 + 4 + 3)}, {12, 8 * (1 + 2 + 2 + 1)}};
    EXPECT_EQ(DrawnByStyle(fake, *world, now), expected);
    EXPECT_TRUE(ball.IsDrawEnabled()) << "the caller switches the ball off";

    // Upward speeds of 100 to 499 bring every piece below z = -30 between
    // 0.657 and 1.240 seconds after the burst.
    const float start = now;
    for (int i = 1; i < 60; ++i)
        world->RunObjects(start + 0.01f * i);
    EXPECT_EQ(DrawnByStyle(fake, *world, start + 0.6f), expected) << "all still flying after 0.6 s";
    for (int i = 61; i < 125; ++i)
        world->RunObjects(start + 0.01f * i);
    EXPECT_TRUE(DrawnByStyle(fake, *world, start + 1.25f).empty()) << "all done after 1.25 s";
}

}  // namespace
