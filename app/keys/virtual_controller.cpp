/*
 * Parses a script of controller steps and plays them on an SDL virtual joystick. Loading takes the
 * file from an environment variable, parses it line by line and sorts the steps by frame; applying
 * then takes the steps of one frame at a time. Both the open joystick and its device index are
 * file-level state, so there is one controller at a time. A bad script fails the load, while a
 * step that SDL refuses is only reported.
 */
#include "app/keys/virtual_controller.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/saved/printable_text.h"
#include "app/saved/stored_file.h"
#include "app/saved/text_lines.h"

namespace {

constexpr const char* kScriptVariable = "VORNA_VIRTUAL_CONTROLLER";
constexpr long long kLargestFrame = 999'999'999;
constexpr int kAxisLowest = -32768;
constexpr int kAxisHighest = 32767;

// Null means that no controller is there. Applying steps judges by this pointer, not by
// deviceIndex, which keeps its old number after a pull.
SDL_Joystick* joystick = nullptr;
int deviceIndex = -1;

bool ParseAxisValue(std::string_view word, int& value)
{
    const bool negative = !word.empty() && word.front() == '-';
    long long magnitude = 0;
    // The magnitude may reach 32768, the size of the lowest value. That is one too many for a
    // positive number, so 32768 is refused below while -32768 passes.
    if (!ParseCount(negative ? word.substr(1) : word, -static_cast<long long>(kAxisLowest), magnitude))
        return false;
    const long long v = negative ? -magnitude : magnitude;
    if (v > kAxisHighest)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The number of words decides the form: two for a plug or pull, three for an input. On false,
// `step` may be partly filled, and the caller drops it.
bool ParseStep(const std::vector<std::string_view>& w, VirtualControllerStep& step)
{
    long long frame = 0;
    if (w.size() < 2 || !ParseCount(w[0], kLargestFrame, frame) || frame < 1)
        return false;
    step.frame = static_cast<long>(frame);
    if (w.size() == 2 && (w[1] == "attach" || w[1] == "detach")) {
        step.kind = w[1] == "attach" ? VirtualControllerStep::Attach : VirtualControllerStep::Detach;
        return true;
    }
    if (w.size() != 3)
        return false;
    // SDL's lookups need a terminated string, which a view into the script is not.
    const std::string name(w[1]);
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID && (w[2] == "down" || w[2] == "up")) {
        step.kind = VirtualControllerStep::Button;
        step.index = button;
        step.value = w[2] == "down" ? 1 : 0;
        return true;
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID && ParseAxisValue(w[2], step.value)) {
        step.kind = VirtualControllerStep::Axis;
        step.index = axis;
        return true;
    }
    return false;
}

}  // namespace

bool ParseVirtualControllerScript(std::string_view text, std::vector<VirtualControllerStep>& steps,
                                  std::string& error)
{
    // Steps gather in a local list, so an error leaves the caller's `steps` as they were.
    std::vector<VirtualControllerStep> parsed;
    int number = 0;
    for (const std::string_view line : TextLines(text)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines
        // are skipped but still counted, so the number in an error matches the file.
        const std::vector<std::string_view> w = Words(line.substr(0, line.find('#')));
        if (w.empty())
            continue;
        VirtualControllerStep step;
        if (!ParseStep(w, step)) {
            error = "line " + std::to_string(number) + " is not 'FRAME attach|detach', 'FRAME BUTTON down|up' or "
                    "'FRAME AXIS VALUE': " + PrintableText(std::string(line));
            return false;
        }
        parsed.push_back(step);
    }
    // Lines may name their frames in any order. The sort must be stable: "5 attach" followed by "5
    // a down" has to stay that way round, or the button would find no controller.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const VirtualControllerStep& a, const VirtualControllerStep& b) { return a.frame < b.frame; });
    steps = std::move(parsed);
    return true;
}

