// settings.ini, as the settings keeper reads it at start.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/saved/settings_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

namespace {

// The problems of the sections of their own ("line 3 of [keys]: ..."):
// their lines are kept as the player wrote them, bad ones too, so each
// reading of the file written back says them again.
long SectionProblems(const SettingsReading& reading)
{
    return std::count_if(reading.problems.begin(), reading.problems.end(), [](const std::string& problem) {
        const std::string_view prefix = "line ";
        if (problem.compare(0, prefix.size(), prefix) != 0)
            return false;
        const size_t digits = problem.find_first_not_of("0123456789", prefix.size());
        return digits > prefix.size() && digits != std::string::npos && problem.compare(digits, 5, " of [") == 0;
    });
}

// A section's lines but the blank ones at its end: writing puts a blank
// line before a section it adds, which then reads as the end of the
// section before it.
std::vector<std::string> Kept(std::vector<std::string> lines)
{
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

void fuzz_entry::settings(const uint8_t* data, size_t size)
{
    const SettingsReading reading = ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    const KeptSettings& s = reading.settings;
    FuzzRequire(s.effectsVolume >= 0 && s.effectsVolume <= 100 && s.musicVolume >= 0 && s.musicVolume <= 100,
                "the volumes read are within 0..100");
    const std::string written = SettingsText(s);
    const SettingsReading again = ReadSettingsText(written);
    FuzzRequire(again.settings.SameValues(s) && again.settings.otherLines == s.otherLines &&
                    (s.keysLines.empty() || Kept(again.settings.keysLines) == Kept(s.keysLines)) &&
                    (s.controllerLines.empty() || Kept(again.settings.controllerLines) == Kept(s.controllerLines)),
                "settings written back read the same");
    FuzzRequire(static_cast<long>(again.problems.size()) == SectionProblems(again) &&
                    SectionProblems(again) == SectionProblems(reading),
                "settings written back have no problems but the kept section lines' own");
    // The first writing may add the sections a file lacked; from then on
    // a file written back is the file read.
    const std::string rewritten = SettingsText(again.settings);
    FuzzRequire(SettingsText(ReadSettingsText(rewritten).settings) == rewritten,
                "settings written back again are the same text");
}
