// The rules of play: enemies let out by tags, RAGE, scoring, the end of a
// level, losing a ball, the quit question and steering.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "audio/sound_system.h"
#include "game/ball.h"
#include "game/ball_controller.h"
#include "game/effects.h"
#include "game/enemy_controller.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/game/game_fixture.h"

namespace {

using GameRules = GameFixture;

// X at (1, 7) with a row of tags to its right and one pen far away.
Grid TagRow()
{
    // The pen at (14, 14) is ten columns from the last tag, so enemies start far from the ball
    // while it rolls along the row.
    return Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '1').Set(4, 7, '1').Set(14, 14, '5');
}

TEST_F(GameRules, ATagLetsExactlyOneEnemyOutAndTheLastTagNone)
{
    // The second level makes the win stop at LevelComplete. With one level the world would go on
    // to AllLevelsDone a frame later.
    MakeWorld(LevelFile({TagRow(), TagRow()}));
    StartPlaying();
    EXPECT_EQ(world->tagsLeft(), 3);
    // Roll ends with the frame that judges the cell, so the counts can be checked at once.
    Roll(Vk::Right);
    EXPECT_EQ(world->tagsLeft(), 2);
    EXPECT_EQ(world->score(), 10);
    EXPECT_EQ(world->CellAt(2, 7), '2');
    EXPECT_EQ(EnemyCount(), 1);
    // Styles follow the order in which enemies come out: 11 for the first, 12 for the second.
    EXPECT_EQ(world->enemyList()[0]->ball()->style, 11);
    Roll(Vk::Right);
    EXPECT_EQ(EnemyCount(), 2);
    EXPECT_EQ(world->enemyList()[1]->ball()->style, 12);
    Roll(Vk::Right);
    // Three tags give 3 * 10 = 30 points but only two enemies, because taking the last tag wins
    // the level instead of letting one out.
    EXPECT_EQ(EnemyCount(), 2);
    EXPECT_EQ(world->tagsLeft(), 0);
    EXPECT_EQ(world->score(), 30);
    EXPECT_EQ(world->state(), LevelComplete);
    // Winning destroys the enemies: they stay in the list, no longer updated or drawn, and their
    // pieces go to the effect list.
    for (const EnemyController* enemy : world->enemyList()) {
        EXPECT_FALSE(enemy->IsUpdateEnabled());
        EXPECT_FALSE(enemy->ball()->IsDrawEnabled());
    }
    EXPECT_FALSE(world->effectList().IsEmpty());
}

TEST_F(GameRules, WithBothPensOccupiedAnEnemyStillComesOutOnAPen)
{
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(5, 7, '1').Set(10, 10, '5').Set(12, 12, '5')}));
    StartPlaying();
    // The enemies are let out directly and no frame runs in between, so each is still on its pen
    // when the cells are compared.
    world->SpawnEnemy();
    world->SpawnEnemy();
    ASSERT_EQ(EnemyCount(), 2);
    const auto& e = world->enemyList();
    // The pens differ in both column and row, so comparing the columns is enough to tell them
    // apart.
    EXPECT_NE(e[0]->cellX(), e[1]->cellX()) << "the second enemy takes the free pen";
    EXPECT_FALSE(world->IsCellFree(10, 10));
    EXPECT_FALSE(world->IsCellFree(12, 12));
    // With no pen free, the third enemy shares an occupied one rather than being refused.
    world->SpawnEnemy();
    ASSERT_EQ(EnemyCount(), 3);
    const bool onPen = (e[2]->cellX() == 10 && e[2]->cellY() == 10) || (e[2]->cellX() == 12 && e[2]->cellY() == 12);
    EXPECT_TRUE(onPen) << e[2]->cellX() << "," << e[2]->cellY();
}

TEST_F(GameRules, ABlueTagDuringRageStartsTheNineSecondsAgain)
{
    // The tag at (10, 10) is left alone so that the level goes on while RAGE is timed.
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '3').Set(3, 7, '3').Set(10, 10, '1').Set(14, 14, '5')}));
    StartPlaying();
    // -1 means that no RAGE is running.
    EXPECT_EQ(world->rageTimeLeft(), -1.0f);
    EXPECT_EQ(world->blueTagsLeft(), 2);
    Roll(Vk::Right);
    // Exactly 9, because the last frame of Roll is the one that starts RAGE and nothing has been
    // taken off yet.
    EXPECT_EQ(world->rageTimeLeft(), 9.0f);
    EXPECT_EQ(world->blueTagsLeft(), 1);
    EXPECT_EQ(world->CellAt(2, 7), '4');
    EXPECT_TRUE(world->player()->ring(0)->IsDrawEnabled());
    Seconds(5.0f);
    // 250 frames of 0.02 take off 5 seconds; the margin is one and a half frames.
    EXPECT_NEAR(world->rageTimeLeft(), 4.0f, 0.03f);
    Roll(Vk::Right);
    EXPECT_EQ(world->rageTimeLeft(), 9.0f);
    EXPECT_EQ(world->score(), 0) << "blue tags score only when left alone";
    // Nine seconds from the restart reach the end, and two spare frames carry the clock past it
    // whatever the rounding.
    Seconds(9.0f);
    Frames(2);
    EXPECT_EQ(world->rageTimeLeft(), -1.0f);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(world->player()->ring(slot)->IsDrawEnabled());
}

