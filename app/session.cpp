/*
 * Takes one run from its command line to its end, with a Session shared by the steps.
 * PrepareSession has to come first, because the later steps branch on whether it has set
 * session.replay. A replay supplies its own seed, volumes, camera and continue point, and turns
 * off the keeping of choices, settings and progress. LoopControl receives pointers into the
 * Session, which must therefore stay in place for as long as they are used.
 */
#include "app/session.h"

#include "app/saved/best_scores.h"
#include "app/engine.h"
#include "app/keys/game_controller.h"
#include "app/main_loop.h"
#include "app/saved/printable_text.h"
#include "app/saved/progress_file.h"
#include "app/saved/stored_file.h"
#include "app/saved/user_folders.h"
#include "app/window_mode.h"
#include "frontend/help_panel.h"
#include "game/game_world.h"
#include "kernel/object_registry.h"
#include "plugins/common/plain_file.h"
#include "plugins/common/resolution.h"

namespace {

// The game world's progress function: the player's file follows it.
void KeepProgress(int levelNumber, int score)
{
    SaveProgress(ProgressFilePath(), ContinuePoint{levelNumber, score});
}

// A frame's line is some 30 bytes: this holds days of play.
constexpr size_t kLargestReplay = size_t{256} << 20;

bool LoadReplay(const std::string& path, std::string_view version, Replay& replay, std::string& error)
{
    std::string text;
    std::string why;
    const std::string shown = PrintableText(path, 200);
    // The default limit of 1 MiB would hold only some 35,000 lines of 30 bytes, about ten minutes
    // at 60 frames a second, hence the larger one.
    if (ReadStoredFile(path, text, why, kLargestReplay) != StoredFileRead::Read) {
        // A missing file comes back without a reason, so the colon is left out then.
        error = "--replay: cannot read '" + shown + "'" + (why.empty() ? "" : ": " + why);
        return false;
    }
    ReplayReading reading = ReadReplayText(text, version);
    if (reading.outcome != ReplayReading::Read) {
        error = "--replay: " + shown + " cannot be played: " + reading.error;
        return false;
    }
    // A replay with a lost part is still played; the loss is only told on stderr.
    if (!reading.lost.empty())
        std::fprintf(stderr, "vorna: --replay: %s: %s\n", shown.c_str(), reading.lost.c_str());
    replay = std::move(reading.replay);
    return true;
}

}  // namespace

bool PrepareSession(const LaunchOptions& options, std::string_view version, Session& session, LoopControl& control,
                    std::string& error)
{
    if (!options.replayFile.empty()) {
        Replay replay;
        if (!LoadReplay(options.replayFile, version, replay, error))
            return false;
        // Moved into the session before its address is taken: control.replayFrameMs has to point
        // into the lasting object, not into the local one.
        session.replay = std::move(replay);
        control.script = session.replay->keys;
        control.replayFrameMs = &session.replay->frameMs;
    }
    // The paths are tried before the run begins, so that one that cannot be written ends it here
    // rather than when the picture is due.
    for (const ScreenshotRequest& shot : options.screenshots) {
        std::string why;
        if (!CanCreatePlainFile(shot.path, why)) {
            error = "--screenshot: cannot write '" + PrintableText(shot.path, 200) + "': " + why;
            return false;
        }
    }
    // Opened after the replay has been read and the screenshot paths tried, so a failure there
    // returns before the recording is touched.
    if (!options.recordFile.empty()) {
        if (!session.recorder.Open(options.recordFile, error))
            return false;
        session.recording = true;
        control.recorder = &session.recorder;
    }
    return LoadVirtualControllerScript(control.controllerSteps, error);
}

