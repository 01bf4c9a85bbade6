/*
 * Turns argv into a LaunchOptions and holds the small word readers that the command line and
 * settings.ini have in common. ParseCommandLine walks the arguments once, splits "--name=value",
 * sets the plain flags itself and hands an option with a value to ParseValueOption, which converts
 * and range-checks it. Results gather in a local LaunchOptions that reaches the caller only after
 * the replay check, so a failed parse leaves the caller's options as they were. Errors travel as
 * one string, and values quoted in it go through PrintableText.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/saved/printable_text.h"
#include "plugins/common/resolution.h"
#include "app/startup_settings.h"
#include "app/saved/text_lines.h"

namespace {

// Accepts the text only when strtol consumes all of it: "12x" stops at 'x' and fails. The empty
// string is refused first, because strtol would return 0 for it with `end` on the terminator.
// `value` is written on success only.
bool ParseLong(const std::string& text, long minimum, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an error left by
    // an earlier call would refuse a good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum)
        return false;
    value = v;
    return true;
}

// Follows the whole-text rule of ParseLong for durations above 0 and up to 10. strtod also reads
// "nan", which would slip past both comparisons because they are false for it; isfinite stops it.
bool ParseSeconds(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 10.0)
        return false;
    value = v;
    return true;
}

// A path the program writes to. Folders are parted by '/' only: a path
// such as C:\shots\a.png would quietly make one file of that odd name in
// the working folder, so a backslash is refused.
bool CheckOutputPath(const std::string& name, const std::string& path, std::string& error)
{
    if (path.find('\\') == std::string::npos)
        return true;
    error = name + " takes a path with '/' between its folders, not '" + PrintableText(path) + "' (a backslash is refused)";
    return false;
}

// Handles one option that takes a value; false with `error` set.
bool ParseValueOption(const std::string& name, const std::string& value, LaunchOptions& o,
                      std::string& error)
{
    long number = 0;
    if (name == "--renderer") {
        const int index = RendererIndexFromName(value);
        // Here and below the comma operator assigns the message and then yields false, so text and
        // result leave in one statement.
        if (index < 0)
            return error = "--renderer takes glide or opengl, not '" + PrintableText(value) + "'", false;
        // The field is an optional, so index 0 chosen on purpose differs from an option that was
        // not given.
        o.rendererIndex = index;
    } else if (name == "--resolution") {
        const int index = ResolutionIndexFromText(value);
        if (index < 0)
            return error = "--resolution takes 640x480, 800x600 or 1024x768, not '" + PrintableText(value) + "'",
                   false;
        o.resolutionIndex = index;
    } else if (name == "--data") {
        // Input paths are stored as given, with no look at the disk; an empty value such as
        // "--data=" leaves the field as if the option were absent.
        o.dataDir = value;
    } else if (name == "--plugin") {
        o.pluginFile = value;
    } else if (name == "--levels") {
        o.levelsFile = value;
    } else if (name == "--seed") {
        // The upper bound protects the cast below: where long has 64 bits, 4294967296 would
        // otherwise turn into seed 0.
        if (!ParseLong(value, 0, number) || number > 0xFFFFFFFFL)
            return error = "--seed takes a whole number from 0 to 4294967295, not '" + PrintableText(value) + "'", false;
        o.seed = static_cast<unsigned>(number);
    } else if (name == "--fixed-step") {
        double seconds = 0;
        if (!ParseSeconds(value, seconds))
            return error = "--fixed-step takes seconds above 0 and at most 10, not '" + PrintableText(value) + "'", false;
        o.fixedStep = seconds;
    } else if (name == "--max-fps") {
        int fps = 0;
        if (!ReadMaxFps(value, fps))
            return error = "--max-fps takes a whole number from 0 to " + std::to_string(kLargestMaxFps) + ", not '" +
                           PrintableText(value) + "'",
                   false;
        o.maxFps = fps;
    } else if (name == "--render-scale") {
        int scale = 0;
        if (!ReadRenderScale(value, scale))
            return error = "--render-scale takes auto, 1, 2, 3 or 4, not '" + PrintableText(value) + "'", false;
        o.renderScale = scale;
    } else if (name == "--frames") {
        // The minimum is 1 because 0 in `frames` already means no limit.
        if (!ParseLong(value, 1, number))
            return error = "--frames takes a whole number of at least 1, not '" + PrintableText(value) + "'", false;
        o.frames = number;
    } else if (name == "--script") {
        o.scriptFile = value;
    } else if (name == "--record") {
        if (!CheckOutputPath(name, value, error))
            return false;
        o.recordFile = value;
    } else if (name == "--replay") {
        o.replayFile = value;
    } else if (name == "--screenshot") {
        // Splitting at the first colon lets the file name hold more of them: "12:a:b.png" is frame
        // 12 and file "a:b.png". The npos test must come first, since the later tests rely on a
        // real position; the last one refuses "12:" with no file.
        const size_t colon = value.find(':');
        ScreenshotRequest shot;
        if (colon == std::string::npos || !ParseLong(value.substr(0, colon), 1, shot.frame) ||
            colon + 1 >= value.size())
            return error = "--screenshot takes FRAME:FILE, not '" + PrintableText(value) + "'", false;
        shot.path = value.substr(colon + 1);
        if (!CheckOutputPath(name, shot.path, error))
            return false;
        // Screenshots add up when the option is repeated, while for the other options the last
        // value wins.
        o.screenshots.push_back(shot);
    } else {
        // Reached only when TakesValue lists a name that has no branch above, so the two must be
        // kept in step.
        return error = "unknown option '" + PrintableText(name) + "' (see --help)", false;
    }
    return true;
}

// Decides in ParseCommandLine both whether "--name=value" is allowed and whether the next argument
// is consumed as a value. An option missing here never reaches its branch in ParseValueOption.
bool TakesValue(const std::string& name)
{
    static const char* const names[] = {"--renderer", "--resolution", "--data", "--plugin", "--levels", "--seed",
                                        "--fixed-step", "--frames", "--script", "--screenshot",
                                        "--record", "--replay", "--max-fps", "--render-scale"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// A replay brings its own keys, frame durations and seed, and is no game of
// the player's to record.
bool CheckReplayOptions(const LaunchOptions& o, std::string& error)
{
    if (o.replayFile.empty())
        return true;
    // Names the first clash in this order, even when there are several. `seed` and `fixedStep` are
    // tested for being set, not for their value, so "--seed 0" clashes as well.
    const char* clash = !o.recordFile.empty() ? "--record"
                        : !o.scriptFile.empty() ? "--script"
                        : o.seed              ? "--seed"
                        : o.fixedStep         ? "--fixed-step"
                                              : nullptr;
    if (clash)
        error = std::string("--replay cannot be combined with ") + clash;
    return clash == nullptr;
}

}  // namespace

int RendererIndexFromName(std::string_view name)
{
    for (int i = 0; i < kRendererCount; ++i)
        if (name == kRendererNames[i])
            return i;
    return -1;
}

// `fps` is written on success only, so a caller's preset value survives a bad text.
bool ReadMaxFps(std::string_view text, int& fps)
{
    long long n = 0;
    if (!ParseCount(text, kLargestMaxFps, n))
        return false;
    fps = static_cast<int>(n);
    return true;
}

bool ReadRenderScale(std::string_view text, int& scale)
{
    long long n = 0;
    if (text == "auto") {
        scale = kRenderScaleAuto;
        return true;
    }
    // kRenderScaleAuto is 0, so without the test for n < 1 the text "0" would pass as auto.
    if (!ParseCount(text, kLargestRenderScale, n) || n < 1)
        return false;
    scale = static_cast<int>(n);
    return true;
}

// The reverse of ReadRenderScale: 0 gives "auto" and 3 gives "3". The range is not checked here.
std::string RenderScaleText(int scale)
{
    return scale == kRenderScaleAuto ? "auto" : std::to_string(scale);
}

// The match is exact, so "800X600" or a text with blanks gives -1.
int ResolutionIndexFromText(const std::string& text)
{
    for (int i = 0; i < kResolutionCount; ++i)
        if (text == kResolutions[i].name)
            return i;
    return -1;
}

bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& options, std::string& error)
{
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = arg.find('=');
        // Only arguments that begin with "--" are split, and at the first '=', so "--data=a=b"
        // carries the value "a=b".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Must come before the flag branches, which do not look at `value`: "--windowed=1" would
        // otherwise pass as "--windowed".
        if (hasValue && !TakesValue(arg)) {
            error = "option " + PrintableText(arg) + " takes no value, not '" + PrintableText(value) + "'";
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--no-setup") {
            o.noSetup = true;
        } else if (arg == "--scores") {
            o.scores = true;
        } else if (TakesValue(arg)) {
            // `hasValue` decides rather than an empty `value`, so that "--data=" does not swallow
            // the argument after it.
            if (!hasValue) {
                if (i + 1 >= argc)
                    return error = "option " + arg + " needs a value (see --help)", false;
                // The next argument is taken whatever it looks like: "--data --windowed" names a
                // folder "--windowed". Advancing `i` keeps the loop from reading it again as an
                // option.
                value = argv[++i];
            }
            if (!ParseValueOption(arg, value, o, error))
                return false;
        } else {
            error = "unknown option '" + PrintableText(arg) + "' (see --help)";
            return false;
        }
    }
    // Waits until the loop is done because the clashing options may stand in any order.
    if (!CheckReplayOptions(o, error))
        return false;
    options = o;
    return true;
}

// A string literal, so the pointer stays valid for the whole run and nobody frees it. Names and
// ranges are written out by hand and must change along with the tables and messages above.
const char* CommandLineUsage()
{
    return "Usage: vorna [options]\n"
           "  --renderer glide|opengl   choose the renderer plug-in\n"
           "  --resolution WxH          640x480, 800x600 or 1024x768\n"
           "  --windowed                run in a window\n"
           "  --no-setup                skip the setup window; the saved choices and the options above hold\n"
           "  --data DIR                folder holding ldata.txt, textures/, sfx/ and Music/\n"
           "  --plugin FILE             load this renderer plug-in file\n"
           "  --levels FILE             play the levels of FILE (a level file like ldata.txt) with the game's data\n"
           "  --seed N                  seed of the random generator instead of the clock\n"
           "  --fixed-step SECONDS      take every frame as this long instead of measuring it\n"
           "  --max-fps N               present at most N frames a second (0: unpaced; default: the\n"
           "                            display's refresh rate, 60 where it reports none)\n"
           "  --render-scale auto|1..4  draw the picture that many times larger in each direction\n"
           "                            (auto: the largest that fits the display; default 1)\n"
           "  --frames N                end after frame N\n"
           "  --script FILE             feed key events from FILE ('FRAME KEY down|up', 'FRAME quit')\n"
           "  --screenshot N:FILE       after frame N save the picture as PNG (may repeat)\n"
           "  --record FILE             write a replay of this run to FILE\n"
           "                            (FILE: a plain file or a new one; '/' between folders, no '\\')\n"
           "  --replay FILE             play the replay in FILE again, then play on\n"
           "  --scores                  print the best scores and exit\n"
           "  --help, --version\n";
}
