// The help panel that F1 shows over any screen: the keys (the player's own
// among them), the game controller, what tags, pens and RAGE do, and the
// scoring, on a panel in the game's font. Any key closes it; while it shows
// the game is paused (the engine stops its clock). It changes no screen
// under it.
#pragma once

#include <string>
#include <vector>

// The lines that name the keys, one action a line ("Roll up: Up or W"),
// given by the program, which knows the player's keys.
void SetHelpKeyLines(std::vector<std::string> lines);

void ShowHelp(bool shown);
bool HelpShown();

// Draws the panel and its lines over the frame, when shown.
void DrawHelp();

// Every line of the panel, top to bottom (for tests and the drawing).
std::vector<std::string> HelpLines();
