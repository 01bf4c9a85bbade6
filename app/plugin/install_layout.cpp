/*
 * Builds ordered lists of candidate folders from the executable's folder and picks the first that
 * qualifies. Both list builders pass each path through AddOnce, which tidies it by its text alone,
 * so the disk is first touched in IsDataFolder. FindDataFolder relies on its candidates being in
 * order of preference.
 */
#include "app/plugin/install_layout.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The build (cmake/VornaInstallDirs.cmake) gives each install folder as a
// path relative to the install's executable folder.
#if !defined(VORNA_PLUGINDIR_FROM_BINDIR) || !defined(VORNA_GAMEDATADIR_FROM_BINDIR)
#error "the build defines where an install puts the plug-ins and the data"
#endif

constexpr const char* kTexturesFolder = "textures";

// Without "." and ".." steps and without a trailing separator.
fs::path Tidy(const fs::path& path)
{
    const fs::path normal = path.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty file name: /opt/game/bin/../lib/
    // becomes /opt/game/lib/, whose parent is /opt/game/lib. A root such as / stays as it is.
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

void AddOnce(std::vector<fs::path>& folders, const fs::path& folder)
{
    // Compared after tidying, so an install path of "." adds no second copy of the executable's
    // folder.
    const fs::path tidy = Tidy(folder);
    if (std::find(folders.begin(), folders.end(), tidy) == folders.end())
        folders.push_back(tidy);
}

}  // namespace

std::vector<fs::path> PluginFolders(const fs::path& exeFolder)
{
    std::vector<fs::path> folders;
    AddOnce(folders, exeFolder);
    AddOnce(folders, exeFolder / VORNA_PLUGINDIR_FROM_BINDIR);
    return folders;
}

std::vector<fs::path> DataFolderCandidates(const fs::path& exeFolder)
{
    std::vector<fs::path> folders;
    AddOnce(folders, exeFolder / "data");
    AddOnce(folders, exeFolder);
    AddOnce(folders, exeFolder / VORNA_GAMEDATADIR_FROM_BINDIR);
    return folders;
}

bool IsDataFolder(const fs::path& folder)
{
    std::error_code ec;
    // With ec, a path that cannot be examined counts as no data folder instead of throwing.
    return fs::is_directory(folder / kTexturesFolder, ec);
}

std::optional<fs::path> FindDataFolder(const std::vector<fs::path>& candidates)
{
    for (const fs::path& folder : candidates)
        if (IsDataFolder(folder))
            return folder;
    return std::nullopt;
}

std::string FolderList(const std::vector<fs::path>& folders)
{
    std::string list;
    for (const fs::path& folder : folders)
        list += (list.empty() ? "" : ", ") + folder.string();
    return list;
}
