/*
 * Translates SDL controller events into key presses and releases appended to the caller's list.
 * HandleControllerEvent sorts the events by type; opened devices live in `pads`, where each Pad
 * remembers the keys its buttons and left stick hold down. Releases come from that memory and not
 * from the current mapping, so they match their presses even if the screen or the roles changed in
 * between.
 */
#include "app/keys/game_controller.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <array>
#include <string>

#include "frontend/notice_line.h"
#include "kernel/virtual_keys.h"

namespace {

constexpr int kPushed = 16384;   // half of a stick's travel
constexpr int kReleased = 8192;  // a quarter
constexpr int kLetterY = 'Y';
constexpr int kLetterN = 'N';

struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    std::array<int, SDL_CONTROLLER_BUTTON_MAX> buttonKey;  // the key each held button pressed, -1 none
    int stick[2] = {0, 0};                                 // left stick x, y directions
};

std::vector<Pad> pads;
ControllerRoles roles;

// The role table is indexed by SDL's button numbers.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_START == 6 &&
              SDL_CONTROLLER_BUTTON_RIGHTSHOULDER + 1 == kRoleButtonCount);

// The pointer leads into the vector, so it is good only until a pad is added or erased.
Pad* FindPad(SDL_JoystickID id)
{
    for (Pad& pad : pads)
        if (pad.id == id)
            return &pad;
    return nullptr;
}

void Open(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    // An added event carries a device index, but later events carry the instance id, so the pad is
    // stored under the id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id)) {  // told twice about one device
        // SDL counts the openings of a device, so this undoes the second one and the stored pad
        // keeps working.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    PostNotice(std::string("Controller connected: ") + (name ? name : "unnamed"));
    Pad pad;
    pad.id = id;
    pad.controller = controller;
    // The array has no initialiser of its own and any value from 0 up counts as a held key, so
    // every slot must start at -1.
    pad.buttonKey.fill(-1);
    pads.push_back(pad);
}

// The key of a stick direction: x -1 Left, +1 Right; y -1 Up, +1 Down.
int StickKey(int axis, int direction)
{
    if (axis == 0)
        return direction < 0 ? Vk::Left : Vk::Right;
    return direction < 0 ? Vk::Up : Vk::Down;
}

// Releases every key the pad holds and forgets it.
void Close(SDL_JoystickID id, std::vector<ControllerKey>& keys)
{
    Pad* pad = FindPad(id);
    if (!pad)
        return;
    // Without these releases, a key held while the controller is unplugged would stay down, since
    // no button event follows.
    for (const int key : pad->buttonKey)
        if (key >= 0)
            keys.push_back({key, false});
    for (int axis = 0; axis < 2; ++axis)
        if (pad->stick[axis] != 0)
            keys.push_back({StickKey(axis, pad->stick[axis]), false});
    SDL_GameControllerClose(pad->controller);
    PostNotice("Controller removed");
    // The pointer's distance from the start of the vector gives the index. This comes last because
    // `pad` is invalid afterwards.
    pads.erase(pads.begin() + (pad - pads.data()));
}

void Button(const SDL_ControllerButtonEvent& e, ControllerScreen screen, std::vector<ControllerKey>& keys)
{
    Pad* pad = FindPad(e.which);
    if (!pad || e.button >= SDL_CONTROLLER_BUTTON_MAX)
        return;
    int& held = pad->buttonKey[e.button];
    if (e.state == SDL_PRESSED) {
        // A second press without a release between them is dropped, so the key is not pressed
        // twice.
        if (held >= 0)
            return;
        // The key is looked up once, at the press: Select on the quit question holds Y and later
        // releases Y, even if the question has closed by then. A button without a key leaves -1,
        // and its release does nothing.
        held = ControllerButtonKey(e.button, screen);
        if (held >= 0)
            keys.push_back({held, true});
    } else if (held >= 0) {
        keys.push_back({held, false});
        held = -1;
    }
}

void Axis(const SDL_ControllerAxisEvent& e, std::vector<ControllerKey>& keys)
{
    Pad* pad = FindPad(e.which);
    if (!pad || (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY))
        return;
    const int axis = e.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
    int& held = pad->stick[axis];
    const int next = StickDirection(e.value, held);
    if (next == held)
        return;
    // The old direction is released before the new one is pressed. A jump from -20000 to 20000 on
    // the x axis gives Left up, then Right down.
    if (held != 0)
        keys.push_back({StickKey(axis, held), false});
    if (next != 0)
        keys.push_back({StickKey(axis, next), true});
    held = next;
}

}  // namespace

void SetControllerRoles(const ControllerRoles& chosen)
{
    roles = chosen;
}

int ControllerButtonKey(int button, ControllerScreen screen)
{
    const bool quitQuestion = screen == ControllerScreen::QuitQuestion;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Vk::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Vk::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Vk::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Vk::Right;
    // On the setup window this overrides the role table; on other screens Start goes on to its
    // chosen role below.
    case SDL_CONTROLLER_BUTTON_START:
        if (screen == ControllerScreen::SetupWindow)
            return Vk::Enter;
        break;
    default: break;
    }
    switch (roles.RoleOf(button)) {
    case ButtonRole::Select: return quitQuestion ? kLetterY : Vk::Enter;
    case ButtonRole::Back: return quitQuestion ? kLetterN : Vk::Escape;
    case ButtonRole::Pause: return Vk::Escape;
    case ButtonRole::Space: return Vk::Space;
    case ButtonRole::Map: return Vk::Tab;
    case ButtonRole::Up: return Vk::Up;
    case ButtonRole::Down: return Vk::Down;
    case ButtonRole::Left: return Vk::Left;
    case ButtonRole::Right: return Vk::Right;
    case ButtonRole::None: break;
    }
    // None ends up as -1, no key, which also covers buttons beyond the role table.
    return -1;
}

void LoadControllerMappings(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        // With an error code the check reports failure instead of throwing, and a path that is no
        // regular file is skipped silently.
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec))
            continue;
        if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0)
            std::fprintf(stderr, "vorna: cannot read the controller mappings %s: %s\n", file.c_str(), SDL_GetError());
    }
}

int StickDirection(int axisValue, int heldDirection)
{
    // The product is positive while the stick still leans the held way. Held at -1, a value of
    // -10000 gives 10000, above kReleased, and stays; -8000 falls through to 0. From rest, 10000
    // is not enough, so a stick trembling near one threshold does not flicker.
    if (heldDirection != 0 && axisValue * heldDirection > kReleased)
        return heldDirection;
    if (axisValue >= kPushed)
        return 1;
    if (axisValue <= -kPushed)
        return -1;
    return 0;
}

// True means the event was a controller's, even when no key came of it.
bool HandleControllerEvent(const SDL_Event& event, ControllerScreen screen, std::vector<ControllerKey>& keys)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which, keys);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        Button(event.cbutton, screen, keys);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        Axis(event.caxis, keys);
        return true;
    default:
        return false;
    }
}

void CloseGameControllers()
{
    // Unlike Close, this queues no releases for keys still held.
    for (const Pad& pad : pads)
        SDL_GameControllerClose(pad.controller);
    pads.clear();
}
