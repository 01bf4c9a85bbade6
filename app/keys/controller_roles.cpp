/*
 * Keeps the role of each configurable controller button and converts the table from and to
 * settings text. The constructor sets the defaults, Read replaces one entry for each good line,
 * RoleOf answers lookups, and SectionText writes the table in words that Read accepts. Both
 * directions share the two name tables, and a button's place in kButtonNames is its index in
 * `roles`.
 */
#include "app/keys/controller_roles.h"

#include "app/saved/printable_text.h"

namespace {

// SDL's names of the buttons, in SDL's order.
constexpr const char* kButtonNames[kRoleButtonCount] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder"};

struct RoleName {
    ButtonRole role;
    const char* name;
};
constexpr RoleName kRoleNames[] = {{ButtonRole::None, "none"},   {ButtonRole::Select, "select"},
                                   {ButtonRole::Back, "back"},   {ButtonRole::Pause, "pause"},
                                   {ButtonRole::Space, "space"},
                                   {ButtonRole::Map, "map"},     {ButtonRole::Up, "up"},
                                   {ButtonRole::Down, "down"},   {ButtonRole::Left, "left"},
                                   {ButtonRole::Right, "right"}};

// The fallback after the loop is reached only if a role has no row in kRoleNames.
const char* NameOf(ButtonRole role)
{
    for (const RoleName& r : kRoleNames)
        if (r.role == role)
            return r.name;
    return "none";
}

}  // namespace

ControllerRoles::ControllerRoles()
{
    // A default-initialised array of enums holds indeterminate values, so the fill must precede
    // the five defaults.
    roles.fill(ButtonRole::None);
    roles[0] = ButtonRole::Select;  // a
    roles[1] = ButtonRole::Back;    // b
    roles[2] = ButtonRole::Space;   // x
    roles[4] = ButtonRole::Map;     // back
    roles[6] = ButtonRole::Pause;   // start
}

ButtonRole ControllerRoles::RoleOf(int button) const
{
    // Numbers outside 0 to 10 are allowed and give None, so the d-pad buttons that follow have no
    // role here.
    return button >= 0 && button < kRoleButtonCount ? roles[static_cast<size_t>(button)] : ButtonRole::None;
}

bool ControllerRoles::Read(std::string_view button, std::string_view role, std::string& problem)
{
    int index = -1;
    for (int i = 0; i < kRoleButtonCount; ++i)
        if (button == kButtonNames[i])
            index = i;
    if (index < 0) {
        problem = "'" + PrintableText(std::string(button), 40) +
                  "' is no button (a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, "
                  "rightshoulder)";
        return false;
    }
    for (const RoleName& r : kRoleNames) {
        if (role == r.name) {
            roles[static_cast<size_t>(index)] = r.role;
            return true;
        }
    }
    // Nothing is written on this path, so the kept role can be named: "a = jump" on a fresh table
    // ends in "a stays select".
    problem = "'" + PrintableText(std::string(role), 40) +
              "' is no role (select, back, pause, space, map, up, down, left, right, none); " + kButtonNames[index] +
              " stays " + NameOf(roles[static_cast<size_t>(index)]);
    return false;
}

std::string ControllerRoles::SectionText() const
{
    std::string text = "[controller]\n# A role a button: select, back, pause, space, map, up, down, left, right or none.\n";
    for (int i = 0; i < kRoleButtonCount; ++i)
        text += std::string(kButtonNames[i]) + " = " + NameOf(roles[static_cast<size_t>(i)]) + "\n";
    return text;
}
