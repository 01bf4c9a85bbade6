// A short line for the player in the picture, for a few seconds: a
// screenshot saved, a settings problem, a game controller plugged in or
// out. It stands at the lower left, just above the frame rate, where no
// figure of the HUD is; the terminal still gets its own line.
#pragma once

#include <string>
#include <string_view>

// The line to show next, replacing the one shown.
void PostNotice(std::string_view text);

// Draws the line shown, if any; `frameSeconds` is how long the last frame
// took, counted off the line's time.
void DrawNotice(double frameSeconds);

// The line shown now; empty when none is.
const std::string& ShownNotice();
