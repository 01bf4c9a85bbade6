// How frames are paced and how large they are drawn, from the player's
// choices (command line over settings.ini) and the display's facts.
#pragma once

#include <optional>

#include "plugins/common/gfx_api.h"

struct SDL_Window;

struct FrameChoices {
    std::optional<int> maxFps;       // 0: unpaced; none: the display's refresh rate
    std::optional<int> renderScale;  // 1..4 or kRenderScaleAuto; none: 1
    bool fixedStep = false;          // a fixed time step is never paced
};

struct DisplayFacts {
    int refreshHz = 0;  // 0: not reported
    int width = 0;      // pixels; 0: not known
    int height = 0;
};

// The refresh rate a display that reports none is paced to.
constexpr int kAssumedRefreshHz = 60;

// The options for a picture of pictureWidth x pictureHeight.
GfxFrameOptions ChooseFrameOptions(const FrameChoices& choices, const DisplayFacts& display, int pictureWidth,
                                   int pictureHeight);

// The facts of the display that shows `window`.
DisplayFacts DisplayOf(SDL_Window* window);
