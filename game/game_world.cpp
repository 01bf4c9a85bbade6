/*
 * Runs a game as a state machine: Update picks by front end mode whether to step the game, hold it
 * still or keep it reset. StepState then runs one step of the current state. StartLevel rebuilds
 * the board for LoadLevel, StepPlay judges contacts, clock, cell and steering in that order, and a
 * won level or a lost ball leads back to LoadLevel or to the end of the game. The timed states
 * share stateClock, so whoever enters one has to zero it first. The enemy and disc vectors point
 * at tasks held in the objects list and are emptied together with it.
 */
#include "game/game_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "audio/sound_system.h"
#include "environment/scene_group.h"
#include "game/ball.h"
#include "game/ball_controller.h"
#include "game/effects.h"
#include "game/enemy_controller.h"
#include "game/level_bonus.h"
#include "game/markers.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"
#include "plugins/common/texture_catalogue_table.h"
#include "scene/world_geometry.h"

namespace {

// 2304 is 48 * 48, so two balls touch when their centres are less than 48 units apart. Comparing
// squares saves the square root.
constexpr float kContactDistanceSquared = 2304.0f;  // (2 * ball radius)^2
constexpr int kTagScore = 10;
constexpr int kEnemyScore = 50;
constexpr float kMessageSeconds = 2.0f;
constexpr float kCreditsDelaySeconds = 3.0f;
constexpr float kBonusKeySeconds = 3.0f;
constexpr float kBonusSeconds = 8.0f;
constexpr int kMusicTracks = 5;
constexpr int kLastKeyCode = 254;

bool AnyKeyDown()
{
    for (int code = 0; code <= kLastKeyCode; ++code)
        if (KeyDown(code))
            return true;
    return false;
}

// Consumes every waiting key report; true when there was one.
bool AnyKeyPressed()
{
    bool any = false;
    // There is no early return as in AnyKeyDown: each code has to be asked, or a report left
    // waiting could answer a later prompt.
    for (int code = 0; code <= kLastKeyCode; ++code)
        if (KeyPressed(code))
            any = true;
    return any;
}

}  // namespace

GameWorld::GameWorld(const char* levelFile) : levelFileName(levelFile)
{
    SetEnabled(false, true);
    // The result is not needed here, because StartLevel reads the file again before it builds
    // anything.
    LoadLevels(levelFileName.c_str());
    levelIndex = 0;
    currentState = LoadLevel;
    map = false;
}

GameWorld::~GameWorld()
{
    // The enemies keep a reference to this world as their board, so they are deleted while it is
    // still whole.
    ClearLevel();
}

bool GameWorld::LoadLevels(const char* fileName)
{
    std::string why;
    const bool ok = levels.LoadLevels(fileName, &why);
    // StartLevel reads the file at every level start, so a problem is printed only when it differs
    // from the last one. A read without a problem clears fileProblem, and the same problem is then
    // printed again if it returns.
    if (why != fileProblem && !why.empty())
        std::fprintf(stderr, "vorna: level file %s: %s\n", fileName, why.c_str());
    fileProblem = why;
    return ok;
}

void GameWorld::Update(double now)
{
    BeginUpdate(now);
    const float dt = StepSeconds(now);
    // Read once per update: when StepState changes the mode, the game is reset in the next update,
    // not halfway through this one.
    const FrontEndMode mode = frontEndMode();
    if (mode == InGame) {
        gameUnderWay = true;
        if (KeyPressed(Vk::Tab))
            map = !map;
        StepState(dt);
    } else if (mode != QuitQuestion) {
        ResetForNewGame();
    }
    EndUpdate(now);
}

void GameWorld::ResetForNewGame()
{
    // Has to come first, as it saves levelIndex and points, which are overwritten below. On later
    // updates in a menu it returns at once.
    LeaveGame();
    spareBalls = kSpareBallsAtStart;
    levelIndex = 0;
    points = 0;
    currentState = LoadLevel;
}

