/*
 * Keeps the settings file, the setup window's choices and the running game in step. SettingsKeeper
 * compares the values in force with those last read or tried, and writes only when they differ.
 * LoadFrom comes first, since it sets the path and both copies. ApplyToGame must run before the
 * first AfterFrame or AtQuit, or the game's own values would replace the loaded ones.
 */
#include "app/saved/kept_settings.h"

#include <cstdio>

#include "app/saved/stored_file.h"
#include "app/saved/user_folders.h"
#include "audio/sound_system.h"
#include "frontend/input_task.h"
#include "frontend/notice_line.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"

namespace {

bool IsSetupPage(FrontEndMode mode)
{
    return mode == SetupSound || mode == SetupMusic || mode == SetupCamera;
}

}  // namespace

void SettingsKeeper::Load()
{
    LoadFrom(SettingsFilePath());
}

void SettingsKeeper::LoadFrom(const std::string& file)
{
    path = file;
    current = KeptSettings();
    std::string text;
    std::string error;
    // An empty path counts as a missing file here; SaveIfChanged reports it once there is
    // something to write.
    const StoredFileRead read = path.empty() ? StoredFileRead::Missing : ReadStoredFile(path, text, error);
    if (read == StoredFileRead::Failed) {
        std::fprintf(stderr, "vorna: cannot read the settings file %s (%s); the defaults hold\n", path.c_str(),
                     error.c_str());
        PostNotice("The settings could not be read: the defaults hold");
    }
    if (read == StoredFileRead::Read) {
        const SettingsReading reading = ReadSettingsText(text);
        for (const std::string& problem : reading.problems)
            std::fprintf(stderr, "vorna: settings file %s: %s\n", path.c_str(), problem.c_str());
        if (!reading.problems.empty())
            PostNotice("settings.ini: " + std::to_string(reading.problems.size()) +
                       (reading.problems.size() == 1 ? " line was" : " lines were") + " not understood");
        current = reading.settings;
    }
    // With both copies equal, loading alone causes no write, even after damaged lines.
    saved = current;
}

void SettingsKeeper::KeepStartupChoices(const StartupSettings& choices)
{
    current.startup = choices;
    SaveIfChanged();
}

void SetGameVolumesAndCamera(int effectsVolume, int musicVolume, bool nearCamera)
{
    if (SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot)) {
        // TakeFromGame reads these two fields back, so they must hold the new volumes whatever the
        // setters do.
        sound->effectsVolume = effectsVolume;
        sound->musicVolume = musicVolume;
        sound->SetEffectsVolume(effectsVolume);
        sound->SetMusicVolume(musicVolume);
    }
    if (CameraTask* camera = ObjectRegistry::Get<CameraTask>(CameraTaskSlot))
        camera->SetNearCamera(nearCamera);
}

void SettingsKeeper::ApplyToGame() const
{
    SetGameVolumesAndCamera(current.effectsVolume, current.musicVolume, current.nearCamera);
}

void SettingsKeeper::TakeFromGame()
{
    // Without a sound system or a camera the values already in current stand.
    if (const SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot)) {
        current.effectsVolume = sound->effectsVolume;
        current.musicVolume = sound->musicVolume;
    }
    if (const CameraTask* camera = ObjectRegistry::Get<CameraTask>(CameraTaskSlot))
        current.nearCamera = camera->IsNearCamera();
}

void SettingsKeeper::AfterFrame()
{
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    // While a setup page is open nothing is taken, so a volume moved from 40 to 70 in steps is
    // written once, on leaving the page.
    if (input && IsSetupPage(input->mode()))
        return;
    TakeFromGame();
    SaveIfChanged();
}

void SettingsKeeper::AtQuit()
{
    // The page is not asked about here, so that quitting from a setup page still keeps its
    // changes.
    TakeFromGame();
    SaveIfChanged();
}

void SettingsKeeper::SaveIfChanged()
{
    // With writing off, saved is left alone too, so a change stays pending until writing is on
    // again.
    if (!writing || current.SameValues(saved))
        return;
    // Tried once per change: a file that cannot be written is not tried
    // again, nor reported again, until something else changes.
    saved = current;
    std::string error;
    if (path.empty())
        std::fprintf(stderr, "vorna: the settings are not kept: no home folder is known\n");
    else if (!WriteFileAtomically(path, SettingsText(current), error)) {
        std::fprintf(stderr, "vorna: cannot save the settings: %s\n", error.c_str());
        PostNotice("The settings could not be saved");
    }
}
