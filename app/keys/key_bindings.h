// The player's own keys: each of the game's actions may be given up to two
// keys of the keyboard, in the [keys] section of settings.ini:
//
//   [keys]
//   up = Up, W
//   select = Enter
//
// A key given to an action stands for the action's own key (Up, Enter, ...)
// wherever the game reads keys, so the game itself knows only its own keys.
// The action's own key always works too. Keys are named as in key scripts
// (Up, Down, Left, Right, Enter, Esc, Tab, Space, A-Z, 0-9, F1-F10).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum class KeyAction { Up, Down, Left, Right, Select, Back, Map };
constexpr int kKeyActionCount = 7;
constexpr int kKeysPerAction = 2;

struct KeyActionInfo {
    KeyAction action;
    const char* name;  // in settings.ini
    int gameKey;       // the key the game reads for it
    const char* what;  // for the help panel: letters, digits and ':', '-', '.' only
};
const std::array<KeyActionInfo, kKeyActionCount>& KeyActions();

class KeyBindings {
public:
    // The arrows with W, S, A, D; Enter, Esc and Tab.
    KeyBindings();

    // The game's key that a key of the keyboard stands for: its action's
    // own key when it is given to one, else the key itself.
    int GameKeyFor(int virtualKey) const;

    // Reads one "name = KEY[, KEY]" line of the [keys] section: the action's
    // keys become the ones named, and a key named leaves any action that had
    // it by default. False with `problem` (naming the action or the key)
    // when the line is not one, or names a key that an earlier line gave to
    // another action; the action's keys are then left as they were.
    bool Read(std::string_view name, std::string_view value, std::string& problem);

    // "Up, W": the keys given to `action`, for settings.ini and the help.
    std::string KeysText(KeyAction action) const;
    // "Roll up: Up or W": a line an action, then the program's own keys,
    // for the help panel (whose font has no commas).
    std::vector<std::string> HelpLines() const;
    // The whole [keys] section, with its heading and a comment.
    std::string SectionText() const;

private:
    static constexpr int kNone = -1;
    // The action holding `virtualKey`, -1 for none.
    int HolderOf(int virtualKey) const;

    std::array<std::array<int, kKeysPerAction>, kKeyActionCount> keys;
    std::array<bool, kKeyActionCount> named{};  // given by a line of the file
};
