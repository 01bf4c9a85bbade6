// The setup window shown before the renderer is loaded.
#pragma once

#include "app/startup_settings.h"

// Shows the setup window modally. Returns 1 for Start (settings then hold
// the choices), 0 for Quit, Esc or the close box, -1 when it cannot be shown
// (settings untouched). `settings` pre-fills the controls.
int RunSetupDialog(StartupSettings& settings);