bool LoadVirtualControllerScript(std::vector<VirtualControllerStep>& steps, std::string& error)
{
    const char* path = std::getenv(kScriptVariable);
    // No script is not an error: `steps` stays untouched.
    if (!path || !*path)
        return true;
    std::string text;
    std::string why;
    if (ReadStoredFile(path, text, why) != StoredFileRead::Read) {
        error = std::string(kScriptVariable) + ": cannot read '" + PrintableText(path, 200) + "'" +
                (why.empty() ? "" : ": " + why);
        return false;
    }
    if (!ParseVirtualControllerScript(text, steps, error)) {
        error = std::string(kScriptVariable) + ": " + PrintableText(path, 200) + ": " + error;
        return false;
    }
    return true;
}

namespace {

void ReportFailure(const VirtualControllerStep& step, const char* why)
{
    std::fprintf(stderr, "vorna: virtual controller, frame %ld: %s\n", step.frame, why);
}

// Plugs the virtual controller in, or pulls it out, for `step`; what SDL
// refuses is reported.
void Attach(const VirtualControllerStep& step)
{
    // The device gets as many axes and buttons as SDL's controller numbering has, and no hats, so
    // an index looked up by the parser exists on it.
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
    // Covers a refused plug as well as a refused open; with the pointer null, the frame's inputs
    // are then skipped.
    if (!joystick)
        ReportFailure(step, SDL_GetError());
}

void Detach(const VirtualControllerStep& step)
{
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (SDL_JoystickDetachVirtual(deviceIndex) != 0)
        ReportFailure(step, SDL_GetError());
}

// Needs an open joystick; the caller returns before this when there is none.
void SetInput(const VirtualControllerStep& step)
{
    const int result = step.kind == VirtualControllerStep::Button
                           ? SDL_JoystickSetVirtualButton(joystick, step.index, static_cast<Uint8>(step.value))
                           : SDL_JoystickSetVirtualAxis(joystick, step.index, static_cast<Sint16>(step.value));
    if (result != 0)
        ReportFailure(step, SDL_GetError());
}

}  // namespace

void ApplyVirtualControllerSteps(const VirtualControllerStep* steps, size_t count)
{
    // The frame's steps are followed on paper first. Only the controller
    // there is at their end matters to the frame (SDL reports buttons and
    // axes when the frame's events are read): the one of the start, none, or
    // one plugged in after the last pull; and only the inputs set on it are
    // carried out. Pulling a controller out costs SDL time for every device
    // event still waiting, so carrying out many plugs and pulls in one frame
    // took time growing with their square.
    const bool attachedAtStart = joystick != nullptr;
    // With a controller at the start, the steps detach, a down, attach, b down set `pulled`,
    // report "a down", and move inputsFrom to 2, the attach. SDL then sees one pull, one plug and
    // "b down". With none at the start, attach and detach cancel out and SDL sees nothing.
    bool attached = attachedAtStart;
    bool pulled = false;     // the controller of the start was pulled out
    size_t inputsFrom = 0;   // the first step that can work the final controller
    const VirtualControllerStep* lastPull = nullptr;
    const VirtualControllerStep* lastPlug = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const VirtualControllerStep& step = steps[i];
        // An attach with a controller there, or a detach with none, matches no branch and is
        // passed over silently.
        if (step.kind == VirtualControllerStep::Attach && !attached) {
            attached = true;
            inputsFrom = i;
            lastPlug = &step;
        } else if (step.kind == VirtualControllerStep::Detach && attached) {
            attached = false;
            // Only the loss of the controller of the start needs a real pull; one plugged in
            // during this pass does not exist in SDL yet.
            pulled = pulled || attachedAtStart;
            lastPull = &step;
        } else if (!attached && (step.kind == VirtualControllerStep::Button || step.kind == VirtualControllerStep::Axis)) {
            ReportFailure(step, "no controller is attached");
        }
    }
    // The pull must come first: it clears `joystick`, which the next test needs to be null before
    // it plugs in a new one. `pulled` implies that lastPull is set, and a final controller without
    // a joystick implies that lastPlug is.
    if (pulled)
        Detach(*lastPull);
    if (attached && !joystick)
        Attach(*lastPlug);
    if (!joystick)
        return;
    for (size_t i = inputsFrom; i < count; ++i)
        if (steps[i].kind == VirtualControllerStep::Button || steps[i].kind == VirtualControllerStep::Axis)
            SetInput(steps[i]);
}
