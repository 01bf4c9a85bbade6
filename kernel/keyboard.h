// Key state: 256 flags indexed by Windows virtual-key code.
//
// A key-down report (first press or auto-repeat) sets the key's flag, its
// release clears it. KeyDown reads a flag; KeyPressed consumes it. A report
// nobody consumes waits until the key is released.
#pragma once

// Starts and stops feeding the table; Install clears it.
bool InstallKeyboardHook();
void RemoveKeyboardHook();

// Fed by the event loop (real keys and scripted ones alike).
void KeyboardEvent(int virtualKey, bool pressed);

bool KeyDown(int virtualKey);
bool KeyPressed(int virtualKey);

// Clears every flag (tests).
void ResetKeyState();
