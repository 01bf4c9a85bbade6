// MenuTask: draws the main menu and the setup page over the running scene.
//
// It only draws: the InputTask's mode says which page and which line is
// highlighted, the sound system and the camera task give the values shown.
// Priority 500, after the scene and the HUD.
#pragma once

#include "kernel/task.h"

class MenuTask : public Task {
public:
    // Draw on, update off.
    MenuTask();

    void Draw() override;

    // The author line under the title on both pages.
    static const char* const kByLine;
};