void GameWorld::LeaveGame()
{
    if (!gameUnderWay)
        return;
    gameUnderWay = false;
    // FinishGame has already reported the score of a finished game, so here only the point to
    // continue is cleared.
    if (gameFinished) {
        continueLevelIndex = 0;
        continuePoints = 0;
    } else {
        continueLevelIndex = levelIndex;
        // The score kept is the one from the latest StartLevel, not the current one. A level begun
        // at 300 and left at 350 continues at 300, while finished is told 350.
        continuePoints = levelStartPoints;
        // A game quit with a score still counts among the best.
        if (finished && points > 0)
            finished(points, levelNumber());
    }
    gameFinished = false;
    if (progressChanged)
        progressChanged(continueLevelIndex + 1, continuePoints);
}

void GameWorld::SetContinuePoint(int levelNumber, int score)
{
    // Turns the 1-based number into an index: 3 becomes 2, and 0 or less becomes the first level.
    // A number that is too high is caught in PrepareContinue, which compares it with the levels
    // then loaded.
    continueLevelIndex = levelNumber > 0 ? levelNumber - 1 : 0;
    continuePoints = score > 0 ? score : 0;
}

// The mode must become InGame before the next Update. In a menu mode that update would call
// ResetForNewGame and put the first level and score 0 back.
void GameWorld::PrepareContinue()
{
    if (continueLevelIndex < 0 || continueLevelIndex >= levels.levelCount) {
        continueLevelIndex = 0;
        continuePoints = 0;
    }
    spareBalls = kSpareBallsAtStart;
    levelIndex = continueLevelIndex;
    points = continuePoints;
    currentState = LoadLevel;
}

void GameWorld::StepState(float dt)
{
    switch (currentState) {
    case LoadLevel:
        StartLevel();
        break;
    case LevelIntro:
        StepIntro();
        break;
    // Nothing is stepped while the camera moves in, so the level clock still shows the full limit
    // when play begins.
    case LevelStart:
        break;
    case Playing:
        StepPlay(dt);
        break;
    case LevelComplete:
        StepLevelComplete(dt);
        break;
    case AllLevelsDone:
        stateClock += dt;
        if (stateClock > kCreditsDelaySeconds) {
            if (frontEnd)
                frontEnd->SetMode(CreditsScreen);
            currentState = LoadLevel;
        }
        break;
    case OutOfTime:
    case Died:
        stateClock += dt;
        if (stateClock > kMessageSeconds) {
            // spareBalls counts the balls in reserve, not the one in play. From 2 it goes to 1, 0
            // and then -1, so the third loss ends the game. Otherwise the level is rebuilt and the
            // points are kept.
            --spareBalls;
            if (spareBalls < 0) {
                // GameOver times its own message with the same clock. Without the reset it would
                // be past the limit already and leave on the next update.
                stateClock = 0.0f;
                FinishGame(GameOver);
            } else {
                currentState = LoadLevel;
            }
        }
        break;
    case GameOver:
        stateClock += dt;
        if (stateClock > kMessageSeconds) {
            if (frontEnd)
                frontEnd->SetMode(MenuStartGame);
        }
        break;
    }
}

void GameWorld::StartLevel()
{
    ClearLevel();
    // Play overwrites cells of the grid as tags are taken, so the file is read again to bring them
    // back when a level is restarted.
    LoadLevels(levelFileName.c_str());
    // With no levels the state stays LoadLevel, so the file is tried again on the next update.
    if (levels.levelCount == 0)
        return;
    if (levelIndex >= levels.levelCount)
        levelIndex = levels.levelCount - 1;
    // Taken again when a level restarts after a lost ball, so it includes the points from earlier
    // tries.
    levelStartPoints = points;
    if (SceneGroup* scene = ObjectRegistry::Get<SceneGroup>(SceneGroupSlot))
        scene->SelectEnvironment(levels.groundTypes[levelIndex], levels.skySets[levelIndex]);
    problem = LevelBuildProblem(levels, levelIndex);
    if (problem.empty()) {
        BuildLevel(levelIndex);
        SetPlayerShown(true, false);
    } else {
        std::fprintf(stderr, "vorna: level %d cannot be played: %s\n", levelIndex + 1, problem.c_str());
        // BuildLevel, which normally resets these counts, did not run, so those of the level
        // before would still stand.
        blueTags = 0;
        tags = 0;
    }
    nextEnemyStyle = kStyleFirstEnemyBall;
    currentState = LevelIntro;
    clock = static_cast<float>(timeLimit());
    rageActive = false;
    // The tracks repeat by level index: 0 to 4 play tracks 1 to 5, and index 5 plays track 1
    // again.
    if (SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot))
        sound->PlayMusic(levelIndex % kMusicTracks + 1);
}

