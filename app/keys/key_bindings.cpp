/*
 * Keeps up to two keyboard keys for each action and translates a pressed key into the one the game
 * reads. Read takes in the settings line by line, and KeysText, HelpLines and SectionText turn the
 * same table back into text. Rows are found by the action's number, so kActions, kSecondKeys, keys
 * and named must all follow the order of KeyAction. The constructor sets the defaults; a line that
 * fails changes nothing but the problem text.
 */
#include "app/keys/key_bindings.h"

#include <cctype>
#include <vector>

#include "app/keys/key_names.h"
#include "app/keys/key_router.h"
#include "app/saved/printable_text.h"
#include "app/saved/text_lines.h"
#include "kernel/virtual_keys.h"

namespace {

const std::array<KeyActionInfo, kKeyActionCount> kActions = {{
    {KeyAction::Up, "up", Vk::Up, "Roll up"},
    {KeyAction::Down, "down", Vk::Down, "Roll down"},
    {KeyAction::Left, "left", Vk::Left, "Roll left"},
    {KeyAction::Right, "right", Vk::Right, "Roll right"},
    {KeyAction::Select, "select", Vk::Enter, "Choose"},
    {KeyAction::Back, "back", Vk::Escape, "Back or quit a game"},
    {KeyAction::Map, "map", Vk::Tab, "Mini-map"},
}};

// The second keys of the four directions.
constexpr int kSecondKeys[kKeyActionCount] = {'W', 'S', 'A', 'D', -1, -1, -1};

// A key name as written, letters in either case; -1 for none, and for the
// keys the program keeps for itself (F11, F12).
int KeyFromName(std::string_view word)
{
    std::string name(word);
    if (name.size() == 1)
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const int key = VirtualKeyFromName(name.c_str());
    // Asked without Alt, so Enter can still be given to an action although Alt+Enter belongs to
    // the program.
    if (key < 0 || ProgramKeyFor(key, false) != ProgramKey::None)
        return -1;
    return key;
}

// "a, b" or "a b": the names of the keys.
std::vector<std::string_view> KeyNames(std::string_view value)
{
    std::vector<std::string_view> names;
    size_t start = 0;
    // start may equal the size, which substr allows; the step past that last position then ends
    // the loop.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos)
            comma = value.size();
        for (const std::string_view word : Words(value.substr(start, comma - start)))
            names.push_back(word);
        start = comma + 1;
    }
    return names;
}

}  // namespace

const std::array<KeyActionInfo, kKeyActionCount>& KeyActions()
{
    return kActions;
}

KeyBindings::KeyBindings()
{
    for (int i = 0; i < kKeyActionCount; ++i)
        keys[i] = {kActions[i].gameKey, kSecondKeys[i]};
}

// A key held by no action comes back unchanged, and the first match in table order wins. The test
// for zero or more keeps an empty slot, stored as -1, from matching a caller's -1. By default 'W'
// gives Vk::Up and 'Q' stays 'Q'.
int KeyBindings::GameKeyFor(int virtualKey) const
{
    for (int i = 0; i < kKeyActionCount; ++i)
        for (const int key : keys[i])
            if (key >= 0 && key == virtualKey)
                return kActions[i].gameKey;
    return virtualKey;
}

bool KeyBindings::Read(std::string_view name, std::string_view value, std::string& problem)
{
    int action = -1;
    for (int i = 0; i < kKeyActionCount; ++i)
        if (name == kActions[i].name)
            action = i;
    if (action < 0) {
        problem = "'" + PrintableText(std::string(name), 40) +
                  "' is no action (up, down, left, right, select, back, map)";
        return false;
    }
    const std::vector<std::string_view> names = KeyNames(value);
    if (names.empty() || names.size() > kKeysPerAction) {
        problem = std::string(kActions[action].name) + " takes one or two keys; it stays " +
                  KeysText(static_cast<KeyAction>(action));
        return false;
    }
    std::array<int, kKeysPerAction> chosen{kNone, kNone};
    for (size_t k = 0; k < names.size(); ++k) {
        chosen[k] = KeyFromName(names[k]);
        // HolderOf would take -1 for an empty slot and name its action, so an unknown key must not
        // be looked up.
        const int holder = chosen[k] < 0 ? -1 : HolderOf(chosen[k]);
        // Only an action already named by a line defends its keys. 'up = S' takes S from Down,
        // which had it by default, but a later 'left = S' fails. A second line for the same action
        // replaces the first.
        const bool takenByOther = holder >= 0 && holder != action && named[holder];
        if (chosen[k] < 0 || takenByOther) {
            problem = "'" + PrintableText(std::string(names[k]), 40) + "' " +
                      (chosen[k] < 0 ? "is no key the game can be given"
                                     : "is already given to " + std::string(kActions[holder].name)) +
                      "; " + kActions[action].name + " stays " + KeysText(static_cast<KeyAction>(action));
            return false;
        }
    }
    // A key named here leaves the action that had it only by default.
    for (const int key : chosen)
        if (key >= 0)
            for (std::array<int, kKeysPerAction>& other : keys)
                for (int& k : other)
                    if (k == key)
                        k = kNone;
    // Stored after the loops above, which clear these keys from this action's own row too; the
    // other order would wipe what was just chosen.
    keys[action] = chosen;
    named[action] = true;
    return true;
}

int KeyBindings::HolderOf(int virtualKey) const
{
    for (int i = 0; i < kKeyActionCount; ++i)
        for (const int key : keys[i])
            if (key == virtualKey)
                return i;
    return -1;
}

std::string KeyBindings::KeysText(KeyAction action) const
{
    std::string text;
    for (const int key : keys[static_cast<int>(action)]) {
        // An action may have lost a default key to another; its empty slot adds neither a name nor
        // a comma.
        if (key < 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += VirtualKeyName(key);
    }
    return text;
}

std::vector<std::string> KeyBindings::HelpLines() const
{
    std::vector<std::string> lines;
    for (const KeyActionInfo& info : kActions) {
        std::string keysText = KeysText(info.action);
        // Each pass removes one comma and puts none back, so the search ends; 'Up, W' becomes 'Up
        // or W'.
        for (size_t comma = keysText.find(", "); comma != std::string::npos; comma = keysText.find(", "))
            keysText.replace(comma, 2, " or ");
        lines.push_back(std::string(info.what) + ": " + keysText);
    }
    lines.emplace_back("Full screen: F11   Screenshot: F12   Help: F1");
    return lines;
}

std::string KeyBindings::SectionText() const
{
    std::string text = "[keys]\n# Up to two keys an action: Up, Down, Left, Right, Enter, Esc, Tab, Space, A-Z, 0-9, F1-F10.\n";
    for (const KeyActionInfo& info : kActions)
        text += std::string(info.name) + " = " + KeysText(info.action) + "\n";
    return text;
}
