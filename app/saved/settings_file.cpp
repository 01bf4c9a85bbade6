/*
 * Turns the settings text into KeptSettings and back. Tables drive both directions: kKeys for
 * settings that are always written, kOptionalKeys for those written only when they have a value,
 * kSections for bracketed sections. ReadSettingsText sends each line to a section, a key or the
 * lines kept as they are, and SettingsText puts all of these together again. A damaged line
 * becomes a problem for the caller to print and does not stop the reading.
 */
#include "app/saved/settings_file.h"

#include <optional>

#include "app/command_line.h"
#include "app/saved/printable_text.h"
#include "app/saved/text_lines.h"
#include "plugins/common/resolution.h"

namespace {

// ReadSettingsText drops exactly this line. If the wording changed, the heading in existing files
// would pass for a player's comment and be kept below the new one.
constexpr std::string_view kHeading = "# Vorna settings, written by the game; one \"key = value\" a line.";
constexpr int kLargestVolume = 100;

// One known key: how its value is read into the settings (false when the
// value is not one it takes), what it takes, and how it is written.
struct SettingKey {
    const char* name;
    const char* takes;
    bool (*read)(std::string_view value, KeptSettings& settings);
    // The text written must be one that read accepts: ReadSettingsText restores a default by
    // reading back what write gives for the default settings.
    std::string (*write)(const KeptSettings& settings);
};

bool ReadVolume(std::string_view value, int& volume)
{
    long long v = 0;
    // A volume above the limit is refused, not cut down: "101" leaves volume as it was.
    if (!ParseCount(value, kLargestVolume, v))
        return false;
    volume = static_cast<int>(v);
    return true;
}

bool ReadChoice(std::string_view value, const char* no, const char* yes, bool& flag)
{
    // The match is exact, so "Yes" is refused where "yes" is taken.
    if (value == no || value == yes) {
        flag = value == yes;
        return true;
    }
    return false;
}

// SettingsText writes the keys in this order. A key added here also needs a place in
// KeptSettings::SameValues, or changing it will not cause a save.
const SettingKey kKeys[] = {
    {"sound_volume", "a whole number from 0 to 100",
     [](std::string_view v, KeptSettings& s) { return ReadVolume(v, s.effectsVolume); },
     [](const KeptSettings& s) { return std::to_string(s.effectsVolume); }},
    {"music_volume", "a whole number from 0 to 100",
     [](std::string_view v, KeptSettings& s) { return ReadVolume(v, s.musicVolume); },
     [](const KeptSettings& s) { return std::to_string(s.musicVolume); }},
    {"camera", "near or far", [](std::string_view v, KeptSettings& s) { return ReadChoice(v, "far", "near", s.nearCamera); },
     [](const KeptSettings& s) { return std::string(s.nearCamera ? "near" : "far"); }},
    {"renderer", "glide or opengl",
     [](std::string_view v, KeptSettings& s) {
         const int index = RendererIndexFromName(v);
         if (index < 0)
             return false;
         s.startup.rendererIndex = index;
         return true;
     },
     [](const KeptSettings& s) {
         // Any index other than OpenGL's is written as Glide, so the name table is never read
         // outside its range.
         const int index = s.startup.rendererIndex == kOpenGLRenderer ? kOpenGLRenderer : kGlideRenderer;
         return std::string(kRendererNames[index]);
     }},
    {"resolution", "640x480, 800x600 or 1024x768",
     [](std::string_view v, KeptSettings& s) {
         const int index = ResolutionIndexFromText(std::string(v));
         if (index < 0)
             return false;
         s.startup.resolutionIndex = index;
         return true;
     },
     [](const KeptSettings& s) {
         return std::string(ResolutionOrFirst(s.startup.resolutionIndex).name);
     }},
    {"windowed", "yes or no",
     [](std::string_view v, KeptSettings& s) { return ReadChoice(v, "no", "yes", s.startup.windowed); },
     [](const KeptSettings& s) { return std::string(s.startup.windowed ? "yes" : "no"); }},
};

// Keys written only when the file had them: the player sets them by hand.
// Their default is no value.
struct OptionalKey {
    const char* name;
    const char* takes;
    // Reads into a plain number, so the settings stay untouched until the value has been accepted.
    bool (*read)(std::string_view value, int& number);
    std::string (*write)(int number);
    // Gives the optional itself, so that one function serves to set, clear and look at the value.
    std::optional<int>& (*value)(KeptSettings& settings);
};

const OptionalKey kOptionalKeys[] = {
    {"max_fps", "a whole number from 0 to 1000", ReadMaxFps, [](int fps) { return std::to_string(fps); },
     [](KeptSettings& s) -> std::optional<int>& { return s.maxFps; }},
    {"render_scale", "auto, 1, 2, 3 or 4", ReadRenderScale, RenderScaleText,
     [](KeptSettings& s) -> std::optional<int>& { return s.renderScale; }},
};

// Null sends ReadSettingsText on to FindKey.
const OptionalKey* FindOptionalKey(std::string_view name)
{
    for (const OptionalKey& key : kOptionalKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

// Null marks an unknown key, whose line is kept without a complaint.
const SettingKey* FindKey(std::string_view name)
{
    for (const SettingKey& key : kKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

// Separates unknown keys from damaged lines: "my_key = 1" is kept and written back, while "my key
// = 1" is counted as not being 'key = value'.
bool IsKeyName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

std::string Shown(std::string_view text)
{
    return PrintableText(std::string(text), 40);
}

// A line without blanks at either end and without the carriage returns that
// end it (a file edited elsewhere may end a line in several): a kept line
// must not end in one, which would become part of its line break once the
// line is written back.
std::string_view LineText(std::string_view raw)
{
    std::string_view line = Trimmed(raw);
    // Taking off a carriage return can uncover a blank or another return, so the line is trimmed
    // again each time round.
    while (!line.empty() && line.back() == '\r')
        line = Trimmed(line.substr(0, line.size() - 1));
    return line;
}

bool IsSectionHeading(std::string_view line)
{
    // The length test comes first because front and back need a character to look at.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// A section of its own: its lines are kept as written and read by the
// section's own reader; a file without it gets the section of the values
// in force, so that a player finds it.
struct Section {
    std::string_view heading;
    std::string_view lineForm;  // for a problem
    // A pointer to the member lets the same code fill and write the lines of whichever section it
    // is given.
    std::vector<std::string> KeptSettings::*lines;
    // Acceptance is shown by problem staying empty, since ReadSectionLine ignores the returned
    // bool.
    bool (*read)(KeptSettings& settings, std::string_view name, std::string_view value, std::string& problem);
    std::string (*write)(const KeptSettings& settings);
};

// Sections are written in this order.
const Section kSections[] = {
    {"[keys]", "action = KEY, KEY", &KeptSettings::keysLines,
     [](KeptSettings& s, std::string_view name, std::string_view value, std::string& problem) {
         return s.keys.Read(name, value, problem);
     },
     [](const KeptSettings& s) { return s.keys.SectionText(); }},
    {"[controller]", "button = role", &KeptSettings::controllerLines,
     [](KeptSettings& s, std::string_view name, std::string_view value, std::string& problem) {
         return s.buttons.Read(name, value, problem);
     },
     [](const KeptSettings& s) { return s.buttons.SectionText(); }},
};

const Section* FindSection(std::string_view heading)
{
    for (const Section& section : kSections)
        if (heading == section.heading)
            return &section;
    return nullptr;
}

}  // namespace

// Leaves out the comments, unknown keys and section lines, so a difference in those alone does not
// make SettingsKeeper write the file. They still go along whenever a value has changed.
bool KeptSettings::SameValues(const KeptSettings& other) const
{
    return effectsVolume == other.effectsVolume && musicVolume == other.musicVolume &&
           nearCamera == other.nearCamera && startup.rendererIndex == other.startup.rendererIndex &&
           startup.resolutionIndex == other.startup.resolutionIndex && startup.windowed == other.startup.windowed &&
           maxFps == other.maxFps && renderScale == other.renderScale;
}

namespace {

// A line of a section of its own, kept and read by the section.
void ReadSectionLine(const Section& section, std::string_view line, int number, SettingsReading& reading)
{
    (reading.settings.*section.lines).emplace_back(line);
    // The line has been kept before it is judged, so headings, blank lines, comments and even
    // lines with a problem return to their places when the file is written.
    if (IsSectionHeading(line) || line.empty() || line.front() == '#' || line.front() == ';')
        return;
    // Only the first '=' divides the line; any later one belongs to the value.
    const size_t equals = line.find('=');
    std::string problem;
    if (equals == std::string_view::npos)
        problem = "'" + Shown(line) + "' is not '" + std::string(section.lineForm) + "'";
    else
        section.read(reading.settings, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), problem);
    if (!problem.empty())
        reading.problems.push_back("line " + std::to_string(number) + " of " + std::string(section.heading) + ": " +
                                   problem);
}

}  // namespace

SettingsReading ReadSettingsText(std::string_view text)
{
    SettingsReading reading;
    const KeptSettings defaults;
    int notKeyValue = 0;
    int firstNotKeyValue = 0;
    int number = 0;
    const Section* section = nullptr;  // the section of its own being read
    for (const std::string_view raw : TextLines(text)) {
        ++number;
        const std::string_view line = LineText(raw);
        // An unknown heading gives null, which ends the section before it. The heading itself then
        // falls through to the checks below and is counted as not being 'key = value'.
        if (IsSectionHeading(line))
            section = FindSection(line);
        // Comes before the tests for blank lines and comments, because a section keeps those
        // itself.
        if (section) {
            ReadSectionLine(*section, line, number, reading);
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '#' || line.front() == ';') {
            // The player's comments are written back; the game's own heading
            // is written anew.
            if (line != kHeading)
                reading.settings.otherLines.emplace_back(line);
            continue;
        }
        const size_t equals = line.find('=');
        // Without an '=' the whole line stands in as the name; the next test refuses it in any
        // case.
        const std::string_view name = equals == std::string_view::npos ? line : Trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || !IsKeyName(name) || line.find('\0') != std::string_view::npos) {
            if (notKeyValue++ == 0)
                firstNotKeyValue = number;
            continue;
        }
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (const OptionalKey* optional = FindOptionalKey(name)) {
            int read = 0;
            if (optional->read(value, read)) {
                optional->value(reading.settings) = read;
            } else {
                // The last line for a key decides: "max_fps = 60" followed by a value that cannot
                // be read leaves no value, not 60.
                optional->value(reading.settings).reset();
                reading.problems.push_back("line " + std::to_string(number) + ": " + optional->name + " = '" +
                                           Shown(value) + "' is not " + optional->takes + "; the default holds");
            }
            continue;
        }
        const SettingKey* key = FindKey(name);
        if (!key) {
            // Kept whole, so that saving does not lose what this program does not know.
            reading.settings.otherLines.emplace_back(line);
            continue;
        }
        // A refused value also undoes an earlier good line for the same key, so that the message
        // about the default holds true.
        if (!key->read(value, reading.settings)) {
            key->read(key->write(defaults), reading.settings);  // back to the default
            reading.problems.push_back("line " + std::to_string(number) + ": " + key->name + " = '" + Shown(value) +
                                       "' is not " + key->takes + "; " + key->name + " stays " + key->write(defaults));
        }
    }
    if (notKeyValue > 0)
        reading.problems.push_back(std::to_string(notKeyValue) + (notKeyValue == 1 ? " line is" : " lines are") +
                                   " not 'key = value' (the first is line " + std::to_string(firstNotKeyValue) +
                                   ") and " + (notKeyValue == 1 ? "was" : "were") + " ignored");
    return reading;
}

std::string SettingsText(const KeptSettings& settings)
{
    std::string text = std::string(kHeading) + "\n";
    // Every one of these keys is written, defaults included, so that a player finds them all in
    // the file.
    for (const SettingKey& key : kKeys)
        text += std::string(key.name) + " = " + key.write(settings) + "\n";
    // OptionalKey::value needs settings it may change, and these are const, so it works on a copy.
    KeptSettings copy = settings;
    for (const OptionalKey& key : kOptionalKeys)
        if (const std::optional<int>& value = key.value(copy))
            text += std::string(key.name) + " = " + key.write(*value) + "\n";
    // Comments and unknown keys follow the known keys in the order they were read. They must come
    // before the sections, because a line after a section's heading would be read as part of that
    // section.
    for (const std::string& line : settings.otherLines)
        text += line + "\n";
    for (const Section& section : kSections) {
        const std::vector<std::string>& lines = settings.*section.lines;
        // Kept lines begin with the section's heading, so no lines means the file had no such
        // section, and one is made from the values in force.
        if (lines.empty())
            text += "\n" + section.write(settings);
        // Kept lines go out without an added blank line, so saving again and again does not make
        // the file grow.
        for (const std::string& line : lines)
            text += line + "\n";
    }
    return text;
}
