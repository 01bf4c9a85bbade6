// Program entry: command line, setup window, renderer plug-in, main window,
// Engine, message loop and the ordered shutdown.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/engine.h"
#include "app/keys/key_script.h"
#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/plugin/install_layout.h"
#include "app/plugin/renderer_plugin.h"
#include "app/resolution.h"
#include "app/saved/best_scores.h"
#include "app/saved/printable_text.h"
#include "app/saved/user_folders.h"
#include "app/session.h"
#include "app/setup/setup_dialog.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

fs::path ExecutableFolder()
{
    char* base = SDL_GetBasePath();
    std::error_code ec;
    fs::path folder = base ? fs::path(base) : fs::current_path(ec);
    SDL_free(base);
    return folder;
}

// The longest folder list a message shows.
constexpr size_t kLongestFolderList = 1000;

// The data folder: --data as given, else the first folder of the search
// (install_layout.h) that holds the data. An exit code when there is none.
std::optional<int> ChooseDataFolder(const LaunchOptions& options, const fs::path& exeFolder, fs::path& folder)
{
    std::error_code ec;
    if (!options.dataDir.empty()) {
        folder = fs::absolute(options.dataDir, ec);
        if (!ec && fs::is_directory(folder, ec))
            return std::nullopt;
        std::fprintf(stderr, "vorna: --data: '%s' is not a folder\n", PrintableText(options.dataDir, 200).c_str());
        return kExitUsage;
    }
    const std::vector<fs::path> candidates = DataFolderCandidates(exeFolder);
    if (const std::optional<fs::path> found = FindDataFolder(candidates)) {
        folder = *found;
        return std::nullopt;
    }
    const std::string message = "Cannot find the game data (a folder holding textures/). Looked in: " +
                                PrintableText(FolderList(candidates), kLongestFolderList) +
                                ". Name the data folder with --data DIR.";
    ShowFailure(message.c_str());
    return kExitFailure;
}

// The plug-in file to load: --plugin with a folder as given; a plug-in
// named without one, by --plugin or by the renderer choice, is looked for
// beside the executable and then in the install's plug-in folder. Empty
// when there is no such file; `error` then says where it was looked for
// (and stays empty for a renderer index that names no plug-in).
std::string PluginPath(const LaunchOptions& options, int rendererIndex, const fs::path& exeFolder, std::string& error)
{
    const std::string& file = options.pluginFile;
    if (file.find('/') != std::string::npos)
        return file;  // made absolute from the start folder (AnchorPlayersFiles)
    const char* name = file.empty() ? RendererPluginFileName(rendererIndex) : file.c_str();
    if (!name)
        return std::string();
    const std::vector<fs::path> folders = PluginFolders(exeFolder);
    const std::string path = FindRendererPlugin(name, folders);
    if (path.empty())
        error = "cannot find the plug-in " + PrintableText(name) + "; looked in: " +
                PrintableText(FolderList(folders), kLongestFolderList);
    return path;
}

// Destroying the last OpenGL window (the game's or the setup window's) or
// quitting SDL unloads the OpenGL driver, and leaks inside its libraries can
// then no longer be told apart from the game's own. Sanitizer builds keep the
// driver loaded until the end and check for leaks just before SDL quits.
void KeepGLDriverForLeakCheck()
{
#if defined(__SANITIZE_ADDRESS__)
    SDL_GL_LoadLibrary(nullptr);  // a failure only means there is no OpenGL
#endif
}

void CheckLeaksBeforeDriversUnload()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

// Files named on the command line are the player's, relative to the folder
// the game was started from; the data folder becomes the working directory
// later. False with `error` when the level file is no file.
bool AnchorPlayersFiles(LaunchOptions& options, std::string& error)
{
    std::error_code ec;
    if (options.pluginFile.find('/') != std::string::npos)
        options.pluginFile = fs::absolute(options.pluginFile, ec).string();
    if (!options.levelsFile.empty()) {
        const std::string shown = PrintableText(options.levelsFile, 200);
        options.levelsFile = fs::absolute(options.levelsFile, ec).string();
        if (ec || !fs::is_regular_file(options.levelsFile, ec)) {
            error = "--levels: '" + shown + "' is not a file";
            return false;
        }
    }
    return true;
}

bool IsUnattended(const LaunchOptions& options)
{
    return options.frames > 0 || !options.scriptFile.empty() || options.fixedStep.has_value();
}

