/*
 * Draws the texts and panels of a running or paused game, and runs the game world's objects while
 * doing so. Draw picks the screen from the input task's mode, and in a game DrawInGame picks the
 * message from the world's state. Update only closes the frame with its time, which both screens
 * later pass to RunObjects as lastTime. The order of calls is the order of layers: a panel comes
 * before the texts that stand on it.
 */
#include "frontend/hud_task.h"

#include <cstdio>
#include <cstring>

#include "environment/text.h"
#include "frontend/input_task.h"
#include "game/game_world.h"
#include "game/level_bonus.h"
#include "kernel/object_registry.h"

namespace {

// The final score's line stands this far under the end message's baseline.
constexpr float kFinalScoreDrop = 40.0f;

// Counts glyphs, one per byte. Times 10 this is half the width of a full-size text, times 5 that
// of a half-size one, which is how the texts below are centred.
float Length(const char* text) { return static_cast<float>(std::strlen(text)); }

}  // namespace

HudTask::HudTask(int keptScoreCount) : keptScores(keptScoreCount)
{
    SetEnabled(true, true);
}

void HudTask::Update(double now)
{
    EndUpdate(now);
}

void HudTask::Draw()
{
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot);
    // If either object is missing, nothing is drawn and the objects of play are not run either.
    if (!input || !world)
        return;
    const FrontEndMode mode = input->mode();
    // With no levels this branch returns before the in-game screen, so only the error line or the
    // quit question can appear.
    if (world->levelCount() == 0) {
        if (mode == InGame)
            DrawString("ERROR... NO LEVEL DATA", ScreenCenterX() - 220.0f, ScreenCenterY(), 1.0f, kTextRed);
        else if (mode == QuitQuestion)
            DrawQuitQuestion(*world);
        return;
    }
    if (mode == InGame)
        DrawInGame(*world);
    else if (mode == QuitQuestion)
        DrawQuitQuestion(*world);
}

void HudTask::DrawQuitQuestion(GameWorld& world)
{
    // The objects are run here too, or the play would vanish from behind the question; they come
    // first so that the panel lies over them.
    world.RunObjects(lastTime);
    const float cx = ScreenCenterX();
    const float cy = ScreenCenterY();
    DrawPanel(cx - 220.0f, cy + 33.0f, cx + 220.0f, cy - 40.0f);
    DrawString("PAUSED", cx - 60.0f, cy, 1.0f, kTextWhite);
    DrawString("Press Y to quit. Press N to continue play.", cx - 205.0f, cy - 30.0f, 0.5f, kTextWhite);
}

void HudTask::DrawInGame(GameWorld& world)
{
    const float cx = ScreenCenterX();
    const float cy = ScreenCenterY();
    // The map is tied to Playing, so it gives way to every message screen. Its frame is drawn
    // first and the map on top of it.
    if (world.state() == Playing && world.mapShown()) {
        DrawPanel(ScreenLeft() + 2.0f, ScreenTop() - 33.0f, ScreenLeft() + 98.0f, ScreenTop() - 126.0f);
        world.DrawMap();
    }
    // The state is asked for again after this call, so a change made while the objects run shows
    // its message in the same frame.
    world.RunObjects(lastTime);
    if (world.state() == LevelIntro)
        DrawLevelTitle(world);
    if (world.state() == Died)
        DrawString("You Died", cx - 80.0f, cy, 1.0f, kTextWhite);
    if (world.state() == GameOver) {
        DrawString("Game Over", cx - 90.0f, cy, 1.0f, kTextWhite);
        DrawFinalScore(world);
    }
    if (world.state() == OutOfTime)
        DrawString("Out of Time", cx - 110.0f, cy, 1.0f, kTextWhite);
    if (world.state() == AllLevelsDone) {
        DrawString("Thats all folks...", cx - 180.0f, cy, 1.0f, kTextWhite);
        DrawFinalScore(world);
    }
    if (world.state() == LevelComplete)
        DrawBonus(world);
    if (world.state() == Playing)
        DrawStatusBar(world);
}

void HudTask::DrawLevelTitle(const GameWorld& world)
{
    const float cx = ScreenCenterX();
    const float top = ScreenTop();
    char text[96];
    DrawPanel(cx - 256.0f, top - 1.0f, cx + 256.0f, top - 122.0f);
    // The added zero keeps the text at 8 glyphs for levels 1 to 99 ("Level 07", "Level 12"), 160
    // pixels wide, so the fixed cx - 80 centres it.
    std::snprintf(text, sizeof text, world.levelNumber() < 10 ? "Level 0%i" : "Level %i", world.levelNumber());
    DrawString(text, cx - 80.0f, top - 30.0f, 1.0f, kTextWhite);
    const char* name = world.levelName();
    DrawString(name, cx - 10.0f * (Length(name) + 1.0f), top - 60.0f, 1.0f, kTextWhite);
    if (!world.levelProblem().empty()) {
        // A level that cannot be built: say why, and how to go on.
        std::snprintf(text, sizeof text, "Cannot be played: %s", world.levelProblem().c_str());
        // The text is measured after snprintf has cut it to at most 95 bytes, so a long reason is
        // centred by what is really drawn.
        DrawString(text, cx - 5.0f * Length(text), top - 82.0f, 0.5f, kTextRed);
        DrawString("Press any key to skip it", cx - 120.0f, top - 120.0f, 0.5f, kTextWhite);
        // Leaves out the difficulty, the time limit and the prompt to begin, which make no sense
        // for a level that cannot start.
        return;
    }
    std::snprintf(text, sizeof text, "Difficulty: %s", world.difficultyName());
    DrawString(text, cx - 5.0f * Length(text), top - 75.0f, 0.5f, kTextRed);
    std::snprintf(text, sizeof text, "Time Limit: %d seconds", world.timeLimit());
    DrawString(text, cx - 5.0f * Length(text), top - 90.0f, 0.5f, kTextRed);
    DrawString("Press any key to begin", cx - 115.0f, top - 120.0f, 0.5f, kTextWhite);
}

