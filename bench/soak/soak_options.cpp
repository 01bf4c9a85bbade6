/*
 * Turns the soak's arguments into a SoakOptions, walking them once from left to right as pairs of
 * name and value. Options that are not given keep what the caller's struct already holds, and a
 * repeated option keeps its last value. The first bad argument ends the walk with a message, which
 * main prints above the usage text before it exits with 2.
 */
#include "bench/soak/soak_options.h"

#include <cstdlib>
#include <string_view>

#include "app/command_line.h"

namespace {

// Writes `value` only on success. The whole text must be a number: "12" passes, while "12x", "0"
// and "-3" are refused.
bool ParsePositive(const char* text, long& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed <= 0)
        return false;
    value = parsed;
    return true;
}

}  // namespace

const char* SoakUsage()
{
    // The figures in brackets repeat the defaults of SoakOptions by hand, so a changed default
    // must be changed here too.
    return "Usage: vorna_soak [options]\n"
           "  --renderer glide|opengl   the renderer plug-in (glide)\n"
           "  --frames N                frames to run (1000000)\n"
           "  --every N                 a report line after every N frames (100000)\n"
           "  --seed N                  seed of the keys and of the game (1)\n"
           "  --step SECONDS            the fixed duration of a frame (0.02)\n"
           "  --data DIR                the game data (the build's data/)\n"
           "The OpenGL renderer needs a display (run it under xvfb-run when there is none).\n";
}

bool ParseSoakOptions(int argc, char** argv, SoakOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Tested before the check for a value because it takes none. It ends the walk with
        // success, so later arguments are not looked at.
        if (name == "--help")
            return error.clear(), o.help = true, true;
        if (i + 1 >= argc)
            return error = std::string(name) + " needs a value", false;
        const char* value = argv[++i];
        long number = 0;
        if (name == "--renderer") {
            const int index = RendererIndexFromName(value);
            if (index < 0)
                return error = "--renderer takes glide or opengl", false;
            o.rendererIndex = index;
        } else if (name == "--frames" || name == "--every" || name == "--seed") {
            if (!ParsePositive(value, number))
                return error = std::string(name) + " takes a positive whole number", false;
            if (name == "--frames")
                o.frames = number;
            else if (name == "--every")
                o.every = number;
            else
                o.seed = static_cast<unsigned>(number);
        } else if (name == "--step") {
            char* end = nullptr;
            o.stepSeconds = std::strtod(value, &end);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // along with 0 and 1.5.
            if (end == value || *end != '\0' || !(o.stepSeconds > 0.0 && o.stepSeconds <= 1.0))
                return error = "--step takes seconds above 0, at most 1", false;
        } else if (name == "--data") {
            o.dataDir = value;
        } else {
            return error = "unknown option " + std::string(name), false;
        }
    }
    return true;
}
