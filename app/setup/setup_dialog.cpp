#include "app/setup/setup_dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/keys/game_controller.h"
#include "app/main_window.h"
#include "app/setup/setup_dialog_model.h"
#include "app/setup/setup_dialog_view.h"
#include "kernel/virtual_keys.h"

namespace {

constexpr const char* kBannerFile = "resources\\banner.bmp";
constexpr const char* kIconFile = "resources\\icon.bmp";
// Unattended runs may name the keys to press in the setup window, as in
// "Tab Tab Tab Down Down Enter"; they pass through the window's own event
// queue like typed keys.
constexpr const char* kScriptedKeysVariable = "VORNA_SETUP_KEYS";

struct KeyName {
    const char* name;
    SDL_Keycode key;
};

constexpr KeyName kKeyNames[] = {
    {"Tab", SDLK_TAB},     {"Up", SDLK_UP},       {"Down", SDLK_DOWN},     {"Left", SDLK_LEFT},
    {"Right", SDLK_RIGHT}, {"Home", SDLK_HOME},   {"End", SDLK_END},       {"Space", SDLK_SPACE},
    {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE},
};

bool SetupKeyFromSdl(SDL_Keycode key, SetupKey& out)
{
    switch (key) {
    case SDLK_TAB: out = SetupKey::Tab; return true;
    case SDLK_UP: out = SetupKey::Up; return true;
    case SDLK_DOWN: out = SetupKey::Down; return true;
    case SDLK_LEFT: out = SetupKey::Left; return true;
    case SDLK_RIGHT: out = SetupKey::Right; return true;
    case SDLK_HOME: out = SetupKey::Home; return true;
    case SDLK_END: out = SetupKey::End; return true;
    case SDLK_SPACE: out = SetupKey::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = SetupKey::Enter; return true;
    case SDLK_ESCAPE: out = SetupKey::Escape; return true;
    default: return false;
    }
}

void PushKey(Uint32 windowId, SDL_Keycode key, bool shift)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Words of the scripted keys: a key name, "Shift+" before it for Shift held.
// Unknown words are reported and skipped.
void QueueScriptedKeys(Uint32 windowId)
{
    const char* text = std::getenv(kScriptedKeysVariable);
    if (!text)
        return;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        bool shift = false;
        if (word.rfind("Shift+", 0) == 0) {
            shift = true;
            word.erase(0, 6);
        }
        bool known = false;
        for (const KeyName& entry : kKeyNames)
            if (word == entry.name) {
                PushKey(windowId, entry.key, shift);
                known = true;
            }
        if (!known)
            std::fprintf(stderr, "vorna: %s: unknown key '%s'\n", kScriptedKeysVariable, word.c_str());
    }
}

bool SetupKeyFromVirtualKey(int virtualKey, SetupKey& out)
{
    switch (virtualKey) {
    case Vk::Tab: out = SetupKey::Tab; return true;
    case Vk::Up: out = SetupKey::Up; return true;
    case Vk::Down: out = SetupKey::Down; return true;
    case Vk::Left: out = SetupKey::Left; return true;
    case Vk::Right: out = SetupKey::Right; return true;
    case Vk::Space: out = SetupKey::Space; return true;
    case Vk::Enter: out = SetupKey::Enter; return true;
    case Vk::Escape: out = SetupKey::Escape; return true;
    default: return false;
    }
}

// A game controller works the window through the keys its buttons stand for.
void HandleControllerKeys(SetupDialogModel& model, const SDL_Event& event)
{
    std::vector<ControllerKey> keys;
    HandleControllerEvent(event, ControllerScreen::SetupWindow, keys);
    for (const ControllerKey& key : keys) {
        SetupKey setupKey;
        if (key.pressed && SetupKeyFromVirtualKey(key.virtualKey, setupKey))
            model.PressKey(setupKey);
    }
}

void HandleEvent(SetupDialogModel& model, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        model.Close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            model.Close();
        break;
    case SDL_KEYDOWN: {
        SetupKey key;
        if (SetupKeyFromSdl(event.key.keysym.sym, key))
            model.PressKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            model.MouseDown(event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            model.MouseUp(event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION:
        model.MouseMove(event.motion.x, event.motion.y);
        break;
    default:
        HandleControllerKeys(model, event);
        break;
    }
}

// Runs the window until Start, Quit, Esc or the close box; false when the
// event queue fails.
bool RunModalLoop(SDL_Window* window, SDL_Renderer* renderer, SetupDialogModel& model)
{
    SetupDialogView view(renderer);
    view.LoadBanner(kBannerFile);
    QueueScriptedKeys(SDL_GetWindowID(window));
    while (model.outcome() == SetupOutcome::Open) {
        view.Draw(model);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            return false;
        HandleEvent(model, event);
        while (model.outcome() == SetupOutcome::Open && SDL_PollEvent(&event))
            HandleEvent(model, event);
    }
    return true;
}

}  // namespace

int RunSetupDialog(StartupSettings& settings)
{
    // The window is drawn in software: keep SDL from putting a GPU renderer
    // behind its surface (under the offscreen driver that loads and unloads
    // the GL driver for nothing). Any hint given from outside still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Window* window = SDL_CreateWindow("Vorna", setup_layout::kWindowX, setup_layout::kWindowY,
                                          setup_layout::kClientWidth, setup_layout::kClientHeight, SDL_WINDOW_SHOWN);
    if (!window)
        return -1;
    SetWindowIconFromFile(window, kIconFile);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return -1;
    }

    SetupDialogModel model(settings);
    const bool ran = RunModalLoop(window, renderer, model);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // What was typed or clicked here, and the window's own comings and
    // goings, are not for the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_QUIT);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);

    if (!ran)
        return -1;
    if (model.outcome() != SetupOutcome::Start)
        return 0;
    settings = model.Choices();
    return 1;
}