void GameWorld::StepIntro()
{
    if (problem.empty()) {
        if (AnyKeyDown())
            currentState = LevelStart;
    } else if (AnyKeyPressed()) {
        // The key reports have been used up by the test above, so the same report cannot also skip
        // the next level.
        SkipLevel();
    }
}

void GameWorld::SkipLevel()
{
    if (levelIndex + 1 >= levels.levelCount) {
        FinishGame(AllLevelsDone);
        stateClock = 0.0f;
    } else {
        ++levelIndex;
        currentState = LoadLevel;
    }
}

// Sets gameFinished so that LeaveGame does not report the score a second time. Call it while
// levelIndex and points still hold the final values, as both go into the report.
void GameWorld::FinishGame(GameState endState)
{
    currentState = endState;
    gameFinished = true;
    rank = finished ? finished(points, levelNumber()) : 0;
}

void GameWorld::StepLevelComplete(float dt)
{
    if (levelIndex + 1 == levels.levelCount) {
        FinishGame(AllLevelsDone);
        stateClock = 0.0f;
        return;
    }
    stateClock += dt;
    bool leave = stateClock > kBonusSeconds;
    // Keys are asked for only after 3 seconds, so the bonus panel stays up at least that long.
    // After 8 seconds it leaves without a key.
    if (stateClock > kBonusKeySeconds && AnyKeyPressed())
        leave = true;
    if (!leave)
        return;
    // The clock is lowered only in StepPlay, so it still holds the time left when the last tag was
    // taken. blueTags counts those not taken.
    points += LevelBonusFor(clock, blueTags).Total();
    ++levelIndex;
    currentState = LoadLevel;
}

void GameWorld::StepPlay(float dt)
{
    if (rageActive) {
        rageClock -= dt;
        if (rageClock < 0.0f) {
            rageActive = false;
            SetRingsShown(false);
        }
    }
    // Once the ball is destroyed the step judges nothing more about it: no
    // second destruction, no cell, no steering.
    JudgeEnemyContacts();
    clock -= dt;
    if (PlayerDestroyed())
        return;
    if (clock <= 0.0f) {
        DestroyPlayer(OutOfTime);
        return;
    }
    // playerCell already names the target cell when a move starts. Judging waits for the ball to
    // rest, or a tag would be taken before the ball reached it.
    if (!playerController || playerController->IsMoving())
        return;
    JudgeCell();
    if (!PlayerDestroyed())
        SteerPlayer();
}

bool GameWorld::PlayerDestroyed() const
{
    return currentState == Died || currentState == OutOfTime;
}

// Measures centre distance in x and y only. Offsets of 30 and 30 give 1800, a contact; 40 and 30
// give 2500, none. With RAGE on the loop goes on, so one step can destroy several enemies; without
// it the first contact ends the loop.
void GameWorld::JudgeEnemyContacts()
{
    if (!playerController || !playerController->ball())
        return;
    const float* p = playerController->ball()->Centroid();
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
        EnemyController& enemy = **it;
        // Destroyed enemies stay in the list with their update switched off, so they must be
        // passed over here.
        if (!enemy.IsUpdateEnabled() || !enemy.ball())
            continue;
        const float* e = enemy.ball()->Centroid();
        const float dx = p[0] - e[0];
        const float dy = p[1] - e[1];
        if (dx * dx + dy * dy >= kContactDistanceSquared)
            continue;
        if (rageActive) {
            points += kEnemyScore;
            DestroyEnemy(enemy);
        } else {
            DestroyPlayer(Died);
            return;
        }
    }
}

