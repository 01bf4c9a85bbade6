/*
 * Works out the paths of the player's files from the environment, the user's account and the text
 * of user-dirs.dirs. An empty string means "not known" and is handed on from HomeFolder through
 * BaseFolder and Within to the file paths, so callers must check for it. Nothing is remembered
 * between calls: a change of the environment shows in the next path asked for.
 */
#include "app/saved/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "plugins/common/plain_file.h"

namespace {

constexpr const char* kProgramFolder = "vorna";
constexpr std::string_view kPicturesVariable = "XDG_PICTURES_DIR";
constexpr std::string_view kHomePrefix = "$HOME";
constexpr size_t kLargestUserDirsBytes = size_t{1} << 20;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset and empty variables both come out as "", so the callers need one test for the two.
    return value ? value : "";
}

// A base folder from its variable when that holds an absolute path (the
// rules say to ignore relative ones), else home + `fallback`.
std::string BaseFolder(const char* variable, const char* fallback)
{
    const std::string value = Variable(variable);
    if (!value.empty() && value.front() == '/')
        return value;
    const std::string home = HomeFolder();
    // The fallback brings its own leading slash: "/home/a" and "/.config" make "/home/a/.config".
    return home.empty() ? std::string() : home + fallback;
}

std::string Within(const std::string& folder, const char* name)
{
    // An unknown folder stays unknown; joined as it is, it would turn into "/vorna" at the root of
    // the file system.
    return folder.empty() ? std::string() : folder + "/" + name;
}

// The value of a shell assignment's double-quoted right-hand side, with
// its backslash escapes undone; nothing when it is not one quoted word.
std::optional<std::string> QuotedValue(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"')
        return std::nullopt;
    std::string value;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            // The character after a backslash is taken as it stands, so an escaped quote joins the
            // value instead of ending it.
            value += text[++i];
        } else if (c == '"') {
            const std::string_view rest = text.substr(i + 1);
            // Blanks may follow the closing quote, and so may a '\r', since the caller splits
            // lines at '\n' alone. Anything else, such as a second word, makes the value unusable.
            if (rest.find_first_not_of(" \t\r") != std::string_view::npos)
                return std::nullopt;
            return value;
        } else {
            value += c;
        }
    }
    return std::nullopt;
}

// The text of a small plain file; empty when there is none (a named pipe
// there is never waited on).
std::string ReadSmallFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadPlainFile(path, kLargestUserDirsBytes, bytes, why))
        return std::string();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string HomeFolder()
{
    const std::string home = Variable("HOME");
    if (!home.empty())
        return home;
    // The account record belongs to the C library, so the folder is copied into the returned
    // string at once.
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

std::string ConfigFolder()
{
    return Within(BaseFolder("XDG_CONFIG_HOME", "/.config"), kProgramFolder);
}

std::string UserDataFolder()
{
    return Within(BaseFolder("XDG_DATA_HOME", "/.local/share"), kProgramFolder);
}

std::string SettingsFilePath()
{
    return Within(ConfigFolder(), "settings.ini");
}

std::string ScoresFilePath()
{
    return Within(UserDataFolder(), "scores.txt");
}

std::string ControllerMappingsFilePath()
{
    return Within(ConfigFolder(), "gamecontrollerdb.txt");
}

std::string ProgressFilePath()
{
    return Within(UserDataFolder(), "progress.txt");
}

std::optional<std::string> PicturesFolderFromUserDirs(std::string_view text, std::string_view home)
{
    std::optional<std::string> folder;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a break this lands one past the end of the text, which ends the
        // loop.
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        // The '=' must follow the name directly, so a longer name that starts the same does not
        // match. The second substr cannot throw: it is reached when the line is at least as long
        // as the name.
        if (line.substr(0, kPicturesVariable.size()) != kPicturesVariable ||
            line.substr(kPicturesVariable.size(), 1) != "=")
            continue;
        const std::optional<std::string> value = QuotedValue(line.substr(kPicturesVariable.size() + 1));
        if (!value)
            continue;
        // The prefix must end the value or be followed by a slash. With home "/home/a",
        // "$HOME/Pictures" becomes "/home/a/Pictures", while "$HOMES/x" is passed over.
        if (value->compare(0, kHomePrefix.size(), kHomePrefix) == 0 &&
            (value->size() == kHomePrefix.size() || (*value)[kHomePrefix.size()] == '/')) {
            // Without a known home the assignment is skipped, and a folder found on an earlier
            // line still stands.
            if (!home.empty())
                folder = std::string(home) + value->substr(kHomePrefix.size());
        } else if (!value->empty() && value->front() == '/') {
            folder = *value;
        }
    }
    return folder;
}

std::vector<std::string> ScreenshotFolders()
{
    std::vector<std::string> folders;
    const std::string home = HomeFolder();
    // user-dirs.dirs lies in the base folder itself, not in the program's folder below it, so
    // ConfigFolder() would be the wrong place to look.
    const std::string userDirs = BaseFolder("XDG_CONFIG_HOME", "/.config");
    if (!userDirs.empty())
        if (const std::optional<std::string> pictures =
                PicturesFolderFromUserDirs(ReadSmallFile(userDirs + "/user-dirs.dirs"), home))
            folders.push_back(*pictures);
    // Can repeat the entry before it when user-dirs.dirs names the same folder; the list is not
    // cleared of duplicates.
    if (!home.empty())
        folders.push_back(home + "/Pictures");
    if (const std::string data = UserDataFolder(); !data.empty())
        folders.push_back(data);
    return folders;
}
