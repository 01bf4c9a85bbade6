// The key names of the script and replay formats.
#pragma once

#include <string>

// The code for a key name of the script format: Up, Down, Left, Right,
// Enter, Esc, Tab, Space, A-Z, 0-9, F1-F12, or a decimal code 0..255.
// -1 for anything else.
int VirtualKeyFromName(const char* name);

// The name that VirtualKeyFromName reads back as `code`: a name where the
// key has one, else its decimal code (of two digits at least: a single
// digit names the digit's key).
std::string VirtualKeyName(int code);
