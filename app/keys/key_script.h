// Scripted key events for unattended runs. Each line is
//   FRAME KEY down | FRAME KEY up | FRAME quit
// with frames counted from 1; '#' starts a comment.
#pragma once

#include <string>
#include <vector>

struct ScriptEvent {
    enum Type { KeyDownEvent, KeyUpEvent, QuitEvent };
    long frame = 0;
    Type type = KeyDownEvent;
    int virtualKey = 0;
};

// Parses a whole script. False with `error` naming the line.
bool ParseKeyScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Reads and parses a script file.
bool LoadKeyScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);
