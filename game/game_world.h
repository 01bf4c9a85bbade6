// GameWorld: the referee of the game.
//
// Holds the levels read from the level file, the current level, the score,
// the spare balls, the level clock, the RAGE timer and the game state. It
// builds each level's objects into two task lists of its own (run by the
// HUD, after the environment), decides every contact and cell event, and
// moves the game from the level intro through play to the end of a level,
// the loss of a ball or the end of the game. It plays only while the front
// end is InGame, freezes under the quit question and keeps itself reset for
// a new game in every other mode.
//
// A level that cannot be built (no start cell or several, no pen, more pens
// than the spawn list holds) is not built: its title screen says why, and
// the next key skips to the level after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board_view.h"
#include "game/front_end_state.h"
#include "game/game_state.h"
#include "game/level_file.h"
#include "game/spawn_list.h"
#include "kernel/task.h"
#include "kernel/task_list.h"

class Ball;
class BallController;
class EnemyController;
class MarkerDisc;

class GameWorld : public Task, public BoardView {
public:
    static constexpr float kRageSeconds = 9.0f;
    static constexpr float kPlayerMoveSeconds = 0.2f;
    static constexpr float kPlayerRollSpeed = 350.0f;
    static constexpr int kSpareBallsAtStart = 2;
    static constexpr int kFurtherSpawnTries = 30;

    // Reads `levelFile` once; update on, draw off; state LoadLevel.
    explicit GameWorld(const char* levelFile = "ldata.txt");
    ~GameWorld() override;

    void Update(double now) override;

    // Reads the level file into the level set (false when it cannot be
    // read); on a problem with the file a line goes to stderr once.
    bool LoadLevels(const char* fileName);

    // Deletes every object of the level and forgets the pointers to them.
    void ClearLevel();
    // Builds level `level` into the object lists.
    void BuildLevel(int level);
    // Lets one enemy out of the next pen, trying up to 30 further pens for
    // one that no enemy holds.
    void SpawnEnemy();
    // Throws the 32 pieces of `ball` into the effects list.
    void ExplodeBall(const Ball& ball);
    // Starts at most one move of the player's ball by the arrow keys held.
    void SteerPlayer();

    // Runs the level's objects, then the explosion pieces.
    void RunObjects(double now);
    // The mini-map markers (player "~", enemies "`"), while playing with
    // the map shown.
    void DrawMap();

    void SetState(GameState value) { currentState = value; }

    // The front end's mode, read every update and changed when a game ends;
    // without one the front end is taken to be in its start mode, the main
    // menu.
    void SetFrontEnd(FrontEndState* state) { frontEnd = state; }
    FrontEndMode frontEndMode() const { return frontEnd ? frontEnd->mode() : MenuStartGame; }
    bool InPlay() const override { return frontEndMode() == InGame; }

    // Told once when a game ends ("Game Over", or the last level done) with
    // the final score and the level reached; answers the game's rank among
    // the best scores, 0 when it is not among them.
    using FinishedFunction = int (*)(int score, int levelNumber);
    void SetFinishedFunction(FinishedFunction function) { finished = function; }
    // The rank the last finished game took; 0 when none.
    int finalRank() const { return rank; }

    // Makes the next game start where the last unfinished game was left: at
    // its level, with the score it had when that level began, and two spare
    // balls. A game that ended ("Game Over", or the last level done) leaves
    // nothing to continue: the first level with score 0. For the menu's
    // "Continue": call it, then set the mode InGame.
    void PrepareContinue();
    // The level number (1-based) that "Continue" starts at.
    int continueLevelNumber() const { return continueLevelIndex + 1; }
    // Where "Continue" starts before any game of this run: a kept game's
    // level number (held to the level set when it starts) and score.
    void SetContinuePoint(int levelNumber, int score);
    // Told whenever that point changes, as a level number and a score
    // (1 and 0: nothing to continue), so that it can be kept.
    using ProgressFunction = void (*)(int levelNumber, int score);
    void SetProgressFunction(ProgressFunction function) { progressChanged = function; }
    // The game under way, if any, is left unfinished (the program ends): its
    // point to continue is kept and its score counted as a quit game's.
    void LeaveGame();

