// Program entry: command line, setup window, renderer plug-in, main window,
// Engine, message loop and the ordered shutdown.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/best_scores.h"
#include "app/command_line.h"
#include "app/engine.h"
#include "app/key_script.h"
#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/printable_text.h"
#include "app/renderer_plugin.h"
#include "app/resolution.h"
#include "app/session.h"
#include "app/setup_dialog.h"
#include "app/user_folders.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::string ExecutableFolder()
{
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "./";
    SDL_free(base);
    return folder;
}

// The data folder: --data, else data/ beside the executable, else the
// executable's own folder.
bool ChooseDataFolder(const LaunchOptions& options, const std::string& exeFolder, fs::path& folder)
{
    std::error_code ec;
    if (!options.dataDir.empty()) {
        folder = fs::absolute(options.dataDir, ec);
        return !ec && fs::is_directory(folder, ec);
    }
    folder = fs::path(exeFolder) / "data";
    if (!fs::is_directory(folder, ec))
        folder = exeFolder;
    return true;
}

// A plug-in named without a folder is looked for beside the executable.
std::string PluginPath(const LaunchOptions& options, int rendererIndex, const std::string& exeFolder)
{
    if (!options.pluginFile.empty()) {
        if (options.pluginFile.find('/') == std::string::npos)
            return exeFolder + options.pluginFile;
        std::error_code ec;
        return fs::absolute(options.pluginFile, ec).string();
    }
    const char* file = RendererPluginFileName(rendererIndex);
    return file ? exeFolder + file : std::string();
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

bool IsUnattended(const LaunchOptions& options)
{
    return options.frames > 0 || !options.scriptFile.empty() || options.fixedStep.has_value();
}

// Makes the data folder the working directory; screenshot paths given
// relative to the old one are made absolute first. An exit code on failure.
std::optional<int> EnterDataFolder(const LaunchOptions& options, const std::string& exeFolder, LoopControl& control)
{
    fs::path dataFolder;
    if (!ChooseDataFolder(options, exeFolder, dataFolder)) {
        std::fprintf(stderr, "vorna: --data: '%s' is not a folder\n", PrintableText(options.dataDir, 200).c_str());
        return kExitUsage;
    }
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
    const std::string exeFolder = ExecutableFolder();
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
    const std::string pluginPath = PluginPath(options, settings.rendererIndex, exeFolder);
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
    if (!ParseCommandLine(argc, argv, options, error)) {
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
        PrintBestScores(ScoresFilePath());
        return kExitOk;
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