// Runs on each playing step with the ball at rest. A taken tag is not judged again because TakeTag
// and TakeBlueTag overwrite the cell. A pen destroys the ball even with RAGE on.
void GameWorld::JudgeCell()
{
    switch (CellAt(playerCell[0], playerCell[1])) {
    case kPenCell:
        DestroyPlayer(Died);
        break;
    case kTagCell:
        TakeTag();
        break;
    case kBlueTagCell:
        TakeBlueTag();
        break;
    default:
        break;
    }
}

void GameWorld::TakeTag()
{
    PlayEffect(MenuClickEffect);
    CurrentGrid()[playerCell[1] * kGridSize + playerCell[0]] = kTaggedCell;
    --tags;
    points += kTagScore;
    TakeDiscs(playerCell[0], playerCell[1], kStyleTagDisc);
    // The end of the level is judged by the discs, so TakeDiscs has to run first. Each tag but the
    // last calls SpawnEnemy: five tags call it four times.
    if (AnyDiscLeft(kStyleTagDisc)) {
        SpawnEnemy();
        return;
    }
    PlayEffect(ExplodeEffect);
    // The remaining enemies explode without adding to the score, and the sound above is played
    // once for all of them.
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
        EnemyController& enemy = **it;
        if (!enemy.IsUpdateEnabled())
            continue;
        if (enemy.ball())
            ExplodeBall(*enemy.ball());
        if (enemy.ball())
            enemy.ball()->SetEnabled(false, false);
        if (enemy.shadow())
            enemy.shadow()->SetEnabled(false, false);
        enemy.SetEnabled(false, false);
    }
    currentState = LevelComplete;
    stateClock = 0.0f;
}

void GameWorld::TakeBlueTag()
{
    SetRingsShown(true);
    --blueTags;
    PlayEffect(PowerUpEffect);
    CurrentGrid()[playerCell[1] * kGridSize + playerCell[0]] = kTakenBlueTagCell;
    TakeDiscs(playerCell[0], playerCell[1], kStyleBlueTagDisc);
    rageActive = true;
    // The time is set, not added: a blue tag taken with 4 seconds left gives 9 seconds, not 13.
    rageClock = kRageSeconds;
}

// `next` is Died or OutOfTime, which StepState handles alike. Zeroing stateClock starts the
// message time at this moment.
void GameWorld::DestroyPlayer(GameState next)
{
    PlayEffect(ExplodeEffect);
    if (playerController && playerController->ball())
        ExplodeBall(*playerController->ball());
    SetPlayerShown(false, false);
    SetRingsShown(false);
    stateClock = 0.0f;
    currentState = next;
}

// Only switches the enemy off. JudgeEnemyContacts is walking the list when it calls this, and the
// objects stay until ClearLevel.
void GameWorld::DestroyEnemy(EnemyController& enemy)
{
    PlayEffect(ExplodeEffect);
    if (enemy.ball()) {
        ExplodeBall(*enemy.ball());
        enemy.ball()->SetEnabled(false, false);
    }
    if (enemy.shadow())
        enemy.shadow()->SetEnabled(false, false);
    enemy.SetEnabled(false, false);
}

// The second value is the update switch of the ball and shadow. The rings are not touched here;
// SetRingsShown handles them.
void GameWorld::SetPlayerShown(bool shown, bool update)
{
    if (!playerController)
        return;
    if (playerController->ball())
        playerController->ball()->SetEnabled(shown, update);
    if (playerController->shadow())
        playerController->shadow()->SetEnabled(shown, update);
}