    // Accessors.
    int levelCount() const { return levels.levelCount; }
    GameState state() const { return currentState; }
    int levelNumber() const { return levelIndex + 1; }
    BallController* player() const { return playerController; }
    float timeLeft() const { return clock; }
    int tagsLeft() const { return tags; }
    int ballsLeft() const { return spareBalls; }
    float rageTimeLeft() const override { return rageActive ? rageClock : -1.0f; }
    bool mapShown() const { return map; }
    // The current level's time limit in seconds, held to at most
    // kLongestTimeLimit so that the clock and the bonus stay in range.
    int timeLimit() const;
    static constexpr int kLongestTimeLimit = 99999;
    const char* levelName() const;
    const char* difficultyName() const;
    int score() const { return points; }
    int blueTagsLeft() const { return blueTags; }
    int playerCellX() const override { return playerCell[0]; }
    int playerCellY() const override { return playerCell[1]; }
    float stateTimer() const { return stateClock; }
    char CellAt(int x, int y) const override { return levels.CellAt(levelIndex, x, y); }
    bool IsCellFree(int x, int y) const override;
    // Why the current level cannot be built; empty when it was built.
    const std::string& levelProblem() const { return problem; }

    // For tests and tools.
    const std::vector<EnemyController*>& enemyList() const { return enemies; }
    const std::vector<MarkerDisc*>& discList() const { return discs; }
    const SpawnList& spawnList() const { return spawnPoints; }
    TaskList& objectList() { return objects; }
    TaskList& effectList() { return effects; }
    void SetLevelIndex(int index) { levelIndex = index; }
    void SetScore(int value) { points = value; }
    void SetBallsLeft(int value) { spareBalls = value; }
    void SetTimeLeft(float seconds) { clock = seconds; }
    // RAGE on with `seconds` left, or off for a negative value.
    void SetRage(float seconds)
    {
        rageActive = seconds >= 0.0f;
        rageClock = seconds;
    }

private:
    // BuildLevel's parts: the objects of one cell, one marker disc, and the
    // player's ball, shadow and rings.
    void BuildCell(int x, int y, char cell);
    void AddDisc(int x, int y, int takenStyle, int baseStyle);
    void BuildPlayer(int x, int y);
    void ResetForNewGame();
    void StepState(float dt);
    void StartLevel();
    void StepIntro();
    void StepLevelComplete(float dt);
    void StepPlay(float dt);
    void JudgeEnemyContacts();
    // The player's ball has been destroyed: the state is Died or OutOfTime.
    bool PlayerDestroyed() const;
    void JudgeCell();
    void TakeTag();
    void TakeBlueTag();
    void DestroyPlayer(GameState next);
    void DestroyEnemy(EnemyController& enemy);
    void SetPlayerShown(bool ball, bool rings);
    void SetRingsShown(bool shown);
    void TakeDiscs(int x, int y, int baseStyle);
    bool AnyDiscLeft(int baseStyle) const;
    void SkipLevel();
    // The game has ended in `endState` (GameOver or AllLevelsDone).
    void FinishGame(GameState endState);
    void PlayEffect(int effect) const;
    char* CurrentGrid();
    bool Insert(Task* task, int priority);

    bool map = false;
    int32_t blueTags = 0;
    LevelSet levels;
    int32_t levelIndex = 0;
    int32_t nextEnemyStyle = 11;
    int32_t playerCell[2] = {0, 0};
    int32_t tags = 0;
    int32_t spareBalls = kSpareBallsAtStart;
    int32_t points = 0;
    float rageClock = 0.0f;
    bool rageActive = false;
    TaskList objects;
    TaskList effects;
    GameState currentState = LoadLevel;
    float stateClock = 0.0f;
    float clock = 0.0f;
    BallController* playerController = nullptr;
    std::vector<MarkerDisc*> discs;         // newest last; walked newest first
    std::vector<EnemyController*> enemies;  // newest last; walked newest first
    SpawnList spawnPoints;

    std::string levelFileName;
    std::string fileProblem;  // the last problem reported for the file
    std::string problem;      // why the current level was not built
    int32_t continueLevelIndex = 0;
    int continuePoints = 0;
    int levelStartPoints = 0;  // the score when the current level began
    bool gameFinished = false;  // the game under way has ended
    ProgressFunction progressChanged = nullptr;
    bool gameUnderWay = false;
    FrontEndState* frontEnd = nullptr;
    FinishedFunction finished = nullptr;
    int rank = 0;
};
