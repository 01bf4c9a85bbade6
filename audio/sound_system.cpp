#include "audio/sound_system.h"

#include <cstdio>

#include "audio/audio_device.h"
#include "plugins/common/data_path.h"

namespace {

// In the order they are loaded.
struct EffectFile {
    int effect;
    const char* path;
};
constexpr EffectFile kEffectFiles[] = {
    {MenuClickEffect, "sfx\\menuclick.wav"},
    {TagHitEffect, "sfx\\taghit.wav"},
    {ExplodeEffect, "sfx\\explode.wav"},
    {PowerUpEffect, "sfx\\powerup.wav"},
};

}  // namespace

SoundSystem::~SoundSystem()
{
    ReleaseAll();
}

bool SoundSystem::Init(SDL_Window* window)
{
    (void)window;  // SDL's audio needs no window
    ReleaseAll();
    enabled = false;
    effectsVolume = kDefaultEffectsVolume;
    musicVolume = kDefaultMusicVolume;

    if (!audio_device::LibrariesSupported())
        return false;
    if (!audio_device::Open(SoundEffectCount))
        return false;
    deviceOpen = true;

    for (const EffectFile& file : kEffectFiles) {
        effectSamples[file.effect] = audio_device::LoadSample(NativeDataPath(file.path).c_str(), file.effect);
        if (!effectSamples[file.effect]) {
            std::fprintf(stderr, "vorna: sound off: cannot load %s\n", file.path);
            // Off for good, and nothing loaded so far stays behind.
            ReleaseAll();
            return false;
        }
    }

    enabled = true;
    music = nullptr;
    SetEffectsVolume(kDefaultEffectsVolume);
    SetMusicVolume(kDefaultMusicVolume);
    currentTrackNumber = kNoTrack;
    return true;
}

void SoundSystem::Shutdown()
{
    if (!enabled)
        return;
    ReleaseAll();
    enabled = false;
}

void SoundSystem::PlayMusic(int track)
{
    if (!enabled || track == currentTrackNumber)
        return;
    char path[32];
    std::snprintf(path, sizeof path, "Music\\Music%d.xm", track);
    if (music) {
        audio_device::FreeModule(music);
        music = nullptr;
    }
    music = audio_device::LoadModule(NativeDataPath(path).c_str());
    if (!music)
        std::fprintf(stderr, "vorna: no music: cannot load %s\n", path);
    if (music && !audio_device::StartModule(music)) {
        audio_device::FreeModule(music);
        music = nullptr;
    }
    // Recorded even when the file failed to load, so it is not retried.
    currentTrackNumber = track;
}

void SoundSystem::PlayEffect(int effect)
{
    if (!enabled || effect < 0 || effect >= SoundEffectCount)
        return;
    audio_device::PlaySample(effectSamples[effect]);
}

void SoundSystem::SetEffectsVolume(int volume)
{
    if (enabled)
        audio_device::SetSampleVolume(volume);
}

void SoundSystem::SetMusicVolume(int volume)
{
    if (enabled)
        audio_device::SetModuleVolume(volume);
}

void SoundSystem::ReleaseAll()
{
    if (music) {
        audio_device::FreeModule(music);
        music = nullptr;
    }
    for (audio_device::Sample*& sample : effectSamples) {
        audio_device::FreeSample(sample);
        sample = nullptr;
    }
    if (deviceOpen) {
        audio_device::Close();
        deviceOpen = false;
    }
    currentTrackNumber = kNoTrack;
}
