/*
 * Works out pacing and render scale from plain values, with the SDL queries kept apart in
 * DisplayOf, whose zeros for unknown facts lead to 60 Hz and scale 1 wherever the display would
 * decide.
 */
#include "app/plugin/frame_options.h"

#include <SDL.h>

#include <algorithm>

#include "app/command_line.h"

namespace {

int ChooseRenderScale(std::optional<int> choice, const DisplayFacts& display, int pictureWidth, int pictureHeight)
{
    if (!choice)
        return 1;
    if (*choice != kRenderScaleAuto)
        return std::clamp(*choice, 1, kLargestRenderScale);
    if (display.width <= 0 || display.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return 1;
    // Whole multiples only, and the tighter side decides: 640 x 480 on 1920 x 1080 gives min(3, 2)
    // = 2. A picture larger than the display gives 0, which the clamp lifts to 1.
    const int fits = std::min(display.width / pictureWidth, display.height / pictureHeight);
    return std::clamp(fits, 1, kLargestRenderScale);
}

}  // namespace

GfxFrameOptions ChooseFrameOptions(const FrameChoices& choices, const DisplayFacts& display, int pictureWidth,
                                   int pictureHeight)
{
    GfxFrameOptions options{};
    // A fixed step wins even over an explicit maxFps.
    if (choices.fixedStep) {
        options.framesPerSecond = 0;
    } else if (choices.maxFps) {
        options.framesPerSecond = std::clamp(*choices.maxFps, 0, kLargestMaxFps);
    } else {
        options.framesPerSecond = display.refreshHz > 0 ? display.refreshHz : kAssumedRefreshHz;
        options.displayRate = 1;
    }
    options.renderScale = ChooseRenderScale(choices.renderScale, display, pictureWidth, pictureHeight);
    return options;
}

DisplayFacts DisplayOf(SDL_Window* window)
{
    DisplayFacts facts;
    // SDL gives a negative index on failure; display 0 then stands in, as for a null window.
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
        facts.refreshHz = mode.refresh_rate;
        facts.width = mode.w;
        facts.height = mode.h;
    }
    return facts;
}
