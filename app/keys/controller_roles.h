// What each button of a game controller does, in the [controller] section
// of settings.ini, by SDL's names of the buttons:
//
//   [controller]
//   a = select
//   b = back
//
// Roles: select (Enter; Y on the quit question), back (Esc; N on the quit
// question), pause (Esc, also on the quit question), space, map (Tab), up,
// down, left, right, or none. The d-pad
// and the left stick always roll the ball; Start on the setup window always
// starts the game.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum class ButtonRole { None, Select, Back, Pause, Space, Map, Up, Down, Left, Right };

// The buttons whose role can be chosen, by SDL's button numbers 0 to 10 (a,
// b, x, y, back, guide, start, leftstick, rightstick, leftshoulder,
// rightshoulder); the d-pad follows them.
constexpr int kRoleButtonCount = 11;

class ControllerRoles {
public:
    // A select, B back, X space, Back map, Start pause; the rest none.
    ControllerRoles();

    ButtonRole RoleOf(int button) const;

    // Reads one "button = role" line. False with `problem` naming the
    // button or the role; the button's role is then left as it was.
    bool Read(std::string_view button, std::string_view role, std::string& problem);

    // The whole [controller] section, with its heading and a comment.
    std::string SectionText() const;

private:
    std::array<ButtonRole, kRoleButtonCount> roles;
};
