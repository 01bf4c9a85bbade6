#include "audio/sound_system.h"

// Placeholder until the mixer layer lands: the system stays off.
SoundSystem::~SoundSystem() = default;

bool SoundSystem::Init(SDL_Window* window)
{
    (void)window;
    enabled = false;
    musicVolume = kDefaultMusicVolume;
    effectsVolume = kDefaultEffectsVolume;
    return false;
}

void SoundSystem::Shutdown() {}
void SoundSystem::PlayMusic(int track) { (void)track; }
void SoundSystem::PlayEffect(int effect) { (void)effect; }
void SoundSystem::SetEffectsVolume(int volume) { (void)volume; }
void SoundSystem::SetMusicVolume(int volume) { (void)volume; }
void SoundSystem::ReleaseAll() {}
