// SoundSystem: the game's music (one looping XM module at a time) and its
// four sound effects (WAV samples played over it). One instance, owned by the
// Engine and reachable through ObjectRegistry slot SoundSystemSlot.
//
// When the audio libraries are too old, there is no output device or an
// effect file is missing, Init fails and the system stays off: every other
// operation is then a no-op and the game runs silently.
#pragma once

struct SDL_Window;

namespace audio_device {
struct Sample;
struct Module;
}  // namespace audio_device

// Effect numbers for PlayEffect.
enum SoundEffect {
    TagHitEffect = 0,     // "sfx\taghit.wav": menu transitions and volume changes
    MenuClickEffect = 1,  // "sfx\menuclick.wav": the player's ball takes a tag
    ExplodeEffect = 2,    // "sfx\explode.wav"
    PowerUpEffect = 3,    // "sfx\powerup.wav"
    SoundEffectCount = 4
};

class SoundSystem {
public:
    static constexpr int kNoTrack = -1;
    static constexpr int kDefaultMusicVolume = 30;
    static constexpr int kDefaultEffectsVolume = 50;

    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    // Releases whatever is still open (when Shutdown was never called).
    ~SoundSystem();

    // Opens the output and loads the four effects. `window` is the main
    // window (may be null). True when everything is ready; on false the
    // system is off and nothing stays loaded.
    bool Init(SDL_Window* window);
    // Stops the output and releases the music and the effects.
    void Shutdown();

    // Track n is "Music\Music<n>.xm", played from its start in a loop. Asking
    // for the current track does nothing, even when its file failed to load;
    // another track always stops the old one first. A missing file: silence.
    void PlayMusic(int track);
    // Effect 0 to 3 (SoundEffect); anything else is ignored. Up to three
    // playbacks of one effect overlap; a fourth replaces the oldest.
    void PlayEffect(int effect);

    // Global volumes, 0 to 100; they apply to what plays and to what starts
    // later. They do not store their argument: change the fields below, then
    // apply them.
    void SetEffectsVolume(int volume);
    void SetMusicVolume(int volume);

    bool IsEnabled() const { return enabled; }
    int currentTrack() const { return currentTrackNumber; }

    // Changed by the setup page in steps of 10 and applied with the setters.
    int musicVolume = kDefaultMusicVolume;
    int effectsVolume = kDefaultEffectsVolume;

private:
    void ReleaseAll();

    audio_device::Sample* effectSamples[SoundEffectCount] = {};
    audio_device::Module* music = nullptr;
    int currentTrackNumber = kNoTrack;
    bool enabled = false;
    bool deviceOpen = false;
};
