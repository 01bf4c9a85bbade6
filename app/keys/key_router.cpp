/*
 * Sends each key event past the program's keys, the recorder and the help panel, in that order,
 * and what is left goes into the key table. Two arrays remember for each key whether the program
 * or the panel took its press, so that its repeats follow that press.
 */
#include "app/keys/key_router.h"

#include "kernel/keyboard.h"
#include "app/keys/replay_recorder.h"
#include "frontend/help_panel.h"
#include "kernel/virtual_keys.h"

bool KeyRouter::TakenByHelp(int virtualKey, bool pressed, bool repeat)
{
    bool& taken = helpKeyHeld[static_cast<size_t>(virtualKey)];
    if (pressed && !repeat && (virtualKey == Vk::F1 || HelpShown())) {
        ShowHelp(!HelpShown());
        taken = true;
        return true;
    }
    // The release is passed on even for a key the panel took; only its repeats are held back.
    if (taken && !pressed)
        taken = false;
    else if (taken)
        return true;  // its repeats
    return false;
}

void KeyRouter::Route(int virtualKey, bool pressed, bool altHeld, bool repeat, long nextFrame, bool gameListens)
{
    if (virtualKey < 0 || virtualKey >= kKeyCount)
        return;
    bool& held = programKeyHeld[static_cast<size_t>(virtualKey)];
    if (pressed && !repeat) {
        const ProgramKey key = ProgramKeyFor(virtualKey, altHeld);
        // Decided at the press alone, so Enter's release is still held back if Alt was let go
        // first.
        held = key != ProgramKey::None;
        if (key == ProgramKey::ToggleFullScreen && toggle)
            toggle();
        if (key == ProgramKey::Screenshot && shot)
            shot();
    }
    if (held) {
        if (!pressed)
            held = false;
        return;
    }
    if (!gameListens)
        return;
    if (recorder)
        recorder->Key(nextFrame, virtualKey, pressed);
    if (TakenByHelp(virtualKey, pressed, repeat))
        return;
    KeyboardEvent(virtualKey, pressed);
}
