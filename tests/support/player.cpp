/*
 * Gives a test one player's folders in a scratch directory, runs the program against them and
 * reads back what it drew. Play writes the key script and the fixed options and hands over to Run,
 * which adds the folders and the recording plug-in. The call log then goes through TextsByFrame,
 * and the text searches work on its result. Their frame numbers start at 1, so frame 1 is element
 * 0.
 */
#include "tests/support/player.h"

#include <algorithm>
#include <filesystem>

#include "tests/support/font_text.h"

namespace fs = std::filesystem;

namespace {

bool HasArg(const RunOptions& o, const std::string& arg)
{
    return std::find(o.args.begin(), o.args.end(), arg) != o.args.end();
}

bool HasEnv(const RunOptions& o, const std::string& name)
{
    for (const auto& entry : o.env)
        if (entry.first == name)
            return true;
    return false;
}

}  // namespace

PlayerHome::PlayerHome() : root(MakeTempDir("player"))
{
    home = root + "/home";
    config = root + "/config";
    data = root + "/share";
    fs::create_directories(home);
}

PlayerHome::~PlayerHome()
{
    RemoveTree(root);
}

ProcessResult PlayerHome::Run(RunOptions o) const
{
    o.env.emplace_back("HOME", home);
    o.env.emplace_back("XDG_CONFIG_HOME", config);
    o.env.emplace_back("XDG_DATA_HOME", data);
    // Removed first so that a run which records nothing cannot leave the previous run's calls to
    // be read as its own; a log that does not exist is no error.
    fs::remove(CallLog());
    if (!HasArg(o, "--plugin") && !HasArg(o, "--renderer")) {
        o.args.insert(o.args.end(), {"--plugin", BuildPath("vorna_recording.so")});
        if (!HasEnv(o, "VORNA_RECORD_LOG"))
            o.env.emplace_back("VORNA_RECORD_LOG", CallLog());
    }
    return RunVorna(o);
}

ProcessResult PlayerHome::Play(const std::string& script, long frames, std::vector<std::string> extraArgs,
                               std::vector<std::pair<std::string, std::string>> extraEnv) const
{
    const std::string scriptFile = root + "/keys.script";
    WriteTextFile(scriptFile, script);
    RunOptions o;
    o.args = {"--no-setup", "--fixed-step", "0.02", "--seed", "5", "--frames", std::to_string(frames), "--script",
              scriptFile};
    // Added before Run looks for --plugin and --renderer, so passing either one here keeps the
    // recording plug-in out.
    o.args.insert(o.args.end(), extraArgs.begin(), extraArgs.end());
    o.env = std::move(extraEnv);
    return Run(o);
}

std::string MakeDataFolder(const std::string& parent, const std::string& levelFile)
{
    const fs::path folder = fs::path(parent) / "data";
    fs::create_directories(folder);
    // Only the level file is written here, the rest links into the build tree. A second call with
    // the same parent throws, since the links already exist.
    for (const char* part : {"textures", "sfx", "Music", "resources"})
        fs::create_directory_symlink(BuildPath(std::string("data/") + part), folder / part);
    WriteTextFile((folder / "ldata.txt").string(), levelFile);
    return folder.string();
}

std::string ShortLevels(int count, const std::string& name, const std::string& difficulty)
{
    std::string level = "60\n" + name + "*3 0" + difficulty + "*\n";
    for (int y = 0; y < 15; ++y) {
        std::string row(15, '.');
        // Columns 7 and 8 of the middle row; two characters replace two, so the row stays 15 wide.
        if (y == 7)
            row.replace(7, 2, "X1");
        if (y == 14)
            row[14] = '5';
        level += row + "\n";
    }
    std::string file = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        file += level;
    return file;
}

void PressKey(std::string& script, int frame, const char* key)
{
    script += std::to_string(frame) + " " + key + " down\n" + std::to_string(frame + 1) + " " + key + " up\n";
}

FrameTexts TextsByFrame(const std::vector<RecordedCall>& calls)
{
    FrameTexts frames;
    std::vector<RecordedCall> frame;
    bool inside = false;
    for (const RecordedCall& c : calls) {
        // A clear starts the frame afresh and a swap completes it: clear, text A, clear, text B,
        // swap gives one frame holding only B. Calls before the first clear or after the last swap
        // are dropped.
        if (c.name == "GFXClearBuffer") {
            frame.clear();
            inside = true;
        } else if (c.name == "GFXSwapBuffer" && inside) {
            frames.push_back(TextStrings(DrawnTexts(frame)));
            inside = false;
        } else if (inside) {
            frame.push_back(c);
        }
    }
    return frames;
}

FrameTexts TextsByFrame(const std::string& callLog)
{
    return TextsByFrame(ReadCallLog(callLog));
}

bool HasText(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

int FirstFrameWith(const FrameTexts& frames, const std::string& text, int from)
{
    for (int frame = std::max(from, 1); frame <= static_cast<int>(frames.size()); ++frame)
        if (HasText(frames[static_cast<size_t>(frame - 1)], text))
            return frame;
    return 0;
}

std::vector<std::string> TextsOf(const FrameTexts& frames, int frame)
{
    if (frame < 1 || frame > static_cast<int>(frames.size()))
        return {};
    return frames[static_cast<size_t>(frame - 1)];
}

std::string HighlightedLine(const std::vector<RecordedCall>& calls, int frame)
{
    // VORNA is skipped because, drawn white at this scale, it would be taken for the highlighted
    // line.
    for (const DrawnText& t : DrawnTexts(FrameCalls(calls, frame)))
        if (t.scale == 1.0f && t.r == 255 && t.g == 255 && t.b == 255 && t.text != "VORNA")
            return t.text;
    return "";
}
