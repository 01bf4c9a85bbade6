// FrontEndState: the front end's mode, the one number that says which menu
// line, page or screen is current.
//
// The input task owns it and changes it by the keys; the game world changes
// it when a game ends (the credits after the last level, the menu after
// "Game Over"). The game's own tasks are handed it to know whether a game
// is being played.
#pragma once

#include <cstdint>

// The numbers are not in screen order: down the main menu the lines run
// MenuStartGame, MenuContinue, MenuSetup, MenuCredits, MenuQuit; down the
// setup page SetupSound, SetupMusic, SetupCamera.
enum FrontEndMode : int32_t {
    MenuStartGame = 1,
    MenuCredits = 2,
    MenuQuit = 3,
    InGame = 4,
    QuitQuestion = 5,
    CreditsScreen = 6,
    MenuSetup = 7,
    MenuContinue = 8,
    SetupSound = 9,
    SetupMusic = 10,
    SetupCamera = 11,
};

class FrontEndState {
public:
    FrontEndMode mode() const { return currentMode; }
    void SetMode(FrontEndMode value) { currentMode = value; }

private:
    FrontEndMode currentMode = MenuStartGame;
};