TEST_F(GameRules, AnEnemyTouchedInRageGivesFiftyAndItsPiecesStayUntilTheLevelIsRebuilt)
{
    // A corridor along row 7, closed at (8, 7); the pen (6, 6) opens onto it.
    Grid g;
    // Walls on rows 6 and 8 leave row 7 as a corridor between the board's edge and the wall at (8,
    // 7).
    for (int x = 0; x <= 8; ++x)
        g.Set(x, 6, '0').Set(x, 8, '0');
    // These cells must be set after the loop, which put a wall at (6, 6). The wall at (6, 5) shuts
    // the pen's other side, so the enemy can only come out at (6, 7).
    g.Set(8, 7, '0').Set(6, 6, '5').Set(6, 5, '0');
    // The tag at (12, 12) is out of the ball's reach and keeps the level from being won.
    g.Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '3').Set(12, 12, '1');
    MakeWorld(LevelFile({g}));
    StartPlaying();
    Roll(Vk::Right);  // the tag lets the enemy out
    ASSERT_EQ(EnemyCount(), 1);
    Roll(Vk::Right);  // RAGE: it flees into the corridor's end
    ASSERT_NE(world->rageTimeLeft(), -1.0f);
    EnemyController* enemy = world->enemyList()[0];
    // The ball is on (3, 7), so four rolls bring it to (7, 7), the corridor's last open cell. The
    // enemy has nowhere else to go.
    for (int i = 0; i < 4 && enemy->IsUpdateEnabled(); ++i)
        Roll(Vk::Right);
    EXPECT_FALSE(enemy->IsUpdateEnabled());
    EXPECT_FALSE(enemy->ball()->IsDrawEnabled());
    EXPECT_FALSE(enemy->shadow()->IsDrawEnabled());
    // 10 for the tag and 50 for the enemy.
    EXPECT_EQ(world->score(), 60);
    EXPECT_EQ(world->state(), Playing);
    EXPECT_TRUE(world->player()->ball()->IsDrawEnabled());
    // Three seconds show that the pieces do not run out with time; only rebuilding the level
    // clears them.
    Seconds(3.0f);
    EXPECT_FALSE(world->effectList().IsEmpty());
    EXPECT_FALSE(world->IsCellFree(enemy->cellX(), enemy->cellY())) << "a destroyed enemy keeps its cell";
    // Out of time: the level is built again and the pieces go with it.
    world->SetTimeLeft(0.01f);
    // 0.01 is less than one step of 0.02, so the clock runs out in the next frame.
    ASSERT_TRUE(RunUntil([&] { return world->state() == LevelIntro; }));
    EXPECT_TRUE(world->effectList().IsEmpty());
    EXPECT_EQ(EnemyCount(), 0);
}

TEST_F(GameRules, LeavingTheBonusAddsFivePerSecondAndAHundredPerBlueTag)
{
    const Grid g = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(10, 10, '3').Set(11, 11, '3').Set(14, 14, '5');
    MakeWorld(LevelFile({g, g}));
    StartPlaying();
    Roll(Vk::Right);
    ASSERT_EQ(world->state(), LevelComplete);
    // Only whole seconds pay: 42 * 5 = 210, and two blue tags left alone add 200, which makes 410.
    // The clock must stand still on the panel, or eight seconds there would lower the bonus.
    world->SetTimeLeft(42.7f);
    // The panel stands for 8 seconds. At 7.9 the bonus is not yet in the score, and at 8.1 it is.
    Seconds(7.9f);
    EXPECT_EQ(world->state(), LevelComplete);
    EXPECT_EQ(world->score(), 10);
    Seconds(0.2f);
    EXPECT_EQ(world->score(), 10 + 410);
    EXPECT_EQ(world->levelNumber(), 2);
}