// Later sources win: kept settings, then the replay's resolution, then the command line. With
// resolution index 0 kept, 2 in the replay and 1 on the command line, the result is 1.
StartupSettings StartupChoices(const LaunchOptions& options, Session& session)
{
    // Must precede the rest, which reads the controller roles and start-up choices out of the
    // loaded settings.
    session.settings.Load();
    SetControllerRoles(session.settings.settings().buttons);
    LoadControllerMappings({ControllerMappingsFilePath()});
    StartupSettings choices = session.settings.settings().startup;
    if (session.replay)
        choices.resolutionIndex = session.replay->resolutionIndex;
    if (options.rendererIndex)
        choices.rendererIndex = *options.rendererIndex;
    if (options.resolutionIndex)
        choices.resolutionIndex = *options.resolutionIndex;
    // The command line can only switch this on; without the option the kept choice holds.
    if (options.windowed)
        choices.windowed = true;
    return choices;
}

void KeepSetupChoices(Session& session, const StartupSettings& choices)
{
    // During a replay the choices may carry its resolution, which must not replace the player's
    // own.
    if (!session.replay)
        session.settings.KeepStartupChoices(choices);
}

void ConfigureEngine(const LaunchOptions& options, const Session& session, Engine& engine)
{
    if (options.fixedStep)
        engine.SetFixedStep(*options.fixedStep);
    if (options.seed)
        engine.SetRandomSeed(*options.seed);
    if (!options.levelsFile.empty())
        engine.SetLevelFile(options.levelsFile);
    // Set after the command line's seed so that the replay's wins; its keys belong to the game
    // that this seed produced.
    if (session.replay)
        engine.SetRandomSeed(session.replay->seed);
}

void StartSession(Session& session, Engine& engine, SDL_Window* window, const StartupSettings& settings,
                  std::string_view version, LoopControl& control)
{
    // The index must lie within kResolutions.
    const Resolution res = kResolutions[settings.resolutionIndex];
    UseGameWindow(window, res.width, res.height, settings.rendererIndex == kOpenGLRenderer);

    session.settings.ApplyToGame();
    SetHelpKeyLines(session.settings.settings().keys.HelpLines());
    // Gathers the state the game starts from, whichever branch fills it; the world's continue
    // point and the recording's start are both taken from it.
    Replay start;
    if (session.replay) {
        // The replay's own start, and nothing of the player's is changed.
        start = *session.replay;
        // Has to follow ApplyToGame, so that the replay's values replace the player's.
        SetGameVolumesAndCamera(start.effectsVolume, start.musicVolume, start.nearCamera);
        session.settings.SetWriting(false);
        ReplayFinishedGames(&session.replay->ranks);
    } else {
        const KeptSettings& kept = session.settings.settings();
        start.effectsVolume = kept.effectsVolume;
        start.musicVolume = kept.musicVolume;
        start.nearCamera = kept.nearCamera;
        const ContinuePoint keptGame = LoadProgress(ProgressFilePath());
        start.continueLevel = keptGame.levelNumber;
        start.continueScore = keptGame.score;
        // Null when nothing is recorded.
        RecordFinishedGamesIn(session.recording ? &session.recorder : nullptr);
        control.settings = &session.settings;
        control.keys = &kept.keys;
    }
    if (GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot)) {
        world->SetFinishedFunction(FinishedGameRank);
        world->SetContinuePoint(start.continueLevel, start.continueScore);
        // Left unset for a replay, whose levels and scores would otherwise be saved over the
        // player's progress.
        if (!session.replay)
            world->SetProgressFunction(KeepProgress);
    }
    if (session.recording) {
        // The seed and resolution come from the running game, not from `start`: when a replay is
        // itself recorded, the command line may have changed its resolution.
        start.seed = engine.RandomSeed();
        start.resolutionIndex = settings.resolutionIndex;
        session.recorder.Start(start, version);
    }
}

void EndSession(Session& session)
{
    if (GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot))
        world->LeaveGame();
    // Matches the SetWriting(false) of StartSession: a replay leaves the kept settings alone.
    if (!session.replay)
        session.settings.AtQuit();
    CloseGameControllers();
}
