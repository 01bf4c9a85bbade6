// The key names of the script and replay formats.
#pragma once

// The code for a key name of the script format: Up, Down, Left, Right,
// Enter, Esc, Tab, Space, A-Z, 0-9, F1-F12, or a decimal code 0..255.
// -1 for anything else.
int VirtualKeyFromName(const char* name);