TEST_F(GameRules, TwoKeysOnTheBonusPanelAdvanceOneLevel)
{
    const Grid g = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(14, 14, '5');
    // With three levels a double advance would show as level 3 instead of being hidden by the end
    // of the file.
    MakeWorld(LevelFile({g, g, g}));
    StartPlaying();
    Roll(Vk::Right);
    ASSERT_EQ(world->state(), LevelComplete);
    Seconds(3.1f);
    // Both keys go down before the same frame, so the world gets two reports in one update.
    Press(Vk::Enter);
    Press(Vk::Space);
    Frame();
    Release(Vk::Enter);
    Release(Vk::Space);
    EXPECT_EQ(world->levelNumber(), 2);
    // Further frames show that the second key was not kept back to skip the next title.
    Frames(5);
    EXPECT_EQ(world->levelNumber(), 2);
    EXPECT_EQ(world->state(), LevelIntro);
}

TEST_F(GameRules, LosingTheLastBallShowsGameOverForTwoSecondsThenTheMenu)
{
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '5').Set(5, 5, '1')}));
    StartPlaying();
    // No balls are left in reserve, so the one in play is the last. The pen beside it destroys it
    // on the first roll.
    world->SetBallsLeft(0);
    Roll(Vk::Right);
    ASSERT_EQ(world->state(), Died);
    EXPECT_FALSE(world->player()->ball()->IsDrawEnabled());
    ASSERT_TRUE(RunUntil([&] { return world->state() != Died; }));
    EXPECT_EQ(world->state(), GameOver);
    const float gameOverAt = now;
    ASSERT_TRUE(RunUntil([&] { return input->mode() != InGame; }));
    EXPECT_EQ(input->mode(), MenuStartGame);
    // The margin of 0.05 is two and a half frames.
    EXPECT_NEAR(now - gameOverAt, 2.0f, 0.05f);
    // The world sees the menu mode in its own update, so it takes one more frame to return to the
    // first state with two balls and no score.
    Frame();
    EXPECT_EQ(world->state(), LoadLevel);
    EXPECT_EQ(world->ballsLeft(), 2);
    EXPECT_EQ(world->score(), 0);
}

// What the finished-game function was told, in order.
std::vector<std::pair<int, int>> finishedGames;

// The arguments are score and then level number, the reverse of NoteProgress. The returned rank is
// the number of calls so far, so a second call would also show as a finalRank of 2.
int NoteFinishedGame(int score, int levelNumber)
{
    finishedGames.emplace_back(score, levelNumber);
    return static_cast<int>(finishedGames.size());
}

TEST_F(GameRules, WinningTheLastLevelTellsTheEndOfTheGameOnce)
{
    // The list is file-wide and keeps what earlier tests added.
    finishedGames.clear();
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(14, 14, '5')}));
    world->SetFinishedFunction(NoteFinishedGame);
    StartPlaying();
    Roll(Vk::Right);
    // The file has one level, so this frame takes the won level on to AllLevelsDone.
    Frame();
    ASSERT_EQ(world->state(), AllLevelsDone);
    Frames(20);
    ASSERT_EQ(finishedGames.size(), 1u) << "told once, however long the message stands";
    // One tag gives 10 points, and the level number counts from 1.
    EXPECT_EQ(finishedGames[0], std::make_pair(10, 1));
    EXPECT_EQ(world->finalRank(), 1);
}

TEST_F(GameRules, LosingTheLastBallTellsTheEndOfTheGameOnce)
{
    finishedGames.clear();
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '5').Set(5, 5, '1')}));
    world->SetFinishedFunction(NoteFinishedGame);
    StartPlaying();
    world->SetBallsLeft(0);
    // A set score makes the reported pair known, since no tag is taken here.
    world->SetScore(30);
    Roll(Vk::Right);
    ASSERT_TRUE(RunUntil([&] { return world->state() == GameOver; }));
    // The game is reported by the time GameOver begins, so the rank is there for its message.
    EXPECT_TRUE(finishedGames.size() == 1u && world->finalRank() == 1);
    ASSERT_TRUE(RunUntil([&] { return input->mode() != InGame; }));
    // The two seconds of the message and the change to the menu mode must not report it again.
    ASSERT_EQ(finishedGames.size(), 1u);
    EXPECT_EQ(finishedGames[0], std::make_pair(30, 1));
}

