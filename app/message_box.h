// Start-up failure messages: a message box captioned "Vorna" and the same
// line on stderr. Unattended runs print only.
#pragma once

void SetMessageBoxesEnabled(bool enabled);
void ShowFailure(const char* text);
