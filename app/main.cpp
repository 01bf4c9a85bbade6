// Program entry: command line, setup window, renderer plug-in, main window,
// Engine, message loop and the ordered shutdown.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "app/page.h"
#include "app/plugin/frame_options.h"
#include "app/plugin/install_layout.h"
#include "app/plugin/renderer_plugin.h"
#include "app/saved/best_scores.h"
#include "app/saved/printable_text.h"
#include "app/saved/user_folders.h"
#include "app/session.h"
#include "app/setup/setup_dialog.h"
#include "plugins/common/resolution.h"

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

// With VORNA_CLOCK_REPORT set (tests, benchmarks): the game clock beside
// the real time its frames took, on stderr.
void ReportClock(const Engine& engine)
{
    const char* wanted = std::getenv("VORNA_CLOCK_REPORT");
    if (!wanted || !*wanted || std::strcmp(wanted, "0") == 0)
        return;
    std::fprintf(stderr, "vorna: clock: game %.6f s, real %.6f s\n", engine.GameTime(),
                 engine.RealSecondsOfFrames());
}

// The command line's frame choices over those of settings.ini.
FrameChoices FrameChoicesOf(const LaunchOptions& options, const Session& session)
{
    const KeptSettings& kept = session.settings.settings();
    FrameChoices choices;
    choices.maxFps = options.maxFps ? options.maxFps : kept.maxFps;
    choices.renderScale = options.renderScale ? options.renderScale : kept.renderScale;
    choices.fixedStep = options.fixedStep.has_value();
    return choices;
}

// What a run keeps from the command line to the shutdown.
struct Run {
    LaunchOptions options;
    Session session;
    LoopControl control;
    StartupSettings settings;
    fs::path exeFolder;
    SDL_Window* window = nullptr;
    std::unique_ptr<Engine> engine;
};

// Window, Engine and session, with the plug-in loaded. An exit code on
// failure.
std::optional<int> OpenEngine(Run& run)
{
    const StartupSettings& settings = run.settings;
    const Resolution res = kResolutions[settings.resolutionIndex];
    const bool opengl = settings.rendererIndex == kOpenGLRenderer;
    run.window = CreateMainWindow(res.width, res.height, settings.windowed, opengl);
    if (!run.window) {
        std::fprintf(stderr, "vorna: cannot create the main window: %s\n", SDL_GetError());
        ShowFailure("Cannot Initalize Game Engine!");
        return kExitFailure;
    }
    SetWindowIconFromFile(run.window, "resources\\icon.bmp");
    gfx.GFXActivate();  // showing the window activates it
    if (gfx.GFXSetFrameOptions) {
        const GfxFrameOptions frames = ChooseFrameOptions(FrameChoicesOf(run.options, run.session),
                                                          DisplayOf(run.window), res.width, res.height);
        gfx.GFXSetFrameOptions(&frames);
    }

    run.engine = std::make_unique<Engine>();
    ConfigureEngine(run.options, run.session, *run.engine);
    if (!run.engine->Init(run.window, settings.resolutionIndex, settings.windowed)) {
        ShowFailure("Cannot Initalize Game Engine!");
        run.engine.reset();  // before SDL goes, as the loop's end does
        return kExitFailure;
    }
    StartSession(run.session, *run.engine, run.window, settings, VORNA_VERSION, run.control);
    return std::nullopt;
}

// The ordered shutdown after the message loop. Returns `code`.
int CloseEngine(Run& run, int code)
{
    ReportClock(*run.engine);
    EndSession(run.session);
    run.engine->Shutdown();
    UnloadRendererPlugin();
    run.engine.reset();
    SDL_DestroyWindow(run.window);
    run.window = nullptr;
    return code;
}

