// The key script of a benchmark session: the level solver's keys for level
// 1 (vorna-levels --script), every frame moved later by the frames the menu
// runs first.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace session_script {

inline std::string AfterMenu(const std::string& solverScript, int menuFrames)
{
    std::istringstream in(solverScript);
    std::ostringstream script;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        script << std::atoi(line.substr(0, space).c_str()) + menuFrames << line.substr(space) << '\n';
    }
    return script.str();
}

}  // namespace session_script
