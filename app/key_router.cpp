/*
 * Splits key events between the program's own shortcuts and the game, and passes what the game
 * gets to the recorder too.
 */
#include "app/key_router.h"

#include "kernel/keyboard.h"
#include "app/replay_recorder.h"
#include "kernel/virtual_keys.h"

void KeyRouter::Route(int virtualKey, bool pressed, bool altHeld, bool repeat, long nextFrame, bool gameListens)
{
    if (virtualKey < 0 || virtualKey >= kKeyCount)
        return;
    bool& held = programKeyHeld[static_cast<size_t>(virtualKey)];
    if (pressed && !repeat) {
        const ProgramKey key = ProgramKeyFor(virtualKey, altHeld);
        held = key != ProgramKey::None;
        if (key == ProgramKey::ToggleFullScreen && toggle)
            toggle();
        if (key == ProgramKey::Screenshot && shot)
            shot();
    }
    // A key pressed as a shortcut is withheld up to its release, so the game gets no stray release
    // even when Alt is let go first.
    if (held) {
        if (!pressed)
            held = false;
        return;
    }
    if (!gameListens)
        return;
    KeyboardEvent(virtualKey, pressed);
    if (recorder)
        recorder->Key(nextFrame, virtualKey, pressed);
}
