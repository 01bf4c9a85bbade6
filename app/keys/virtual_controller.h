// A game controller that exists only in software (SDL's virtual joystick),
// worked by a script so that the controller path can be played without
// hardware. VORNA_VIRTUAL_CONTROLLER names the script file; its lines are
//   FRAME attach | FRAME detach | FRAME BUTTON down|up | FRAME AXIS VALUE
// with frames counted from 1 (the step happens before the frame runs),
// BUTTON and AXIS in SDL's own names (a, b, x, y, back, start, dpup,
// dpdown, dpleft, dpright ...; leftx, lefty ...) and VALUE from -32768 to
// 32767; '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VirtualControllerStep {
    enum Kind { Attach, Detach, Button, Axis };
    long frame = 0;
    Kind kind = Attach;
    int index = 0;  // the button or the axis
    int value = 0;  // 1 down, 0 up; or the axis position
};

// False with `error` naming the line.
bool ParseVirtualControllerScript(std::string_view text, std::vector<VirtualControllerStep>& steps,
                                  std::string& error);

// Reads the script named by VORNA_VIRTUAL_CONTROLLER, when set. False with
// `error` when it cannot be read or parsed.
bool LoadVirtualControllerScript(std::vector<VirtualControllerStep>& steps, std::string& error);

// Carries out the `count` steps of one frame in one pass, to the controller
// they leave at the frame's end: plugs and pulls that cancel out within the
// frame are not carried out, nor inputs on a controller pulled out again.
// A step that SDL refuses, or an input with no controller, is reported on
// stderr.
void ApplyVirtualControllerSteps(const VirtualControllerStep* steps, size_t count);
