// The game world's level building: the objects of a level, the enemies let
// out of the pens, the pieces of exploding balls and the mini-map.
#include <cmath>

#include "environment/text.h"
#include "environment/wall_block.h"
#include "game/ball.h"
#include "game/ball_controller.h"
#include "game/effects.h"
#include "game/enemy_controller.h"
#include "game/game_world.h"
#include "game/markers.h"
#include "kernel/game_random.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/camera.h"
#include "scene/world_geometry.h"

namespace {

// Degrees per patch: 360 / 45 = 8 steps around and 180 / 45 = 4 from pole to pole make the 32
// pieces.
constexpr float kFragmentStep = 45.0f;
constexpr float kFragmentSpeed = 512.0f;

// Object priorities within the level's list.
constexpr int kControllerPriority = 0;
constexpr int kWallPriority = 1;
constexpr int kMarkerPriority = 2;
constexpr int kPlayerBallPriority = 2;
constexpr int kPlayerShadowPriority = 3;
constexpr int kRingPriority = 4;
constexpr int kEnemyPriority = 5;

// The middle of a cell along either axis: cell 0 gives half a cell size, cell 3 gives 3.5 cell
// sizes.
float CellCentre(int cell) { return kCellSize * cell + kCellSize * 0.5f; }

}  // namespace

void GameWorld::BuildLevel(int level)
{
    // The pens and counts are cleared before the range check, so a level number out of range
    // leaves an empty level, not the figures of the one before.
    spawnPoints.Reset();
    blueTags = 0;
    tags = 0;
    if (level < 0 || level >= levels.levelCount)
        return;
    // The controller has to exist before the cells are walked: BuildPlayer hangs the ball, shadow
    // and rings on it without a null check. If it cannot be inserted, nothing else is built.
    playerController = new BallController;
    if (!Insert(playerController, kControllerPriority)) {
        delete playerController;
        playerController = nullptr;
        return;
    }
    const char* grid = levels.Grid(level);
    // The grid is stored row by row, so x is added to y * kGridSize. Walking it column by column
    // also sets the order in which the pens are added.
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            BuildCell(x, y, grid[y * kGridSize + x]);
    // The check keeps the remainder from dividing by zero when there is no pen. The random cursor
    // varies which pen opens first.
    if (spawnPoints.Count() > 0)
        spawnPoints.SetCursor(GameRandom() % spawnPoints.Count());
}

void GameWorld::BuildCell(int x, int y, char cell)
{
    const float cx = CellCentre(x);
    const float cy = CellCentre(y);
    switch (cell) {
    case kWallCell: {
        auto* wall = new WallBlock;
        wall->Build(cx, cy, true, true, true, true);
        Insert(wall, kWallPriority);
        break;
    }
    case kTagCell: {
        // The pole and flag stand at the cell's low corner, while the disc that marks the tag lies
        // at its centre.
        const float cornerX = kCellSize * x;
        const float cornerY = kCellSize * y;
        auto* pole = new FlagPole;
        pole->Build(cornerX, cornerY);
        Insert(pole, kMarkerPriority);
        auto* flag = new Flag;
        flag->Build(cornerX, cornerY);
        Insert(flag, kMarkerPriority);
        AddDisc(x, y, kStyleTakenTagDisc, kStyleTagDisc);
        ++tags;
        break;
    }
    case kBlueTagCell:
        ++blueTags;
        AddDisc(x, y, kStyleTakenBlueTagDisc, kStyleBlueTagDisc);
        break;
    case kPenCell:
        // Both styles are the same, as a pen's disc is never taken: TakeDiscs is called only for
        // the two tag styles.
        AddDisc(x, y, kStylePenDisc, kStylePenDisc);
        spawnPoints.Add(x, y);
        break;
    case kStartCell:
        BuildPlayer(x, y);
        break;
    default:
        break;
    }
}

void GameWorld::AddDisc(int x, int y, int takenStyle, int baseStyle)
{
    auto* disc = new MarkerDisc;
    disc->SetStyles(takenStyle, baseStyle);
    disc->Build(CellCentre(x), CellCentre(y));
    disc->SetCell(x, y);
    if (Insert(disc, kMarkerPriority))
        discs.push_back(disc);
}

void GameWorld::BuildPlayer(int x, int y)
{
    const float cx = CellCentre(x);
    const float cy = CellCentre(y);
    auto* ball = new Ball;
    ball->Build(cx, cy, kStylePlayerBall);
    Insert(ball, kPlayerBallPriority);
    playerController->SetBall(ball);
    playerCell[0] = x;
    playerCell[1] = y;
    auto* shadow = new BallShadow;
    shadow->Build(cx, cy);
    Insert(shadow, kPlayerShadowPriority);
    // Gives each ring its own axis: slot 0 gets axis 2, slot 1 axis 1 and slot 2 axis 0.
    const int axes[BallController::kRingCount] = {2, 1, 0};
    for (int slot = 0; slot < BallController::kRingCount; ++slot) {
        auto* ring = new RageRing;
        ring->Build(cx, cy, kBallCentreZ, axes[slot], 255.0f, 255.0f, 255.0f);
        Insert(ring, kRingPriority);
        playerController->SetRing(slot, ring);
    }
    playerController->SetShadow(shadow);
}

