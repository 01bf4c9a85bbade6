/*
 * Keeps one flag per key, which KeyboardEvent sets and clears while the hook is installed and the
 * game reads by polling.
 */
#include "kernel/keyboard.h"

namespace {

unsigned char keyState[256] = {};
bool hookInstalled = false;

bool IsValidKey(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256;
}

}  // namespace

bool InstallKeyboardHook()
{
    ResetKeyState();
    hookInstalled = true;
    return true;
}

void RemoveKeyboardHook()
{
    hookInstalled = false;
}

void KeyboardEvent(int virtualKey, bool pressed)
{
    if (hookInstalled && IsValidKey(virtualKey))
        keyState[virtualKey] = pressed ? 1 : 0;
}

bool KeyDown(int virtualKey)
{
    return IsValidKey(virtualKey) && keyState[virtualKey] != 0;
}

bool KeyPressed(int virtualKey)
{
    if (!KeyDown(virtualKey))
        return false;
    // One report counts once; a held key reads as pressed again after its next auto-repeat report.
    keyState[virtualKey] = 0;
    return true;
}

void ResetKeyState()
{
    for (unsigned char& k : keyState)
        k = 0;
}