TEST_F(GameRules, LosingABallWithOneLeftRestartsTheLevelWithEveryTagBack)
{
    // The pen at (3, 7) touches the tag's cell, so the enemy let out by the tag starts one cell
    // from the ball.
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '5').Set(5, 5, '1').Set(9, 9, '3')}));
    StartPlaying();
    world->SetBallsLeft(1);
    Roll(Vk::Right);
    ASSERT_EQ(world->CellAt(2, 7), '2');
    ASSERT_EQ(EnemyCount(), 1);
    // The enemy comes out next door and catches the ball at once.
    ASSERT_TRUE(RunUntil([&] { return world->state() == Died; }, 100));
    EXPECT_FALSE(world->player()->ball()->IsDrawEnabled());
    const float diedAt = now;
    ASSERT_TRUE(RunUntil([&] { return world->state() == LevelIntro; }));
    EXPECT_GT(now - diedAt, 2.0f);
    // The reserve ball is spent on the restart, leaving 0; the level number stays the same.
    EXPECT_EQ(world->ballsLeft(), 0);
    EXPECT_EQ(world->levelNumber(), 1);
    EXPECT_EQ(world->CellAt(2, 7), '1');
    EXPECT_EQ(world->tagsLeft(), 2);
    EXPECT_EQ(world->blueTagsLeft(), 1);
    // The score outlives the lost ball, although the tag that gave it is back and can be taken
    // again.
    EXPECT_EQ(world->score(), 10);
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_EQ(world->playerCellX(), 1);
    // The clock is full again, not where it stood when the ball was lost.
    EXPECT_EQ(world->timeLeft(), 60.0f);
}

TEST_F(GameRules, TheQuitQuestionFreezesEveryClock)
{
    // The first roll lets an enemy out at (1, 8) and the second starts RAGE, so the level clock,
    // the RAGE clock and an enemy are all there to be frozen.
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '3').Set(1, 8, '5').Set(9, 9, '1')}));
    StartPlaying();
    Roll(Vk::Right);
    Roll(Vk::Right);
    ASSERT_NE(world->rageTimeLeft(), -1.0f);
    ASSERT_EQ(EnemyCount(), 1);
    const float time = world->timeLeft();
    const float rage = world->rageTimeLeft();
    const float enemyX = world->enemyList()[0]->ball()->Centroid()[0];
    const float enemyY = world->enemyList()[0]->ball()->Centroid()[1];
    input->SetMode(QuitQuestion);
    // The fixture still runs the world and its objects in this mode, so 150 frames put 3 seconds
    // of time past them. Exact equality shows that none of it was used.
    Frames(150);
    EXPECT_EQ(world->timeLeft(), time);
    EXPECT_EQ(world->rageTimeLeft(), rage);
    EXPECT_EQ(world->enemyList()[0]->ball()->Centroid()[0], enemyX);
    EXPECT_EQ(world->enemyList()[0]->ball()->Centroid()[1], enemyY);
    input->SetMode(InGame);
    Frame();
    // Coming back costs one step of 0.02. The 3 seconds that passed meanwhile must not be taken
    // off in one go.
    EXPECT_NEAR(world->timeLeft(), time - kStep, 1e-4f);
    // A state timer stands still as well.
    Roll(Vk::Left);
    // Two rolls left lead from (3, 7) back to (1, 7), and one up reaches the pen at (1, 8).
    Roll(Vk::Left);
    Roll(Vk::Up);  // onto the pen
    ASSERT_EQ(world->state(), Died);
    // Ten frames leave the Died timer partly used, so a change in it would show.
    Frames(10);
    const float timer = world->stateTimer();
    input->SetMode(QuitQuestion);
    // 200 frames are 4 seconds, longer than the wait after a lost ball seen in these tests, so a
    // timer that ran on would have left Died.
    Frames(200);
    input->SetMode(InGame);
    EXPECT_EQ(world->stateTimer(), timer);
    Frame();
    EXPECT_EQ(world->state(), Died);
}

TEST_F(GameRules, LeftHeldAgainstAWallWithUpHeldDoesNotMove)
{
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(0, 7, '0').Set(9, 9, '1').Set(14, 14, '5')}));
    StartPlaying();
    const float x = world->player()->ball()->Centroid()[0];
    const float y = world->player()->ball()->Centroid()[1];
    // Left goes down first and stays the chosen direction even though the wall blocks it. Up may
    // steer only once Left is released.
    Press(Vk::Left);
    Press(Vk::Up);
    Frames(30);
    EXPECT_FALSE(world->player()->IsMoving());
    EXPECT_EQ(world->playerCellX(), 1);
    EXPECT_EQ(world->playerCellY(), 7);
    EXPECT_EQ(world->player()->ball()->Centroid()[0], x);
    EXPECT_EQ(world->player()->ball()->Centroid()[1], y);
    Release(Vk::Left);
    Frame();
    EXPECT_TRUE(world->player()->IsMoving());
    // The cell changes as soon as the roll begins: the ball is still moving, and its cell is
    // already the one it rolls to.
    EXPECT_EQ(world->playerCellY(), 8);
    Release(Vk::Up);
}

