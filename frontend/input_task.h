// InputTask: the front end's state machine.
//
// Holds the FrontEndMode, the one number that says which menu line, page or
// screen is current, and turns waiting key reports into mode changes, volume
// steps and the camera toggle once per frame. It runs first of all tasks
// (priority 100) so every other task sees this frame's mode; everything else
// finds it in registry slot InputTaskSlot and reads mode().
#pragma once

#include <cstdint>

#include "kernel/task.h"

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

class InputTask : public Task {
public:
    // Ends the program (the menu's "Quit"); the default asks the main loop to stop.
    using QuitFunction = void (*)();
    // Plays the click of a transition or a setting change; the default plays
    // effect 0 of the sound system in registry slot SoundSystemSlot.
    using ClickFunction = void (*)();

    // Mode MenuStartGame; update on, draw off.
    InputTask();

    FrontEndMode mode() const { return currentMode; }
    // Used by the game world: the credits after the last level, the menu
    // after "Game Over".
    void SetMode(FrontEndMode value) { currentMode = value; }

    // Reads the key reports waiting for the current mode; `now` is unused.
    void Update(float now) override;

    void SetQuitFunction(QuitFunction function) { quit = function; }
    void SetClickFunction(ClickFunction function) { click = function; }

private:
    FrontEndMode currentMode = MenuStartGame;
    QuitFunction quit;
    ClickFunction click;
};
