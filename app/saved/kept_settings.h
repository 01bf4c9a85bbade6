// The settings kept from one run to the next (settings.ini): read at start
// before the setup window, given to the game once it runs, and written again
// whenever the player has changed them.
#pragma once

#include <string>

#include "app/saved/settings_file.h"

// Sets the volumes (0..100) of the running game's sound system and its
// camera distance, as the setup page would.
void SetGameVolumesAndCamera(int effectsVolume, int musicVolume, bool nearCamera);

class SettingsKeeper {
public:
    // Reads the settings file. No file gives the defaults quietly; an
    // unreadable file or a damaged value gives one line on stderr each,
    // naming the file, and the default for what could not be read.
    void Load();
    // As Load, from another file (tests).
    void LoadFrom(const std::string& file);

    const KeptSettings& settings() const { return current; }

    // The setup window's choices after Start; written at once when changed.
    void KeepStartupChoices(const StartupSettings& choices);
    // Puts the volumes and the camera into the running game.
    void ApplyToGame() const;
    // After each frame: takes the game's volumes and camera, and writes the
    // file once they differ from it and the setup page has been left.
    void AfterFrame();
    // At the end of the run: writes whatever still differs.
    void AtQuit();
    // Off for replays, which change nothing of the player's.
    void SetWriting(bool on) { writing = on; }

private:
    void TakeFromGame();
    void SaveIfChanged();

    std::string path;
    KeptSettings current;
    KeptSettings saved;  // what the file holds, or the values last tried
    bool writing = true;
};