// Called from TakeTag while tags remain. The new enemy's cell and its ball's position come from
// the same pen, so the board and the picture agree from the start.
void GameWorld::SpawnEnemy()
{
    if (spawnPoints.Count() == 0)
        return;
    spawnPoints.Advance();
    // At most 30 pens are tried after the first, so the loop ends even when all are held. The pen
    // reached last is then used as it is.
    for (int tries = 0; tries < kFurtherSpawnTries && !IsCellFree(spawnPoints.CurrentX(), spawnPoints.CurrentY());
         ++tries)
        spawnPoints.Advance();
    const int x = spawnPoints.CurrentX();
    const int y = spawnPoints.CurrentY();
    const float cx = CellCentre(x);
    const float cy = CellCentre(y);
    auto* ball = new Ball;
    ball->Build(cx, cy, nextEnemyStyle);
    auto* shadow = new BallShadow;
    shadow->Build(cx, cy);
    auto* enemy = new EnemyController(*this);
    enemy->SetBall(ball);
    enemy->SetShadow(shadow);
    enemy->SetCell(x, y);
    Insert(ball, kEnemyPriority);
    Insert(shadow, kEnemyPriority);
    if (Insert(enemy, kControllerPriority))
        enemies.push_back(enemy);
    // Enemies take the ball styles in turn and start over after the last one. StartLevel also goes
    // back to the first style.
    ++nextEnemyStyle;
    if (nextEnemyStyle > kStyleLastEnemyBall)
        nextEnemyStyle = kStyleFirstEnemyBall;
}

// Cuts the sphere into patches of 45 by 45 degrees and makes each one a separate task. The ball
// itself is only read; the caller hides it.
void GameWorld::ExplodeBall(const Ball& ball)
{
    const float* centre = ball.Centroid();
    const float s = kFragmentStep;
    for (float a = 0.0f; a < 360.0f; a += s) {
        for (float b = 0.0f; b < 180.0f; b += s) {
            auto* piece = new ExplosionFragment;
            piece->SetPriority(0);
            // Inserted before any geometry is added, so a refused piece costs little. The
            // remaining pieces are then dropped as well, while those already inserted fly on.
            if (!effects.Insert(piece)) {
                delete piece;
                return;
            }
            AddBallPatch(*piece, a, b, s, ball.style);
            float p[4][3];
            BallSurfacePoint(a, b, p[0]);
            BallSurfacePoint(a + s, b, p[1]);
            BallSurfacePoint(a + s, b + s, p[2]);
            BallSurfacePoint(a, b + s, p[3]);
            const float origin[3] = {0.0f, 0.0f, 0.0f};
            // Four flat triangles join the ball's centre to the edges of the patch, so each piece
            // is a solid wedge and not a thin shell.
            piece->AddTriangle(origin, p[0], p[1], kStyleFlat);
            piece->AddTriangle(origin, p[1], p[2], kStyleFlat);
            piece->AddTriangle(origin, p[2], p[3], kStyleFlat);
            piece->AddTriangle(origin, p[3], p[0], kStyleFlat);
            // The sides were built around the origin, so the piece is moved to the ball's place
            // only once all its triangles are in.
            piece->Translate(centre);
            piece->SetStart(centre);
            const float ra = a * kDegreesToRadians;
            const float rb = b * kDegreesToRadians;
            const float ra45 = (a + s) * kDegreesToRadians;
            const float rb45 = (b + s) * kDegreesToRadians;
            // For a = 0 and b = 0 the x speed is 512 * cos 0 * sin 45, about 362, and the y speed
            // is 0. The z speed is 100 plus a random remainder below 400, so it stays under 500.
            piece->SetVelocity(kFragmentSpeed * std::cos(ra) * std::sin(rb45),
                               kFragmentSpeed * std::sin(ra45) * std::sin(rb),
                               static_cast<float>(100 + GameRandom() % 400));
        }
    }
}

void GameWorld::DrawMap()
{
    if (!map || currentState != Playing)
        return;
    const auto mark = [](const char* text, int x, int y) {
        // A cell is 6 units wide on the map. Cell x 0 lands at 5 and x 1 at 11; y 0 lies 126 units
        // below the top of the screen and y 1 lies 120 below, so higher rows are drawn further up.
        DrawString(text, 6.0f * x + 5.0f, ScreenTop() - 33.0f - (93.0f - 6.0f * y), 1.0f, kTextWhite);
    };
    mark("~", playerCell[0], playerCell[1]);
    // Enemies destroyed under RAGE are still in the list but switched off, so they get no marker.
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it)
        if ((*it)->IsUpdateEnabled())
            mark("`", (*it)->cellX(), (*it)->cellY());
}
