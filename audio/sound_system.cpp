/*
 * Loads the effects and plays music through audio_device, which does the actual output. Init opens
 * the device, fills effectSamples and only then sets enabled, the flag that lets the play and
 * volume calls through. A failed Init and Shutdown both go through ReleaseAll, which returns the
 * object to its unopened state.
 */
#include "audio/sound_system.h"

#include <cstdio>
#include <string>

#include "audio/audio_device.h"
#include "plugins/common/data_path.h"

namespace {

// In the order they are loaded.
struct EffectFile {
    int effect;
    const char* path;
};
// The effect field, not the row's position, picks the slot: the first row fills slot 1. A
// SoundEffect without a row would keep a null sample.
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
    // A repeated Init drops the earlier device and samples first, so nothing is opened twice.
    ReleaseAll();
    enabled = false;
    effectsVolume = kDefaultEffectsVolume;
    musicVolume = kDefaultMusicVolume;

    if (!audio_device::LibrariesSupported()) {
        std::fprintf(stderr, "vorna: sound off: SDL2_mixer 2 and libxmp 4.5 or newer are needed\n");
        return false;
    }
    if (!audio_device::Open(SoundEffectCount)) {
        std::fprintf(stderr, "vorna: sound off: no audio output (%s)\n", audio_device::LastError());
        return false;
    }
    // Set before the loading starts, so that ReleaseAll closes the device if an effect fails.
    deviceOpen = true;

    for (const EffectFile& file : kEffectFiles) {
        const std::string path = NativeDataPath(file.path);
        std::string why;
        effectSamples[file.effect] = audio_device::LoadSample(path.c_str(), file.effect, &why);
        if (!effectSamples[file.effect]) {
            std::fprintf(stderr, "vorna: sound off: cannot load %s: %s\n", path.c_str(), why.c_str());
            // Off for good, and nothing loaded so far stays behind.
            ReleaseAll();
            return false;
        }
    }

    // Must precede the two setters below, which do nothing while enabled is false.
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
    // The longest int takes 11 characters, so the name needs at most 26 bytes with its terminator.
    std::snprintf(path, sizeof path, "Music\\Music%d.xm", track);
    if (music) {
        audio_device::FreeModule(music);
        music = nullptr;
    }
    const std::string file = NativeDataPath(path);
    std::string why;
    music = audio_device::LoadModule(file.c_str(), &why);
    if (!music)
        std::fprintf(stderr, "vorna: no music: cannot load %s: %s\n", file.c_str(), why.c_str());
    if (music && !audio_device::StartModule(music)) {
        std::fprintf(stderr, "vorna: no music: cannot play %s\n", file.c_str());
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

// Can run at any time and repeatedly, since each pointer and flag is cleared once released.
// Samples and music go before the device closes. It leaves enabled to its callers.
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