void GameWorld::SetRingsShown(bool shown)
{
    if (!playerController)
        return;
    for (int slot = 0; slot < BallController::kRingCount; ++slot)
        if (RageRing* ring = playerController->ring(slot))
            ring->SetEnabled(shown, shown);
}

void GameWorld::TakeDiscs(int x, int y, int baseStyle)
{
    for (auto it = discs.rbegin(); it != discs.rend(); ++it)
        if ((*it)->IsAt(x, y) && (*it)->baseStyle() == baseStyle)
            (*it)->Take();
}

bool GameWorld::AnyDiscLeft(int baseStyle) const
{
    for (const MarkerDisc* disc : discs)
        if (disc->baseStyle() == baseStyle && !disc->IsTaken())
            return true;
    return false;
}

// One key counts per call, in the order Left, Right, Up, Down. If the first one held is blocked,
// the others are not tried. The cell changes as soon as the move starts, so the enemies already
// see the player in the target cell.
void GameWorld::SteerPlayer()
{
    if (!playerController)
        return;
    const int x = playerCell[0];
    const int y = playerCell[1];
    const float d = kCellSize;
    if (KeyDown(Vk::Left)) {
        if (x - 1 >= 0 && CellAt(x - 1, y) != kWallCell) {
            playerController->StartMove(-d, 0.0f, kPlayerMoveSeconds, kPlayerRollSpeed);
            --playerCell[0];
        }
    } else if (KeyDown(Vk::Right)) {
        if (x + 1 <= kGridSize - 1 && CellAt(x + 1, y) != kWallCell) {
            playerController->StartMove(d, 0.0f, kPlayerMoveSeconds, -kPlayerRollSpeed);
            ++playerCell[0];
        }
    } else if (KeyDown(Vk::Up)) {
        if (y + 1 <= kGridSize - 1 && CellAt(x, y + 1) != kWallCell) {
            playerController->StartMove(0.0f, d, kPlayerMoveSeconds, -kPlayerRollSpeed);
            ++playerCell[1];
        }
    } else if (KeyDown(Vk::Down)) {
        if (y - 1 >= 0 && CellAt(x, y - 1) != kWallCell) {
            playerController->StartMove(0.0f, -d, kPlayerMoveSeconds, kPlayerRollSpeed);
            --playerCell[1];
        }
    }
}

void GameWorld::PlayEffect(int effect) const
{
    if (SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot))
        sound->PlayEffect(effect);
}

// Does no range check of its own: levelIndex must name a loaded level, which StartLevel sees to
// before play.
char* GameWorld::CurrentGrid()
{
    return levels.Grid(levelIndex);
}

bool GameWorld::Insert(Task* task, int priority)
{
    task->SetPriority(priority);
    return objects.Insert(task);
}

bool GameWorld::IsCellFree(int x, int y) const
{
    for (const EnemyController* enemy : enemies)
        if (enemy->cellX() == x && enemy->cellY() == y)
            return false;
    return true;
}

int GameWorld::timeLimit() const
{
    if (levelIndex < 0 || levelIndex >= levels.levelCount)
        return 0;
    // Only the upper end is held: a limit of 400000 in the file becomes 99999.
    return std::min(levels.timeLimits[levelIndex], kLongestTimeLimit);
}

const char* GameWorld::levelName() const
{
    return (levelIndex >= 0 && levelIndex < levels.levelCount) ? levels.levelNames[levelIndex].data() : "";
}

const char* GameWorld::difficultyName() const
{
    return (levelIndex >= 0 && levelIndex < levels.levelCount) ? levels.difficultyNames[levelIndex].data() : "";
}

void GameWorld::RunObjects(double now)
{
    objects.Run(now);
    effects.Run(now);
}

void GameWorld::ClearLevel()
{
    // All pointers to the level's objects go together with the lists. One left behind would be
    // followed by the next contact or cell check.
    playerController = nullptr;
    objects.Clear();
    effects.Clear();
    discs.clear();
    enemies.clear();
}