TEST_F(GameRules, TheEdgeOfTheBoardStopsTheBall)
{
    // From the corner (0, 0), Down would lead to y = -1 and Left to x = -1, so both edges are
    // tried from one cell.
    MakeWorld(LevelFile({Grid().Set(0, 0, 'X').Set(9, 9, '1').Set(14, 14, '5')}));
    StartPlaying();
    Press(Vk::Down);
    Frames(5);
    Release(Vk::Down);
    Press(Vk::Left);
    Frames(5);
    Release(Vk::Left);
    EXPECT_EQ(world->playerCellX(), 0);
    EXPECT_EQ(world->playerCellY(), 0);
    EXPECT_FALSE(world->player()->IsMoving());
}

TEST_F(GameRules, TheLastLevelEndsWithoutItsBonusAndThenTheCredits)
{
    // The blue tag at (9, 9) is left alone on purpose: a bonus paid here would add at least its
    // 100 points to the 10.
    const Grid g = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(9, 9, '3').Set(14, 14, '5');
    MakeWorld(LevelFile({g}));
    StartPlaying();
    Roll(Vk::Right);
    Frame();
    ASSERT_EQ(world->state(), AllLevelsDone);
    const float doneAt = now;
    ASSERT_TRUE(RunUntil([&] { return input->mode() != InGame; }));
    EXPECT_EQ(input->mode(), CreditsScreen);
    EXPECT_GT(now - doneAt, 3.0f);
    // Two frames of margin: the message has to end between 3.00 and 3.04 seconds.
    EXPECT_LT(now - doneAt, 3.0f + 2 * kStep);
    EXPECT_EQ(world->score(), 10);
}

// What the progress function was told, in order.
std::vector<std::pair<int, int>> progressTold;

// The level number comes first here and the score second, the other way round from
// NoteFinishedGame.
void NoteProgress(int levelNumber, int score)
{
    progressTold.emplace_back(levelNumber, score);
}

TEST_F(GameRules, ContinueStartsWhereTheLastGameWasLeftWithTheScoreOfThatLevelsStart)
{
    progressTold.clear();
    const Grid g = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(3, 7, '5').Set(14, 14, '1');
    const Grid easy = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(14, 14, '5');
    MakeWorld(LevelFile({easy, g, g}));
    world->SetProgressFunction(NoteProgress);
    // A new world has nothing to continue, which reads as level 1.
    EXPECT_EQ(world->continueLevelNumber(), 1);
    StartPlaying();
    Roll(Vk::Right);
    // The panel's 8 seconds pass here, which pays the bonus and moves on to level 2.
    Seconds(8.1f);
    Frame();
    ASSERT_EQ(world->levelNumber(), 2);
    ASSERT_EQ(world->state(), LevelIntro);
    // This is the score that continuing must bring back, so it is read before anything happens in
    // level 2.
    const int atLevelStart = world->score();
    ASSERT_GT(atLevelStart, 10) << "a tag and the time bonus";
    input->SetMode(QuitQuestion);
    // The world learns of a mode change in its update, so the question and the menu each get a
    // frame of their own.
    Frame();
    input->SetMode(MenuStartGame);  // "Y": back to the menu
    Frame();
    EXPECT_EQ(world->levelNumber(), 1);
    // Quitting sets the world itself back to level 1, while the continue point is held apart and
    // stays at 2.
    EXPECT_EQ(world->continueLevelNumber(), 2);
    EXPECT_EQ(progressTold, (std::vector<std::pair<int, int>>{{2, atLevelStart}}));
    // PrepareContinue has to come before the change to InGame, because the next frame builds the
    // level it chose.
    world->PrepareContinue();
    input->SetMode(InGame);
    Frame();
    EXPECT_EQ(world->levelNumber(), 2);
    EXPECT_EQ(world->state(), LevelIntro);
    // A continued game has two balls in reserve again, like a new one.
    EXPECT_EQ(world->ballsLeft(), 2);
    EXPECT_EQ(world->score(), atLevelStart);
}

