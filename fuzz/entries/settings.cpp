// settings.ini, as the settings keeper reads it at start.
#include "app/saved/settings_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::settings(const uint8_t* data, size_t size)
{
    const SettingsReading reading = ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    const KeptSettings& s = reading.settings;
    FuzzRequire(s.effectsVolume >= 0 && s.effectsVolume <= 100 && s.musicVolume >= 0 && s.musicVolume <= 100,
                "the volumes read are within 0..100");
    const SettingsReading again = ReadSettingsText(SettingsText(s));
    FuzzRequire(again.problems.empty() && again.settings.SameValues(s) && again.settings.otherLines == s.otherLines,
                "settings written back read the same, without problems");
}
