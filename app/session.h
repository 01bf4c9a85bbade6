// What one run keeps of the player's beyond the game itself: the kept
// settings, best scores, a replay being recorded or played, and the virtual
// controller of unattended runs. The program entry calls these around the
// start-up steps and the message loop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/keys/replay_file.h"
#include "app/keys/replay_recorder.h"
#include "app/saved/kept_settings.h"
#include "app/startup_settings.h"

class Engine;
struct LoopControl;
struct SDL_Window;

struct Session {
    SettingsKeeper settings;
    std::optional<Replay> replay;  // when playing one
    ReplayRecorder recorder;
    bool recording = false;
};

// Before SDL starts: reads the replay, opens the recording and reads the
// virtual controller's script, filling `control`. False with `error` (a bad
// command line: exit code 2).
bool PrepareSession(const LaunchOptions& options, std::string_view version, Session& session, LoopControl& control,
                    std::string& error);

// Before the setup window: the kept settings read, then a replay's and the
// command line's choices over them. What the setup window starts from.
StartupSettings StartupChoices(const LaunchOptions& options, Session& session);

// The setup window's choices after Start, to keep.
void KeepSetupChoices(Session& session, const StartupSettings& choices);

// Before Engine::Init: the fixed step and the seed of the command line or
// of the replay.
void ConfigureEngine(const LaunchOptions& options, const Session& session, Engine& engine);

// Once the Engine runs: its window, its volumes and camera, the fate of
// finished games and the start of the recording.
void StartSession(Session& session, Engine& engine, SDL_Window* window, const StartupSettings& settings,
                  std::string_view version, LoopControl& control);

// After the loop: what changed is written, controllers are closed.
void EndSession(Session& session);