TEST_F(GameRules, AGameThatEndedLeavesNothingToContinue)
{
    progressTold.clear();
    MakeWorld(LevelFile({Grid().Set(1, 7, 'X').Set(2, 7, '5').Set(5, 5, '1'), Grid().Set(1, 7, 'X').Set(5, 5, '1').Set(9, 9, '5')}));
    world->SetProgressFunction(NoteProgress);
    world->SetContinuePoint(2, 120);  // kept from an earlier run
    world->PrepareContinue();
    // The game started here is the continued one: StartPlaying opens level 2 with 120 points
    // instead of level 1 with none.
    StartPlaying();
    ASSERT_EQ(world->levelNumber(), 2);
    EXPECT_EQ(world->score(), 120);
    world->SetBallsLeft(0);
    // (1, 8) is open floor and no tag is taken, so no enemy comes out. The last ball is lost when
    // the 60 seconds run out, after about 3000 frames, within RunUntil's limit of 5000.
    Roll(Vk::Up);
    ASSERT_TRUE(RunUntil([&] { return input->mode() != InGame; }));
    Frame();
    EXPECT_EQ(world->continueLevelNumber(), 1);
    // The only report is the cleared point, level 1 with score 0. Setting the point from outside
    // was not reported.
    EXPECT_EQ(progressTold, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(GameRules, AGameQuitWithAScoreCountsAmongTheBestAndOneWithoutDoesNot)
{
    for (const int score : {40, 0}) {
        finishedGames.clear();
        MakeWorld(LevelFile({TagRow()}));
        world->SetFinishedFunction(NoteFinishedGame);
        StartPlaying();
        // The score is set directly, so the two passes differ in nothing but 40 and 0.
        world->SetScore(score);
        input->SetMode(QuitQuestion);
        Frame();
        input->SetMode(MenuStartGame);  // "Y"
        Frame();
        const std::vector<std::pair<int, int>> expected =
            score > 0 ? std::vector<std::pair<int, int>>{{score, 1}} : std::vector<std::pair<int, int>>{};
        // With 40 the list holds the pair (40, 1); with 0 the function must not be called, so the
        // list stays empty.
        EXPECT_EQ(finishedGames, expected) << "score " << score;
    }
}

TEST_F(GameRules, LevelsThatCannotBeBuiltAreSkippedWithTheirReason)
{
    const Grid good = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(14, 14, '5');
    // The loop fills rows 0 and 1 with 30 pens. Together with the one at (14, 14) that makes the
    // 31 named in the reason.
    Grid crowded = good;
    for (int x = 0; x < 15; ++x)
        crowded.Set(x, 0, '5').Set(x, 1, '5');
    const Grid noStart = Grid().Set(2, 7, '1').Set(14, 14, '5');
    const Grid noPen = Grid().Set(1, 7, 'X').Set(2, 7, '1');
    MakeWorld(LevelFile({good, crowded, noStart, noPen, good}));
    StartPlaying();
    Roll(Vk::Right);
    Seconds(8.1f);
    // The reasons stand in the order of the levels in the file: crowded, noStart, noPen.
    const char* reasons[] = {"31 enemy pens, at most 16", "no start cell X", "no enemy pen"};
    for (const char* reason : reasons) {
        Frame();
        ASSERT_EQ(world->state(), LevelIntro);
        EXPECT_EQ(world->levelProblem(), reason);
        // A level that cannot be built still shows its title state, but there is no player, so
        // code that runs then has to allow for null.
        EXPECT_EQ(world->player(), nullptr);
        // It waits for a key.
        Frames(3);
        EXPECT_EQ(world->state(), LevelIntro);
        Press(Vk::Space);
        Frame();
        Release(Vk::Space);
        // The key leads to the next level's loading and not to LevelStart, since there is nothing
        // here to play.
        EXPECT_EQ(world->state(), LoadLevel);
    }
    Frame();
    EXPECT_EQ(world->levelNumber(), 5);
    // The reason is emptied when a good level is built, so it does not carry over to level 5.
    EXPECT_EQ(world->levelProblem(), "");
    EXPECT_NE(world->player(), nullptr);
}

TEST_F(GameRules, WithoutLevelsNothingIsBuiltAndAFileThatAppearsIsPickedUp)
{
    MakeWorld("0\n");
    input->SetMode(InGame);
    // With no level to build, the world stays in LoadLevel from frame to frame and does not move
    // on to a title.
    Frames(3);
    EXPECT_EQ(world->levelCount(), 0);
    EXPECT_EQ(world->state(), LoadLevel);
    EXPECT_EQ(world->player(), nullptr);
    // The same path is written again. One frame is enough to notice it, so the world reads the
    // file anew while it has no levels.
    WriteTextFile(path, LevelFile({TagRow()}));
    Frame();
    EXPECT_EQ(world->levelCount(), 1);
    EXPECT_EQ(world->state(), LevelIntro);
}

// A race between the ball's arrival on the level's last tag and its
// destruction by the clock or by enemies' touch, a frame before, in or after
// the frame that judges the cell it arrives on. Once destroyed, the ball
// takes no tag, is not steered on (Right stays held) and is not destroyed a
// second time; a level already won is not lost to either.
TEST_F(GameRules, ADestroyedBallJudgesNothingMoreInItsStep)
{
    // Far beyond the frames run here, so an event with this offset does not happen, and std::min
    // picks the other offset.
    constexpr int kNever = 1000;
    // One destroyed ball adds 32 pieces to the effect list. A second destruction would make it 64,
    // which is how the last case shows that there was only one.
    constexpr int kPiecesOfOneBall = 32;
    struct Case {
        const char* what;
        int clockOffset;  // the clock runs out this many frames after the judging frame
        int touchOffset;  // enemies touch the ball this many frames after it
        int touches;
        GameState result;
        int tagsLeft;
        int pieces;
    } cases[] = {
        {"the clock a frame before", -1, kNever, 0, OutOfTime, 1, kPiecesOfOneBall},
        {"the clock in the frame", 0, kNever, 0, OutOfTime, 1, kPiecesOfOneBall},
        {"the clock a frame after", 1, kNever, 0, LevelComplete, 0, 0},
        {"a touch a frame before", kNever, -1, 1, Died, 1, kPiecesOfOneBall},
        {"a touch in the frame", kNever, 0, 1, Died, 1, kPiecesOfOneBall},
        {"a touch a frame after: the won level's enemy explodes", kNever, 1, 1, LevelComplete, 0, kPiecesOfOneBall},
        {"two touches and the clock in the frame", 0, 0, 2, Died, 1, kPiecesOfOneBall},
    };
    const Grid level = Grid().Set(1, 7, 'X').Set(2, 7, '1').Set(13, 13, '5');
    const std::string levels = LevelFile({level, level});  // winning the first is not the game's end

    // Frames from the one the key goes down in to the one that judges the
    // cell the ball comes to rest on.
    MakeWorld(levels);
    StartPlaying();
    Press(Vk::Right);
    // Counts the frame in which the key is first seen as 1. The loop stops on the first frame at
    // rest, and the cell is judged one frame later, hence the extra step after it.
    int judging = 1;
    for (Frame(); world->player()->IsMoving(); Frame())
        ++judging;
    ++judging;
    Release(Vk::Right);
    world.reset();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWorld(levels);
        StartPlaying();
        // One enemy for each touch. They wait at the far pen until the test moves them.
        for (int i = 0; i < c.touches; ++i)
            world->SpawnEnemy();
        ASSERT_EQ(EnemyCount(), c.touches);
        // The earlier of the two events decides. A touch offset of -1 with the clock at kNever
        // gives the frame before the judging one.
        const int fatal = judging + std::min(c.clockOffset, c.touchOffset);
        // The half step makes the clock cross zero in the middle of the chosen frame, clear of
        // rounding. For frame n, half a step is left after frame n - 1, and after frame n it is
        // half a step below zero.
        if (c.clockOffset != kNever)
            world->SetTimeLeft((static_cast<float>(judging + c.clockOffset) - 0.5f) * kStep);
        Press(Vk::Right);
        // One frame past the judging one lets the events with offset 1 happen, and would show a
        // ball steered on by the held key.
        for (int frame = 1; frame <= judging + 1; ++frame) {
            // The enemies' balls are moved by their distance from the player's ball before the
            // frame runs, so the touch is found within this frame.
            if (frame == judging + c.touchOffset) {
                const float* p = world->player()->ball()->Centroid();
                for (EnemyController* enemy : world->enemyList()) {
                    const float* e = enemy->ball()->Centroid();
                    enemy->ball()->Translate(p[0] - e[0], p[1] - e[1]);
                }
            }
            Frame();
            // Until the first event or the judging frame, whichever comes sooner, the game must
            // still be in play.
            if (frame < fatal && frame < judging) {
                ASSERT_EQ(world->state(), Playing) << "frame " << frame;
            }
        }
        Release(Vk::Right);
        EXPECT_EQ(world->state(), c.result);
        EXPECT_EQ(world->tagsLeft(), c.tagsLeft);
        // On a won level the 32 pieces belong to the enemy, not to the player's ball, which is
        // still drawn.
        EXPECT_EQ(world->effectList().Count(), c.pieces);
        const bool destroyed = c.result != LevelComplete;
        EXPECT_EQ(world->player()->ball()->IsDrawEnabled(), !destroyed);
        // The cell changes when a roll begins, so a ball steered on by the held Right would
        // already report column 3.
        EXPECT_TRUE(!destroyed || world->playerCellX() == 2) << "the destroyed ball was steered on";
        world.reset();
    }
}

// The game with a sound system that records what it plays into a file; the
// four effects are constant levels of their own (tests/audio), so the level
// heard tells which effects play.
class GameSound : public GameFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the temporary directory that the sound files go
        // into.
        GameFixture::SetUp();
        const std::string soundDir = dir + "/sound";
        capture = soundDir + "/out.raw";
        WriteEffectFiles(soundDir);
        // The effects are opened relative to the working directory.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(soundDir);
        // The output has to be chosen before Init.
        UseDiskOutput(capture);
        const bool ready = sound.Init(nullptr);
        // The directory is put back before the assertion, which leaves SetUp on failure and would
        // otherwise leave later tests in the wrong place.
        std::filesystem::current_path(previous);
        ASSERT_TRUE(ready);
        sound.SetEffectsVolume(100);
        ObjectRegistry::Set(SoundSystemSlot, &sound);
    }
    void TearDown() override
    {
        // The slot is emptied before the shutdown so that nothing can reach a stopped system
        // through it. The base comes last because it deletes the directory holding the capture
        // file.
        ObjectRegistry::Set(SoundSystemSlot, nullptr);
        sound.Shutdown();
        GameFixture::TearDown();
    }
    // The loudest sample of the next 0.4 seconds of output (counted in
    // frames of output, not on the clock).
    int Heard()
    {
        // Listening starts at the present end of the capture, so sound written earlier does not
        // count. No game frame runs meanwhile.
        const long from = CaptureFrames(capture);
        const long frames = FramesOf(0.4);
        EXPECT_TRUE(WaitForCapture(capture, from + frames)) << "the output stopped";
        return PeakLevel(ReadCaptureLeft(capture, from, frames));
    }
    // Lets what plays end: 0.3 seconds more of output.
    void LetEffectsEnd()
    {
        // Without this wait the rest of an effect could be heard in the next case, which begins by
        // expecting silence.
        EXPECT_TRUE(WaitForCapture(capture, CaptureFrames(capture) + FramesOf(0.3))) << "the output stopped";
    }

    SoundSystem sound;
    std::string capture;
};