// Makes the data folder the working directory; screenshot paths given
// relative to the old one are made absolute first. An exit code on failure.
std::optional<int> EnterDataFolder(const LaunchOptions& options, const fs::path& exeFolder, LoopControl& control)
{
    fs::path dataFolder;
    if (const std::optional<int> failed = ChooseDataFolder(options, exeFolder, dataFolder))
        return failed;
    for (ScreenshotRequest& shot : control.screenshots)
        shot.path = fs::absolute(shot.path).string();
    std::error_code ec;
    fs::current_path(dataFolder, ec);
    if (ec) {
        std::fprintf(stderr, "vorna: cannot enter data folder %s: %s\n", dataFolder.c_str(), ec.message().c_str());
        return kExitFailure;
    }
    return std::nullopt;
}

// Window, Engine, message loop and the ordered shutdown, with the plug-in
// loaded. Returns the exit code.
int RunEngine(const LaunchOptions& options, const StartupSettings& settings, Session& session, LoopControl& control)
{
    const Resolution res = kResolutions[settings.resolutionIndex];
    SDL_Window* window = CreateMainWindow(res.width, res.height, settings.windowed, settings.rendererIndex == 1);
    if (!window) {
        std::fprintf(stderr, "vorna: cannot create the main window: %s\n", SDL_GetError());
        ShowFailure("Cannot Initalize Game Engine!");
        return kExitFailure;
    }
    SetWindowIconFromFile(window, "resources\\icon.bmp");
    gfx.GFXActivate();  // showing the window activates it

    auto engine = std::make_unique<Engine>();
    ConfigureEngine(options, session, *engine);
    if (!engine->Init(window, settings.resolutionIndex, settings.windowed)) {
        ShowFailure("Cannot Initalize Game Engine!");
        return kExitFailure;
    }

    StartSession(session, *engine, window, settings, VORNA_VERSION, control);
    const int code = RunMainLoop(*engine, control);
    EndSession(session);
    engine->Shutdown();
    UnloadRendererPlugin();
    engine.reset();
    SDL_DestroyWindow(window);
    return code;
}

int RunGame(const LaunchOptions& options, Session& session, LoopControl& control)
{
    const fs::path exeFolder = ExecutableFolder();
    if (const std::optional<int> failed = EnterDataFolder(options, exeFolder, control))
        return *failed;

    StartupSettings settings = StartupChoices(options, session);
    if (!options.noSetup) {
        const int outcome = RunSetupDialog(settings);
        if (outcome == 0)
            return kExitOk;
        if (outcome == 1)
            KeepSetupChoices(session, settings);
    }
    if (!IsValidResolutionIndex(settings.resolutionIndex))
        settings.resolutionIndex = 0;

    std::string error;
    const std::string pluginPath = PluginPath(options, settings.rendererIndex, exeFolder, error);
    if (pluginPath.empty() || !LoadRendererPlugin(pluginPath, error)) {
        if (!error.empty())
            std::fprintf(stderr, "vorna: %s\n", error.c_str());
        ShowFailure("Cannot Load Graphics DLL");
        return kExitFailure;
    }
    return RunEngine(options, settings, session, control);
}

}  // namespace

int main(int argc, char** argv)
{
    LaunchOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error) || !AnchorPlayersFiles(options, error)) {
        std::fprintf(stderr, "vorna: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(CommandLineUsage(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("vorna %s\n", VORNA_VERSION);
        return kExitOk;
    }
    if (options.scores) {
        return PrintBestScores(ScoresFilePath()) ? kExitOk : kExitFailure;
    }

    LoopControl control;
    control.frameLimit = options.frames;
    control.screenshots = options.screenshots;
    control.unattended = IsUnattended(options);
    if (!options.scriptFile.empty() && !LoadKeyScript(options.scriptFile, control.script, error)) {
        std::fprintf(stderr, "vorna: %s\n", error.c_str());
        return kExitUsage;
    }
    Session session;
    if (!PrepareSession(options, VORNA_VERSION, session, control, error)) {
        std::fprintf(stderr, "vorna: %s\n", error.c_str());
        return kExitUsage;
    }
    SetMessageBoxesEnabled(!control.unattended);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vorna: cannot start SDL video: %s\n", SDL_GetError());
        return kExitFailure;
    }
    // Without controller support the game runs on the keyboard alone.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    KeepGLDriverForLeakCheck();
    const int code = RunGame(options, session, control);
    CheckLeaksBeforeDriversUnload();
    SDL_Quit();
    return code;
}
