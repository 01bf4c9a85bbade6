/*
 * Reads scripted key events from text into a list ordered by frame. LoadKeyScript reads the file
 * and hands its text to ParseKeyScript, which runs ParseLine on the lines and sorts the result.
 * The first bad line ends the reading with an error, and the caller's events are then left as they
 * were.
 */
#include "app/keys/key_script.h"

#include <algorithm>
#include <sstream>

#include "app/keys/key_names.h"
#include "app/saved/printable_text.h"
#include "kernel/virtual_keys.h"
#include "plugins/common/plain_file.h"

namespace {

// A script of this size already runs for days of frames.
constexpr size_t kLargestScriptBytes = size_t{256} << 20;

bool ParseFrame(const std::string& word, long& frame)
{
    // Nine digits reach 999,999,999, which fits even a 32-bit long, so stol cannot run out of
    // range. The digit check also refuses signs.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    frame = std::stol(word);
    return frame >= 1;
}

bool ParseLine(const std::string& line, std::vector<ScriptEvent>& events)
{
    // The key's name is passed on as a C string, which a zero byte would cut short: 'Up' with
    // rubbish behind the zero would pass as Up.
    if (line.find('\0') != std::string::npos)
        return false;
    // Without a '#' find gives npos, and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return true;
    ScriptEvent event;
    if (!ParseFrame(words[0], event.frame))
        return false;
    if (words.size() == 2 && words[1] == "quit") {
        event.type = ScriptEvent::QuitEvent;
    } else if (words.size() == 3 && (words[2] == "down" || words[2] == "up")) {
        event.virtualKey = VirtualKeyFromName(words[1].c_str());
        if (event.virtualKey < 0)
            return false;
        event.type = words[2] == "down" ? ScriptEvent::KeyDownEvent : ScriptEvent::KeyUpEvent;
    } else {
        return false;
    }
    events.push_back(event);
    return true;
}

}  // namespace

bool ParseKeyScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error)
{
    std::vector<ScriptEvent> parsed;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!ParseLine(line, parsed)) {
            error = "script line " + std::to_string(number) + " is not 'FRAME KEY down|up' or 'FRAME quit': " +
                    PrintableText(line);
            return false;
        }
    }
    // Lines may stand in any order of frames, but events of the same frame must keep theirs: a
    // down and an up both in frame 5 could otherwise swap.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    return true;
}

bool LoadKeyScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadPlainFile(path, kLargestScriptBytes, bytes, why)) {
        error = "--script: cannot read script file '" + PrintableText(path, 200) + "': " + why;
        return false;
    }
    if (!ParseKeyScript(std::string(bytes.begin(), bytes.end()), events, error)) {
        error = PrintableText(path, 200) + ": " + error;
        return false;
    }
    return true;
}
