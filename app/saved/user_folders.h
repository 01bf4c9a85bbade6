// Where the player's own files live, by the desktop's base-folder rules:
// settings under $XDG_CONFIG_HOME/vorna (~/.config/vorna), best scores under
// $XDG_DATA_HOME/vorna (~/.local/share/vorna), screenshots in the pictures
// folder that user-dirs.dirs names. Nothing here creates a folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// $HOME, else the home folder of the user's account; empty when neither is
// known (then the game keeps no files).
std::string HomeFolder();

// $XDG_CONFIG_HOME/vorna, or ~/.config/vorna when the variable is unset,
// empty or not an absolute path. Empty when no home is known either.
std::string ConfigFolder();
// $XDG_DATA_HOME/vorna, or ~/.local/share/vorna, by the same rule.
std::string UserDataFolder();

std::string SettingsFilePath();  // ConfigFolder()/settings.ini
std::string ScoresFilePath();    // UserDataFolder()/scores.txt
std::string ProgressFilePath();  // UserDataFolder()/progress.txt
std::string ControllerMappingsFilePath();  // ConfigFolder()/gamecontrollerdb.txt

// The pictures folder that the text of a user-dirs.dirs file assigns
// (XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path; the last
// assignment counts), with $HOME replaced by `home`. Nothing when the text
// assigns none or only a value of another form.
std::optional<std::string> PicturesFolderFromUserDirs(std::string_view text, std::string_view home);

// Folders for screenshots, best first: the pictures folder of
// $XDG_CONFIG_HOME/user-dirs.dirs, ~/Pictures, the user data folder.
std::vector<std::string> ScreenshotFolders();
