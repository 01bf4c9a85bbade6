// The text of settings.ini: the setup page's volumes and camera and the
// setup window's last choices, one "key = value" a line under a comment.
//
//   # Vorna settings, written by the game. ...
//   sound_volume = 50
//   music_volume = 30
//   camera = far
//   renderer = glide
//   resolution = 640x480
//   windowed = no
//   max_fps = 0                 only when the player has written it: a frame
//   render_scale = auto         cap (0: unpaced) and the render scale
//
//   [keys]                      the player's own keys (key_bindings.h)
//   up = Up, W
//   [controller]                the roles of a controller's buttons
//   a = select                  (controller_roles.h)
//
// Reading never fails: a value that is missing, damaged or out of range
// keeps its default, and says so in a problem line. Lines of keys this
// version does not know and comment lines ('#' or ';') are kept as written,
// to be written back after the known keys, and so are the lines of the
// [keys] and [controller] sections, each of which runs to the next
// [heading] (other headings are no "key = value" lines).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/controller_roles.h"
#include "app/keys/key_bindings.h"
#include "app/startup_settings.h"
#include "audio/sound_system.h"

struct KeptSettings {
    int effectsVolume = SoundSystem::kDefaultEffectsVolume;  // 0..100
    int musicVolume = SoundSystem::kDefaultMusicVolume;      // 0..100
    bool nearCamera = false;
    StartupSettings startup;  // renderer, resolution, windowed
    std::optional<int> maxFps;       // frames a second at most, 0 unpaced; none: the display's rate
    std::optional<int> renderScale;  // 1..4 or kRenderScaleAuto; none: 1
    std::vector<std::string> otherLines;  // comments and "key = value" lines of unknown keys
    KeyBindings keys;                     // from the [keys] section
    std::vector<std::string> keysLines;   // of the [keys] section, as written
    ControllerRoles buttons;              // from the [controller] section
    std::vector<std::string> controllerLines;  // of the [controller] section, as written

    // The values, without the kept lines of other keys.
    bool SameValues(const KeptSettings& other) const;
};

struct SettingsReading {
    KeptSettings settings;
    // One line each: what was wrong, and which value holds instead.
    std::vector<std::string> problems;
};

SettingsReading ReadSettingsText(std::string_view text);
std::string SettingsText(const KeptSettings& settings);
