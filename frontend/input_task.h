// InputTask: the front end's state machine.
//
// Holds the FrontEndMode (see game/front_end_state.h) and turns waiting key
// reports into mode changes, volume steps and the camera toggle once per
// frame. It runs first of all tasks (priority 100) so every other task sees
// this frame's mode; the front end's tasks find it in registry slot
// InputTaskSlot and read mode(), the game world and the camera task are
// handed its state().
#pragma once

#include "game/front_end_state.h"
#include "kernel/task.h"

class InputTask : public Task {
public:
    // Ends the program (the menu's "Quit"); none by default (the program
    // sets one that asks the main loop to stop).
    using QuitFunction = void (*)();
    // Plays the click of a transition or a setting change; the default plays
    // effect 0 of the sound system in registry slot SoundSystemSlot.
    using ClickFunction = void (*)();

    // Mode MenuStartGame; update on, draw off.
    InputTask();

    FrontEndMode mode() const { return frontEnd.mode(); }
    void SetMode(FrontEndMode value) { frontEnd.SetMode(value); }
    // The mode as the game world and the camera task are handed it.
    FrontEndState& state() { return frontEnd; }

    // Reads the key reports waiting for the current mode; `now` is unused.
    void Update(double now) override;

    void SetQuitFunction(QuitFunction function) { quit = function; }
    void SetClickFunction(ClickFunction function) { click = function; }

private:
    FrontEndState frontEnd;
    QuitFunction quit = nullptr;
    ClickFunction click;
};
