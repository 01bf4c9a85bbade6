// HudTask: the screens of a game drawn over the 3D scene — the status bar,
// the level title, the bonus panel, the short messages, the mini-map frame,
// the quit question and the error line when no levels were read.
//
// Its draw is also where the game world's objects of play are run (updated
// and drawn), so they appear only while a game is shown or frozen, always
// after the environment. Priority 210.
#pragma once

#include "kernel/task.h"

class GameWorld;

class HudTask : public Task {
public:
    // Drawn and updated; a game's rank is shown out of `keptScores`, the
    // number of best scores the program keeps.
    explicit HudTask(int keptScores);

    // Records now as the frame's time for the objects of play.
    void Update(double now) override;
    void Draw() override;

private:
    void DrawInGame(GameWorld& world);
    void DrawQuitQuestion(GameWorld& world);
    static void DrawLevelTitle(const GameWorld& world);
    static void DrawBonus(const GameWorld& world);
    static void DrawStatusBar(const GameWorld& world);
    void DrawFinalScore(const GameWorld& world) const;

    int keptScores;
};
