// The states of a game in progress, as the game world steps through them.
#pragma once

#include <cstdint>

enum GameState : int32_t {
    LevelIntro = 0,     // level built, title panel shown, waiting for a key
    AllLevelsDone = 1,  // the last level has been won
    Playing = 2,        // the clock runs
    LevelComplete = 3,  // every tag tagged: the bonus panel
    LoadLevel = 4,      // the current level is (re)built in the next update
    OutOfTime = 5,      // the clock ran out
    GameOver = 6,       // no spare ball was left
    Died = 7,           // the player's ball was destroyed
    LevelStart = 8,     // the camera moves in; the camera task ends this state
};
