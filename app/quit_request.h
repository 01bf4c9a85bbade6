// Asks the main loop to end, as closing the window does.
#pragma once

void PostQuitRequest();