// Enters the data folder and takes the start choices of the command line
// and the kept settings. An exit code on failure.
std::optional<int> PrepareRun(Run& run)
{
    run.exeFolder = ExecutableFolder();
    if (const std::optional<int> failed = EnterDataFolder(run.options, run.exeFolder, run.control))
        return failed;
    run.settings = StartupChoices(run.options, run.session);
    return std::nullopt;
}

// Loads the chosen plug-in. An exit code on failure.
std::optional<int> LoadChosenRenderer(Run& run)
{
    if (!IsValidResolutionIndex(run.settings.resolutionIndex))
        run.settings.resolutionIndex = 0;
    std::string error;
    const std::string pluginPath = PluginPath(run.options, run.settings.rendererIndex, run.exeFolder, error);
    if (pluginPath.empty() || !LoadRendererPlugin(pluginPath, error)) {
        if (!error.empty())
            std::fprintf(stderr, "vorna: %s\n", error.c_str());
        ShowFailure("Cannot Load Graphics DLL");
        return kExitFailure;
    }
    return std::nullopt;
}

#if !defined(__EMSCRIPTEN__)
int RunGame(Run& run)
{
    if (const std::optional<int> failed = PrepareRun(run))
        return *failed;
    if (!run.options.noSetup) {
        const int outcome = RunSetupDialog(run.settings);
        if (outcome == 0)
            return kExitOk;
        if (outcome == 1)
            KeepSetupChoices(run.session, run.settings);
    }
    if (const std::optional<int> failed = LoadChosenRenderer(run))
        return *failed;
    if (const std::optional<int> failed = OpenEngine(run))
        return *failed;
    return CloseEngine(run, RunMainLoop(*run.engine, run.control));
}
#else
// In the page nothing blocks: the setup form answers later, and the message
// loop runs a turn on each of the browser's frames.
void EndRunInPage(int code)
{
    CheckLeaksBeforeDriversUnload();
    SDL_Quit();
    EndPage(code);
}

void PlayInPage(Run& run)
{
    std::optional<int> failed = LoadChosenRenderer(run);
    if (!failed)
        failed = OpenEngine(run);
    if (failed) {
        EndRunInPage(*failed);
        return;
    }
    RunLoopInPage(*run.engine, run.control, [&run](int code) { EndRunInPage(CloseEngine(run, code)); });
}

void RunGameInPage(Run& run)
{
    if (const std::optional<int> failed = PrepareRun(run)) {
        EndRunInPage(*failed);
        return;
    }
    if (run.options.noSetup) {
        PlayInPage(run);
        return;
    }
    ShowSetupInPage(run.settings, [&run](int outcome, const StartupSettings& chosen) {
        if (outcome == 0) {
            EndRunInPage(kExitOk);
            return;
        }
        run.settings = chosen;
        KeepSetupChoices(run.session, run.settings);
        PlayInPage(run);
    });
}
#endif

// Everything before the data folder: the command line, the session and
// SDL. An exit code when the program ends here.
std::optional<int> BeginRun(Run& run, int argc, char** argv)
{
    LaunchOptions& options = run.options;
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

    LoopControl& control = run.control;
    control.frameLimit = options.frames;
    control.screenshots = options.screenshots;
    control.unattended = IsUnattended(options);
    if (!options.scriptFile.empty() && !LoadKeyScript(options.scriptFile, control.script, error)) {
        std::fprintf(stderr, "vorna: %s\n", error.c_str());
        return kExitUsage;
    }
    if (!PrepareSession(options, VORNA_VERSION, run.session, control, error)) {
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
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    auto run = std::make_unique<Run>();
    if (const std::optional<int> ended = BeginRun(*run, argc, argv)) {
        EndPage(*ended);
        return *ended;
    }
#if defined(__EMSCRIPTEN__)
    // The run outlives main, which returns to the browser.
    RunGameInPage(*run.release());
    return kExitOk;
#else
    const int code = RunGame(*run);
    CheckLeaksBeforeDriversUnload();
    SDL_Quit();
    return code;
#endif
}
