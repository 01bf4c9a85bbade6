// Game controllers through SDL's game controller API, hot-plug included.
// Their buttons and left stick become key events for the same key table as
// the keyboard: the d-pad and the stick are the arrow keys; the other
// buttons play the roles of controller_roles.h, by default A Enter, B Esc,
// X Space, Back Tab and Start Esc. On the quit question a select button
// answers Y and a back button N instead (a button standing for two keys at once
// would leave the other waiting: B would resume the game and pause it again
// at once). On the setup window Start is Enter: it starts the game, where Esc
// would quit the program.
#pragma once

#include <string>
#include <vector>

#include "app/keys/controller_roles.h"

union SDL_Event;

struct ControllerKey {
    int virtualKey;
    bool pressed;
};

// Where the buttons are being pressed, which changes what some of them mean.
enum class ControllerScreen { Game, QuitQuestion, SetupWindow };

// The roles the buttons play from now on.
void SetControllerRoles(const ControllerRoles& roles);

// Adds the controller mappings of each file that exists (SDL's mapping
// database format, as gamecontrollerdb.txt); SDL takes those of
// SDL_GAMECONTROLLERCONFIG itself. A file that cannot be read is said.
void LoadControllerMappings(const std::vector<std::string>& files);

// The key of a controller button (an SDL_GameControllerButton), -1 for none.
int ControllerButtonKey(int button, ControllerScreen screen);

// One axis of a stick: -1, 0 or +1 as it is pushed. A push counts past half
// way; it ends only back within a quarter, so a stick resting near the
// threshold sends one step, not a flutter.
int StickDirection(int axisValue, int heldDirection);

// Opens controllers as they come, closes them as they go, and turns their
// events into key events (appended to `keys`). False for other events.
bool HandleControllerEvent(const SDL_Event& event, ControllerScreen screen, std::vector<ControllerKey>& keys);

// Closes every open controller (at the end of the run).
void CloseGameControllers();
