#include "audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace audio_device {

struct Sample {
    Mix_Chunk* chunk = nullptr;
    int group = 0;
};

struct Module {
    xmp_context context = nullptr;
    bool playing = false;
    int appliedVolume = -1;  // touched by the audio thread only while playing
};

namespace {

constexpr int kMinimumXmpVersion = 0x040500;
constexpr int kMixBufferFrames = 1024;
constexpr int kMixerFullVolume = MIX_MAX_VOLUME;  // 128

std::atomic<int> moduleVolume{100};
int outputRate = kOutputRate;
int sampleGroupCount = 0;

// Effects are short WAV files at ordinary rates. A damaged header can claim
// a rate of a few hertz, and the mixer's conversion of such a file to the
// output rate would take seconds and gigabytes; such files are refused.
constexpr int kLowestEffectRate = 4000;
constexpr int kHighestEffectRate = 192000;
constexpr double kLongestEffectSeconds = 60.0;

bool IsPlayableEffectFile(const char* path)
{
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path, &format, &data, &length))
        return false;
    SDL_FreeWAV(data);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format.format)) / 8 * format.channels;
    if (frameBytes <= 0 || format.freq < kLowestEffectRate || format.freq > kHighestEffectRate)
        return false;
    return static_cast<double>(length) / frameBytes / format.freq <= kLongestEffectSeconds;
}

int ClampVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

// Runs on the audio thread: fills the mixer's music buffer from the module.
void SDLCALL FillMusic(void* userData, Uint8* stream, int length)
{
    Module* module = static_cast<Module*>(userData);
    const int volume = moduleVolume.load(std::memory_order_relaxed);
    if (volume != module->appliedVolume) {
        xmp_set_player(module->context, XMP_PLAYER_VOLUME, volume);
        module->appliedVolume = volume;
    }
    if (xmp_play_buffer(module->context, stream, length, 0) < 0)
        std::memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace

bool LibrariesSupported()
{
    const SDL_version* mixer = Mix_Linked_Version();
    if (!mixer || mixer->major != 2)
        return false;
    return static_cast<int>(xmp_vercode) >= kMinimumXmpVersion;
}

bool Open(int sampleGroups)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // No format changes allowed: SDL converts to the device, and the module
    // player can render straight into the mixer's buffer.
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, 2, kMixBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0)
        outputRate = frequency;
    sampleGroupCount = sampleGroups;
    Mix_AllocateChannels(sampleGroups * kPlaybacksPerSample);
    for (int group = 0; group < sampleGroups; ++group) {
        const int first = group * kPlaybacksPerSample;
        Mix_GroupChannels(first, first + kPlaybacksPerSample - 1, group);
    }
    return true;
}

void Close()
{
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sampleGroupCount = 0;
}

Sample* LoadSample(const char* path, int group)
{
    if (group < 0 || group >= sampleGroupCount || !IsPlayableEffectFile(path))
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk)
        return nullptr;
    return new Sample{chunk, group};
}

void FreeSample(Sample* sample)
{
    if (!sample)
        return;
    // Mix_FreeChunk halts every channel still playing the chunk.
    Mix_FreeChunk(sample->chunk);
    delete sample;
}

void PlaySample(Sample* sample)
{
    if (!sample)
        return;
    int channel = Mix_GroupAvailable(sample->group);
    if (channel < 0)
        channel = Mix_GroupOldest(sample->group);
    if (channel < 0)
        channel = sample->group * kPlaybacksPerSample;
    Mix_PlayChannel(channel, sample->chunk, 0);
}

void SetSampleVolume(int volume)
{
    Mix_Volume(-1, ClampVolume(volume) * kMixerFullVolume / 100);
}

Module* LoadModule(const char* path)
{
    xmp_context context = xmp_create_context();
    if (!context)
        return nullptr;
    if (xmp_load_module(context, path) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    Module* module = new Module;
    module->context = context;
    return module;
}

bool StartModule(Module* module)
{
    if (!module)
        return false;
    Mix_HookMusic(nullptr, nullptr);
    if (xmp_start_player(module->context, outputRate, 0) != 0)
        return false;
    module->playing = true;
    module->appliedVolume = -1;
    Mix_HookMusic(FillMusic, module);
    return true;
}

void FreeModule(Module* module)
{
    if (!module)
        return;
    // Taking the hook away waits for the audio thread to leave it.
    if (Mix_GetMusicHookData() == module)
        Mix_HookMusic(nullptr, nullptr);
    if (module->playing)
        xmp_end_player(module->context);
    xmp_release_module(module->context);
    xmp_free_context(module->context);
    delete module;
}

void SetModuleVolume(int volume)
{
    moduleVolume.store(ClampVolume(volume), std::memory_order_relaxed);
}

}  // namespace audio_device
