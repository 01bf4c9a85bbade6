// Where the program finds its renderer plug-ins and its game data. Beside
// the executable comes first (the build folder's layout); then the folders
// where an install put them, found from the executable's own folder, so an
// installed tree works wherever it is moved. The working directory plays no
// part in the search.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The folders that may hold the renderer plug-ins, in the order to try them:
// the executable's folder, then the install's plug-in folder.
std::vector<std::filesystem::path> PluginFolders(const std::filesystem::path& exeFolder);

// The folders that may be the data folder, in the order to try them: data/
// beside the executable, the executable's folder, the install's data folder.
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& exeFolder);

// A data folder is one that holds the textures folder, without which the
// game cannot start (a missing level file is shown by the game itself).
bool IsDataFolder(const std::filesystem::path& folder);

// The first candidate that is a data folder; nullopt when none is.
std::optional<std::filesystem::path> FindDataFolder(const std::vector<std::filesystem::path>& candidates);

// The folders for a message: "a, b, c".
std::string FolderList(const std::vector<std::filesystem::path>& folders);
