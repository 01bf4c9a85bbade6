// Every key event on its way to the game, whether typed, scripted, replayed
// or sent by a game controller. The program's own keys are taken out first:
// F11 and Alt+Enter switch between full screen and a window, F12 saves a
// screenshot; the game never sees them, neither their press nor their
// release. The rest go, when recording, into the replay (the help panel
// pauses the game, so a replay must show it and hide it again as played),
// and then: F1 shows the help panel, and while it shows any key's press
// closes it; the game sees neither press nor its repeats. What is left
// goes into the key table.
#pragma once

#include <array>

#include "kernel/virtual_keys.h"

class ReplayRecorder;

enum class ProgramKey { None, ToggleFullScreen, Screenshot };

// The program's key for a key pressed with or without Alt held.
inline ProgramKey ProgramKeyFor(int virtualKey, bool altHeld)
{
    constexpr int kF11 = Vk::F1 + 10;
    constexpr int kF12 = Vk::F1 + 11;
    if (virtualKey == kF11 || (virtualKey == Vk::Enter && altHeld))
        return ProgramKey::ToggleFullScreen;
    if (virtualKey == kF12)
        return ProgramKey::Screenshot;
    return ProgramKey::None;
}

class KeyRouter {
public:
    using Action = void (*)();

    void SetActions(Action toggleFullScreen, Action screenshot)
    {
        toggle = toggleFullScreen;
        shot = screenshot;
    }
    void SetRecorder(ReplayRecorder* replayRecorder) { recorder = replayRecorder; }

    // A key event that arrives before frame `nextFrame` runs. An auto-repeat
    // goes where its first press went, and does not act again. While
    // `gameListens` is false (a replay plays) only the program's keys act.
    void Route(int virtualKey, bool pressed, bool altHeld, bool repeat, long nextFrame, bool gameListens = true);

private:
    static constexpr int kKeyCount = 256;

    // True when the help panel takes the key (F1, or any key while it
    // shows), and for the repeats of a key it took.
    bool TakenByHelp(int virtualKey, bool pressed, bool repeat);

    std::array<bool, kKeyCount> programKeyHeld{};
    std::array<bool, kKeyCount> helpKeyHeld{};
    Action toggle = nullptr;
    Action shot = nullptr;
    ReplayRecorder* recorder = nullptr;
};