void HudTask::DrawBonus(const GameWorld& world)
{
    const float cx = ScreenCenterX();
    const float cy = ScreenCenterY();
    const LevelBonus bonus = LevelBonusFor(world.timeLeft(), world.blueTagsLeft());
    char text[64];
    DrawPanel(cx - 130.0f, cy + 145.0f, cx + 130.0f, cy - 50.0f);
    std::snprintf(text, sizeof text, "Level %d", world.levelNumber());
    DrawString(text, cx - 10.0f * Length(text), cy + 110.0f, 1.0f, kTextWhite);
    std::snprintf(text, sizeof text, "Time Bonus: %d", bonus.time);
    DrawString(text, cx - 5.0f * Length(text), cy + 80.0f, 0.5f, kTextYellow);
    std::snprintf(text, sizeof text, "Blue Tag Bonus: %d", bonus.blueTags);
    DrawString(text, cx - 5.0f * Length(text), cy + 60.0f, 0.5f, kTextYellow);
    DrawString("Total Score", cx - 110.0f, cy + 20.0f, 1.0f, kTextWhite);
    // The bonus is added for display here, so score() must not contain it yet or it would count
    // twice: a score of 500 with a bonus of 300 shows 800.
    std::snprintf(text, sizeof text, "%d", world.score() + bonus.Total());
    DrawString(text, cx - 10.0f * Length(text), cy - 20.0f, 1.0f, kTextRed);
}

// Under the message that ends a game: its score, and its place among the
// best scores when it took one.
void HudTask::DrawFinalScore(const GameWorld& world) const
{
    char text[64];
    // Ranks count from 1; zero or less means the score took no place, and the shorter line is
    // used.
    if (world.finalRank() > 0)
        std::snprintf(text, sizeof text, "Final Score: %d - Rank %d of %d", world.score(), world.finalRank(),
                      keptScores);
    else
        std::snprintf(text, sizeof text, "Final Score: %d", world.score());
    DrawString(text, ScreenCenterX() - 5.0f * Length(text), ScreenCenterY() - kFinalScoreDrop, 0.5f, kTextWhite);
}

void HudTask::DrawStatusBar(const GameWorld& world)
{
    const float left = ScreenLeft();
    const float right = ScreenRight();
    const float top = ScreenTop();
    const float bottom = ScreenBottom();
    char text[64];
    DrawPanel(left + 1.0f, top - 1.0f, right - 1.0f, top - 31.0f);

    // The cast drops the fraction: 125.9 seconds become 125, then 2 minutes and 5 seconds, shown
    // as "Time: 2:05". During the last second the clock therefore already reads 0:00.
    const int t = static_cast<int>(world.timeLeft());
    const int minutes = t / 60;
    const int seconds = t - 60 * minutes;
    std::snprintf(text, sizeof text, seconds < 10 ? "Time: %d:0%d" : "Time: %d:%d", minutes, seconds);
    // With one digit for the minutes the text is 10 glyphs, exactly the 200 pixels up to the right
    // edge.
    DrawString(text, right - 200.0f, top - 30.0f, 1.0f, kTextWhite);
    std::snprintf(text, sizeof text, world.tagsLeft() < 10 ? "Tags: 0%d" : "Tags: %d", world.tagsLeft());
    DrawString(text, left + 2.0f, top - 30.0f, 1.0f, kTextWhite);
    std::snprintf(text, sizeof text, "Balls: %d", world.ballsLeft());
    DrawString(text, ScreenCenterX() - 80.0f, top - 30.0f, 1.0f, kTextWhite);

    // Exactly -1 stands for no rage running. Other values, 0 included, are drawn, so the world has
    // to set this very number to hide the countdown.
    if (world.rageTimeLeft() != -1.0f) {
        DrawString("RAGE", right - 80.0f, bottom + 150.0f, 1.0f, kTextRed);
        std::snprintf(text, sizeof text, "%.2f", world.rageTimeLeft());
        // Aligned right by its full width, 20 pixels a glyph: "8.25" starts at right - 80,
        // directly under "RAGE".
        DrawString(text, right - 20.0f * Length(text), bottom + 120.0f, 1.0f, kTextYellow);
    }
    std::snprintf(text, sizeof text, "%d", world.score());
    // Ends 10 pixels short of the right edge however many digits there are: "1250" runs from right
    // - 90 to right - 10, where the word "Score" above it ends as well.
    DrawString(text, right - 10.0f - 20.0f * Length(text), bottom + 20.0f, 1.0f, kTextYellow);
    DrawString("Score", right - 110.0f, bottom + 50.0f, 1.0f, kTextYellow);
}