TEST_F(GameSound, EachLevelStartsItsMusicTrackAndTheSixthStartsTheFirstAgain)
{
    const Grid g = TagRow();
    // Seven levels go past the five tracks, so both the return to track 1 and the step to track 2
    // after it are seen.
    MakeWorld(LevelFile({g, g, g, g, g, g, g}));
    input->SetMode(InGame);
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE(level + 1);
        // The index counts from 0. Setting LoadLevel afterwards makes the next frame build that
        // level without playing the ones before it.
        world->SetLevelIndex(level);
        world->SetState(LoadLevel);
        Frame();
        ASSERT_EQ(world->state(), LevelIntro);
        // Index 4 gives track 5, index 5 gives 5 % 5 + 1 = 1, and index 6 gives 2.
        EXPECT_EQ(sound.currentTrack(), level % 5 + 1);
    }
}

TEST_F(GameSound, ATagChimesABlueTagPowersUpAndABallExplodes)
{
    const struct {
        const char* what;
        char cell;  // the cell the ball rolls onto
        int level;  // what is heard
    } cases[] = {
        {"a tag", '1', EffectLevel(MenuClickEffect)},
        {"the last tag: the chime and the level's end", '2', EffectLevel(MenuClickEffect) + EffectLevel(ExplodeEffect)},
        {"a blue tag", '3', EffectLevel(PowerUpEffect)},
        {"a pen", '5', EffectLevel(ExplodeEffect)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // (2, 7) holds the cell; a '2' there stands for the level's only tag.
        Grid g = Grid().Set(1, 7, 'X').Set(2, 7, c.cell == '2' ? '1' : c.cell).Set(14, 14, '5');
        // The spare tag keeps the level from being won, so the explosion of the level's end is
        // heard only in the '2' case.
        if (c.cell != '2')
            g.Set(9, 9, '1');
        MakeWorld(LevelFile({g}));
        StartPlaying();
        EXPECT_EQ(Heard(), 0) << "nothing plays before the ball arrives";
        Roll(Vk::Right);
        // Effects that play together add their constant levels, so the last tag is heard as the
        // sum of two. The margin of 30 allows for small differences in the output.
        EXPECT_NEAR(Heard(), c.level, 30);
        LetEffectsEnd();
        world.reset();
    }
}

TEST_F(GameRules, TabTogglesTheMiniMap)
{
    MakeWorld(LevelFile({TagRow()}));
    StartPlaying();
    EXPECT_FALSE(world->mapShown());
    Press(Vk::Tab);
    Frame();
    EXPECT_TRUE(world->mapShown());
    // Tab is still down in this frame; holding it must not toggle the map back.
    Frame();
    EXPECT_TRUE(world->mapShown()) << "a report toggles once";
    Release(Vk::Tab);
    // Only a release and a new press make a second toggle.
    Press(Vk::Tab);
    Frame();
    EXPECT_FALSE(world->mapShown());
}

}  // namespace
